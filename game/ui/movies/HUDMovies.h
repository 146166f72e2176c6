// Our movies of the in-match HUD: the main HUD, the command wheel, the hint
// bar, the multiplayer indicator, the overlay message and the wait bar,
// each registered under the path its screen loads.
#pragma once

#include <memory>
#include <utility>

#include "platform/uikit/MovieRegistry.h"

void registerMainHUDMovie(uikit::MovieRegistry& registry);
void registerControlWheelMovie(uikit::MovieRegistry& registry);
void registerHintBarMovie(uikit::MovieRegistry& registry);
void registerMPIndicatorMovie(uikit::MovieRegistry& registry);
void registerOverlayMessageMovie(uikit::MovieRegistry& registry);
void registerWaitBarMovie(uikit::MovieRegistry& registry);

// Registers the entry of the movie class under the path on the HUD stage.
template <typename T>
void registerHUDMovie(uikit::MovieRegistry& registry, const char* path) {
  uikit::MovieEntry entry;
  entry.factory = [] { return std::make_unique<T>(); };
  entry.stageWidth = 960;
  entry.stageHeight = 544;
  registry.Register(path, std::move(entry));
}
