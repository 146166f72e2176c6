// qvl::VisualEffects_c: the engine system that will run the game's visual
// effects. No effect exists yet, so the system only takes its place among
// the engine's systems, with the allocator its effects are to come from.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Allocator_c;

class VisualEffects_c : public TEngineSystem_c<VisualEffects_c> {
 public:
  // Creates the system and registers it for per-frame update; allocator null
  // means the thread's allocator.
  static VisualEffects_c* Create(Allocator_c* allocator);

  Allocator_c* GetAllocator() const { return m_allocator; }

 private:
  explicit VisualEffects_c(Allocator_c* allocator) : m_allocator(allocator) {}

  Allocator_c* m_allocator;
};

}  // namespace qvl
