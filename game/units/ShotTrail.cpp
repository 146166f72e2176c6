/*
 * Holds the line from a shot's launch to its latest place, and outlives the shot for a while.
 * start adds the trail to the world, setEnd moves its far end while the shot flies, and finish
 * marks the end, after which tick waits out the linger time and schedules the deletion.
 */
#include "game/units/ShotTrail.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ShotTrail, WorldObject)

namespace {

// Seconds the trail stays after its shot ended.
constexpr float kLinger = 2.0f;

// The playback time of the match that plays the world, s; 0 outside a match.
float playbackSeconds(const WorldState& world) {
  return world.clock() != nullptr ? world.clock()->playbackTime / 1000.0f : 0.0f;
}

}  // namespace

ShotTrail::ShotTrail() {
  m_type = kTypeShotTrail;
  m_visibleFor = 100000000;
  m_queryExcluded = true;
}

ShotTrail* ShotTrail::findInWorld(const WorldState& world, std::int32_t id) {
  for (WorldObject* object : world.getObjects()) {
    // The result is null when the world holds no such trail, for instance after its deletion, so
    // callers test it.
    if (object->getId() == id && object->getType() == kTypeShotTrail)
      return dynamic_cast<ShotTrail*>(object);
  }
  return nullptr;
}

void ShotTrail::start(WorldState& world, const qvl::Vector3_s& point, float time) {
  // point.y is the height, so the world's second coordinate comes from point.z.
  setPosition(point.x, point.z);
  world.getObjects().push_back(this);
  m_startPoint = m_endPoint = point;
  m_startTime = m_endTime = time;
}

void ShotTrail::setEnd(const WorldState& world, const qvl::Vector3_s& point) {
  m_endPoint = point;
  m_endTime = playbackSeconds(world);
}

void ShotTrail::finish(const WorldState& world) {
  // Later calls change nothing, so a repeated finish cannot put the deletion off.
  if (m_finished != 0) return;
  m_finished = 1;
  m_endTime = playbackSeconds(world);
}

void ShotTrail::tick(WorldState& world) {
  if (m_effect.wanted(world))
    WorldEffectSink::attached()->spawnRocketTrail(m_effect.take(), *this, *world.clock());
  // A trail that ended at 10 s goes on the first tick after 12 s.
  if (m_finished != 0 && playbackSeconds(world) - m_endTime > kLinger) {
    m_effect.letRunOut();
    scheduleDelete();
  }
  WorldObject::tick(world);
}

void ShotTrail::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnRocketTrail(m_effect.take(), *this, *world.clock());
}

void ShotTrail::hashSimulationState(SimulationHasher& hasher) const {
  // The carried effect is left out of the hash, as it only shows the trail.
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_startPoint.x);
  hasher.addFloat(m_startPoint.y);
  hasher.addFloat(m_startPoint.z);
  hasher.addFloat(m_startTime);
  hasher.addFloat(m_endPoint.x);
  hasher.addFloat(m_endPoint.y);
  hasher.addFloat(m_endPoint.z);
  hasher.addFloat(m_endTime);
  hasher.addByte(m_finished);
}
