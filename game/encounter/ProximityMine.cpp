/*
 * Runs a mine from placement to explosion. launch records the team and owner, resets the arming
 * clock and puts the mine into the world; each tick advances the clock, tests the units' distances
 * once armed, and updates the position. explode starts the explosion and schedules the mine's
 * deletion.
 */
#include "game/encounter/ProximityMine.h"

#include <cmath>

#include "game/encounter/Explosion.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldState.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ProximityMine, Projectile)

namespace {

constexpr float kArmingTime = 2000.0f;
constexpr float kTripDistance = 50.0f;
constexpr std::int32_t kMissingShotEvent = 6;

}  // namespace

ProximityMine::ProximityMine() {
  m_type = kTypeProximityMine;
  m_box = RectF{0.0f, 0.0f, 16.0f, 16.0f};
}

bool ProximityMine::launch(const FireRequest& request) {
  if (request.shooter != nullptr) {
    m_team = request.shooter->getTeam();
    m_ownerId = request.shooter->getId();
  }
  setPosition(request.startX, request.startY);
  m_secondPoint = {0.0f, 0.0f};
  m_armedTime = 0.0f;
  // Without a world the mine is still set up and the launch succeeds, but nothing will tick it
  // from a world list and no event is recorded.
  if (WorldState* world = request.world) {
    world->getObjects().push_back(this);
    world->recordHit(request.shooter, request.target, kMissingShotEvent, request.kind);
  }
  return true;
}

void ProximityMine::tick(WorldState& world) {
  m_armedTime += 32.0f;
  // The clock moves in steps of 32: it stands at 1984 after 62 ticks and at 2016 after 63, so the
  // 63rd tick is the first that looks for units.
  if (m_armedTime > kArmingTime) {
    const std::vector<WorldObject*>& units = world.getUnits();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const auto* unit = static_cast<const Player*>(units[i]);
      if (unit->triggersMines == 0) continue;
      const Vec2 p = unit->getPosition();
      const float dx = p.x - m_position.x;
      const float dy = p.y - m_position.y;
      if (std::sqrt(dx * dx + dy * dy) < kTripDistance) explode(world);
    }
  }
  // m_secondPoint acts as a speed per second, 0.032 being the 32 ms tick in seconds; launch zeroes
  // it, so a placed mine stays put.
  setPosition(m_position.x + m_secondPoint.x * 0.032f, m_position.y + m_secondPoint.y * 0.032f);
  Projectile::tick(world);
}

void ProximityMine::explode(WorldState& world) {
  m_spent = true;
  auto* owner = static_cast<Player*>(world.getUnitById(m_ownerId));
  Explosion::explode(world, m_position.x, m_position.y, 130.0f, 0.0f, 1000.0f, owner,
                     Explosion::kKindThrown, 0);
  scheduleDelete();
}

void ProximityMine::hashSimulationState(SimulationHasher& hasher) const {
  Projectile::hashSimulationState(hasher);
  hasher.addBool(m_spent);
  hasher.addFloat(m_armedTime);
  hasher.addFloat(m_secondPoint.x);
  hasher.addFloat(m_secondPoint.y);
}
