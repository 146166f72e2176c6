/*
 * Each tick first asks for the carried effect, then checks the sink's age and schedules its
 * deletion, and runs the base tick last. The start time and points from setPoints enter the state
 * hash; the effect does not.
 */
#include "game/encounter/WallSmoulder.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"

IMPLEMENT_WORLD_OBJECT_CLASS(WallSmoulder, WorldObject)

namespace {

constexpr float kSmoulderTime = 10000.0f;

}  // namespace

WallSmoulder::WallSmoulder() {
  m_type = kTypeWallSmoulder;
  m_visibleFor = 100000000;
}

void WallSmoulder::setPoints(float startTime, const std::vector<Point>& points) {
  m_startTime = startTime;
  m_points = points;
}

void WallSmoulder::tick(WorldState& world) {
  const MatchClock* clock = world.clock();
  if (m_effect.wanted(world)) showCarriedEffect(world);
  // The comparison is strict: started at 500, it stays at 10500 and goes on a later tick.
  if (clock != nullptr && clock->playbackTime > m_startTime + kSmoulderTime) scheduleDelete();
  WorldObject::tick(world);
}

void WallSmoulder::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnCutDebris(m_effect.take(), *this, *world.clock());
}

void WallSmoulder::hashSimulationState(SimulationHasher& hasher) const {
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_startTime);
  // The count goes in first so that the hashed sequence also marks how many points follow.
  hasher.addCount(m_points.size());
  for (const Point& point : m_points) {
    for (std::uint32_t word : point.words) hasher.addU32(word);
  }
}
