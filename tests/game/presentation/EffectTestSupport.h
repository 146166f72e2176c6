// What a test of the game's effects needs: the engine systems on the null
// device, the effect system (with its mesh builder), the match clock the
// effects read, and an object whose renderable an effect draws through.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/sim/MatchClock.h"
#include "tests/engine/graphics/NullGraphics.h"

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    systems = std::make_unique<qvl::NullGraphics>();
    effects = qvl::CreateVisualEffects(nullptr);
    setEffectClock(&clock);
    holder = std::make_unique<qvl::Object_c>();
    holder->AddComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId());
    renderable = static_cast<qvl::RenderableComponent_c*>(
        holder->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    holder->InitialiseComponents();
  }
  void TearDown() override {
    setEffectClock(nullptr);
    delete effects;
    holder.reset();
    systems.reset();
  }

  // Starts the effect, draws it through the holder's renderable and points
  // the handle at it.
  template <typename T>
  T* show(T* effect, qvl::VfxHandle_c& handle) {
    effects->StartInstance(handle, effect, 0);
    effect->AttachRenderable(renderable);
    return effect;
  }
  // FNV-1a over the bytes, to compare what two builds made.
  static std::uint64_t hashBytes(const void* data, std::size_t size,
                                 std::uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash ^= bytes[i];
      hash *= 1099511628211ull;
    }
    return hash;
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::VisualEffects_c* effects = nullptr;
  MatchClock clock;
  std::unique_ptr<qvl::Object_c> holder;
  qvl::RenderableComponent_c* renderable = nullptr;
};
