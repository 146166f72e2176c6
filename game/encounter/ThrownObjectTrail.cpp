/*
 * Holds a flight as a list of keyframes and answers position queries by replaying it from one of
 * them in fixed 32 ms steps. The replay shares stepThrownFlightHeight with the flight, so both
 * follow the same height arithmetic. In the world, tick hands the carried effect to the sink when
 * it is wanted, and removes the trail only after end has stored a time.
 */
#include "game/encounter/ThrownObjectTrail.h"

#include <cmath>

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ThrownObjectTrail, WorldObject)

namespace {

constexpr float kTrailLinger = 2000.0f;
// A sample replays at most this many ticks past its keyframe (35 minutes).
constexpr long kMaxReplaySteps = 65536;

}  // namespace

void stepThrownFlightHeight(float& height, float& verticalVelocity, float& fallStep) {
  height += verticalVelocity;
  verticalVelocity -= fallStep;
  fallStep *= 1.025f;
}

ThrownObjectTrail::ThrownObjectTrail() {
  m_type = kTypeThrownObjectTrail;
  m_visibleFor = 100000000;
  m_queryExcluded = true;
}

ThrownObjectTrail* ThrownObjectTrail::findInWorld(const WorldState& world, std::int32_t id) {
  for (WorldObject* object : world.getObjects()) {
    if (object->getId() == id && object->getType() == kTypeThrownObjectTrail)
      return dynamic_cast<ThrownObjectTrail*>(object);
  }
  return nullptr;
}

void ThrownObjectTrail::end(float time) {
  // Once a non-negative time is stored, later calls change nothing.
  if (m_endTime < 0.0f) m_endTime = time;
}

void ThrownObjectTrail::tick(WorldState& world) {
  const MatchClock* clock = world.clock();
  if (m_effect.wanted(world))
    WorldEffectSink::attached()->spawnThrownTrail(m_effect.take(), *this, *clock);
  if (clock != nullptr && m_endTime >= 0.0f && clock->playbackTime > m_endTime + kTrailLinger) {
    m_effect.letRunOut();
    scheduleDelete();
  }
  WorldObject::tick(world);
}

void ThrownObjectTrail::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnThrownTrail(m_effect.take(), *this, *world.clock());
}

float ThrownObjectTrail::getKeyframeTime(std::size_t index) const {
  return index < m_keyframes.size() ? m_keyframes[index].time : 0.0f;
}

void ThrownObjectTrail::sample(float t, float out[3]) const {
  out[0] = out[1] = out[2] = 0.0f;
  if (m_keyframes.empty()) return;
  const ThrownObjectKeyframe* from = &m_keyframes.front();
  for (const ThrownObjectKeyframe& keyframe : m_keyframes) {
    // Takes the last match in list order; a t before every keyframe leaves the front one.
    if (keyframe.time <= t) from = &keyframe;
  }
  ThrownObjectKeyframe k = *from;
  // A t of 1100 from a keyframe at 1000 gives 3 steps, the state at 1096; an earlier t gives no
  // step.
  const float steps = std::trunc((t - k.time) / 32.0f);
  // Capping before the cast keeps a huge t from overflowing long, and NaN or infinity replays
  // nothing.
  const long n = std::isfinite(steps) ? static_cast<long>(std::fmin(steps, kMaxReplaySteps)) : 0;
  for (long i = 0; i < n; ++i) {
    k.x += k.velocityX * 0.032f;
    k.y += k.velocityY * 0.032f;
    k.velocityX *= 0.992f;
    k.velocityY *= 0.992f;
    stepThrownFlightHeight(k.height, k.verticalVelocity, k.fallStep);
  }
  out[0] = k.x;
  out[1] = k.height;
  out[2] = k.y;
}

void ThrownObjectTrail::hashSimulationState(SimulationHasher& hasher) const {
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_launchTime);
  hasher.addFloat(m_endTime);
  hasher.addCount(m_keyframes.size());
  for (const ThrownObjectKeyframe& k : m_keyframes) {
    for (float value :
         {k.time, k.x, k.y, k.velocityX, k.velocityY, k.height, k.verticalVelocity, k.fallStep})
      hasher.addFloat(value);
  }
}
