// Bringing the unit's model onto its heading.
#include <cmath>

#include "game/units/Player.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

void Player::syncModelYaw() {
  float degrees = std::fmod(-m_heading, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  modelYawTarget = modelYaw = degrees * kPi / 180.0f;
  // The model follows a position change.
  setPosition(m_position.x, m_position.y);
}
