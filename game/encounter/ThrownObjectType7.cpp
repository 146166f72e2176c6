/*
 * Uses m_secondPoint as a velocity that launch sets and tick shrinks by 4 percent a step. Once it
 * is zero the object arms, ends its trail, and from then on compares its distance to each
 * mine-tripping unit with the radius taken from the shooter's data at launch.
 */
#include "game/encounter/ThrownObjectType7.h"

#include <cmath>

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldState.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ThrownObjectType7, Grenade)

namespace {

constexpr float kStopSpeed = 10.0f;

}  // namespace

ThrownObjectType7::ThrownObjectType7() {
  m_type = kTypeThrownObjectType7;
}

bool ThrownObjectType7::launch(const FireRequest& request) {
  if (request.shooter != nullptr && request.shooter->getPlayerData() != nullptr)
    m_proximityRadius = request.shooter->getPlayerData()->weaponArg4;
  const bool launched = Grenade::launch(request);
  // Set after the base launch so that it replaces anything stored there: distance 200 along x
  // gives 400.
  m_secondPoint = {request.distance * request.dirX * 2.0f, request.distance * request.dirY * 2.0f};
  return launched;
}

void ThrownObjectType7::tick(WorldState& world) {
  move(&world);
  m_height -= 0.032f;
  m_secondPoint.x *= 0.96f;
  m_secondPoint.y *= 0.96f;
  m_flightTime += 32.0f;
  const Vec2 v = m_secondPoint;
  const float speed = std::sqrt(v.x * v.x + v.y * v.y);
  // Decay by a factor would only creep towards zero, so slow speeds snap to it; the arming test
  // below needs exact zeros.
  if (speed < kStopSpeed) m_secondPoint = {0.0f, 0.0f};
  if (m_armed == 0 && m_secondPoint.x == 0.0f && m_secondPoint.y == 0.0f) {
    m_armed = 1;
    endTrail(world);
  }
  // Not an else: the tick that arms the object already looks for units.
  if (m_armed != 0) {
    const std::vector<WorldObject*>& units = world.getUnits();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const auto* unit = static_cast<const Player*>(units[i]);
      if (unit->triggersMines == 0) continue;
      const Vec2 p = unit->getPosition();
      const float dx = p.x - m_position.x;
      const float dy = p.y - m_position.y;
      if (std::sqrt(dx * dx + dy * dy) < m_proximityRadius) explode(world);
    }
  }
  Projectile::tick(world);
}

void ThrownObjectType7::hashSimulationState(SimulationHasher& hasher) const {
  Grenade::hashSimulationState(hasher);
  hasher.addFloat(m_proximityRadius);
  hasher.addByte(m_armed);
}
