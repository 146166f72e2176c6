/*
 * Ties an effect's life to its carrier through m_handle, while m_asked keeps the carrier from
 * asking twice: take sets it and release leaves it set.
 */
#include "game/encounter/CarriedEffect.h"

#include "engine/graphics/VfxInstance.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"

CarriedEffect& CarriedEffect::operator=(const CarriedEffect& other) {
  if (this != &other) {
    release();
    // The assigned object asks anew; the other's handle is not taken over.
    m_asked = false;
  }
  return *this;
}

CarriedEffect::~CarriedEffect() { release(); }

bool CarriedEffect::wanted(const WorldState& world) const {
  // The clock is not null here: wantedInShownWorld has tested it.
  return wantedInShownWorld(world) && world.clock()->livePlayback;
}

bool CarriedEffect::wantedInShownWorld(const WorldState& world) const {
  if (m_asked || WorldEffectSink::attached() == nullptr) return false;
  const MatchClock* clock = world.clock();
  return clock != nullptr && !clock->aiStepping;
}

qvl::VfxHandle_c& CarriedEffect::take() {
  release();
  m_asked = true;
  return m_handle;
}

void CarriedEffect::release() {
  if (qvl::VfxInstance_c* effect = m_handle.Get()) effect->Release();
  m_handle.Set(nullptr);
}
