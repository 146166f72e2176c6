// Facing a unit when its world is built, and bringing its model onto the heading.
#include <cmath>

#include "game/encounter/ClearPointOnCircle.h"
#include "game/encounter/Geometry.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The circles tried, largest first.
constexpr float kLargestRadius = 200.0f;
constexpr float kRadiusStep = 20.0f;
constexpr float kSmallestRadiusAbove = 20.0f;
// Given to the circle search as degrees: the search starts just past its top.
constexpr float kSearchStartAngle = 3.1415927f;

}  // namespace

void Player::faceOpenSpace(WorldState& world) {
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr || !match->isPlannerIdle()) return;
  for (float radius = kLargestRadius; radius > kSmallestRadiusAbove; radius -= kRadiusStep) {
    Vec2 point;
    if (!findClearPointOnCircle(&world, m_position, radius, point, nullptr, true, true,
                                kSearchStartAngle))
      continue;
    m_heading = headingFromXY(point.x - m_position.x, point.y - m_position.y);
    syncModelYaw();
    return;
  }
}

void Player::syncModelYaw() {
  float degrees = std::fmod(-m_heading, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  modelYawTarget = modelYaw = degrees * kPi / 180.0f;
  // The model follows a position change.
  setPosition(m_position.x, m_position.y);
}
