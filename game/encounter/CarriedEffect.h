// CarriedEffect: the effect a world object carries, as view state. A copy of
// the object (a snapshot, or a snapshot restored into the shown world) starts
// without one and asks for its own; the object going lets its effect go. The
// effect is never part of the state hash.
#pragma once

#include "engine/graphics/VfxHandle.h"

struct MatchClock;
class WorldState;

class CarriedEffect {
 public:
  CarriedEffect() = default;
  CarriedEffect(const CarriedEffect& /*other*/) {}
  CarriedEffect& operator=(const CarriedEffect& other);
  // Lets the effect go.
  ~CarriedEffect();

  // Whether the carrier should ask for its effect now: not yet asked, a sink
  // attached, and the world playing live (not a seek's or a planner's
  // run-through). Asking once is enough: an effect that has ended is not made
  // again.
  bool wanted(const WorldState& world) const;
  // Whether the carrier should ask for its effect because its world is
  // shown now (after a seek's run-through): not yet asked, a sink attached,
  // and not a planner's trial world.
  bool wantedInShownWorld(const WorldState& world) const;
  // Marks the effect as asked for; the handle to point at it.
  qvl::VfxHandle_c& take();
  // Releases the effect and empties the handle.
  void release();
  // Empties the handle and leaves the effect to end by its own clock: for a
  // carrier that leaves the world before its effect has played out.
  void letRunOut() { m_handle.Set(nullptr); }

  const qvl::VfxHandle_c& handle() const { return m_handle; }
  bool isAsked() const { return m_asked; }

 private:
  qvl::VfxHandle_c m_handle;
  bool m_asked = false;
};
