// What the match benchmarks share: deterministic draws for their levels and
// units, walls scattered by those draws, and a registered match manager with
// every console entry of the match in place.
#pragma once

#include <cstdint>

#include "engine/core/config/RttiManager.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/match/ConsoleRegistration.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/units/ConsoleRegistration.h"
#include "platform/script/Sim.h"

// Draws in [0, 1) from a fixed xorshift sequence.
struct Draws {
  std::uint32_t state = 2463534242u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 1000000u) / 1000000.0f;
  }
};

// Adds count walls of 20-80 units by 8, each lying either way, at drawn
// places: x in [left, left + xSpan), y in [0, ySpan); every fifth is low.
inline void addScatteredWalls(WallSet& walls, Draws& d, int count, float left, float xSpan,
                              float ySpan) {
  for (int i = 0; i < count; ++i) {
    auto* wall = new WallBlock(i % 5 == 0);
    const bool horizontal = d.next() < 0.5f;
    const float length = 20.0f + 60.0f * d.next();
    wall->setRect({left + d.next() * xSpan, d.next() * ySpan, horizontal ? length : 8.0f,
                   horizontal ? 8.0f : length});
    walls.addWall(wall);
  }
}

// Registers the match's console entries, starts the object system and
// returns a registered match manager (deleted by Sim::shutdown).
inline VorskManager* startBenchMatch() {
  Con::registerGameEncounterEntries();
  Con::registerGameUnitsEntries();
  Con::registerGameMatchEntries();
  Con::registerGameAiEntries();
  Con::registerGameMatchConsoleEntries();
  Sim::init();
  qvl::getRttiManager()->BuildTree();
  auto* manager = new VorskManager;
  manager->registerObject();
  return manager;
}
