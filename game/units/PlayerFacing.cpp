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
// How far the body turns in a tick (radians): aiming, or with prioritised
// targets in a single-player match, and otherwise.
constexpr float kAimingTurnRate = 0.20943951f;
constexpr float kTurnRate = 0.26179939f;

bool isUnarmedClass(std::int32_t unitClass) {
  return unitClass == 0 || unitClass == 6 || unitClass == 7;
}

// The body yaw (radians, 0 to 2 pi) of a heading (degrees).
float yawOfHeading(float heading) {
  float degrees = std::fmod(-heading, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees * kPi / 180.0f;
}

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

void Player::updateModelYaw() {
  const VorskManager* match = VorskManager::getInstance();
  // Paused mid-turn, the models keep their pose.
  if (match == nullptr || (match->playbackTime > 0.0f && !match->playing)) return;
  // Without a skeleton the upper body never twists ahead of the body: a
  // live body turns towards the heading, a dead armed one keeps its yaw.
  if (alive == 0 && !isUnarmedClass(unitClass)) return;
  modelYawTarget = yawOfHeading(m_heading);
  if (modelYaw == modelYawTarget) return;
  const float delta = std::remainder(modelYawTarget - modelYaw, 2.0f * kPi);
  const bool aiming = stance != kProne &&
                      (aimMode != kNoAim || (match->isSinglePlayer() && prioritisedIds.Count() > 0));
  const float rate = aiming ? kAimingTurnRate : kTurnRate;
  if (rate < std::fabs(delta)) {
    modelYaw = std::fmod(modelYaw + std::copysign(rate, delta) + 2.0f * kPi, 2.0f * kPi);
  } else {
    modelYaw = modelYawTarget;
  }
}

void Player::alignModelYaw() { modelYawTarget = modelYaw = yawOfHeading(m_heading); }

void Player::syncModelYaw() {
  alignModelYaw();
  // The model follows a position change.
  setPosition(m_position.x, m_position.y);
}
