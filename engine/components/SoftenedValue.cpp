/*
 * Moves a number, a position or a direction toward its target one step at a time. SetTarget either
 * snaps and settles or activates the object; Update then picks one of its two time steps and runs
 * softenStep on each component. The number and the position settle and deactivate once they are
 * close enough, while a direction keeps stepping until a SetTarget that snaps. Velocity carries
 * over when the target changes in mid-motion, so the movement does not jerk.
 */
#include "engine/components/SoftenedValue.h"

#include <cmath>

#include "engine/core/math/ViewMath.h"

namespace qvl {

namespace {

float squaredDistance(const Vector3_s& a, const Vector3_s& b) {
  float x = a.x - b.x;
  float y = a.y - b.y;
  float z = a.z - b.z;
  return x * x + y * y + z * z;
}

float storedRate(float rate) {
  // Negative and NaN rates become 0, which keeps x in softenStep from going negative; at rate 0 a
  // value just coasts at its velocity.
  return rate > 0 ? rate : 0;
}

}  // namespace

void softenStep(float& current, float target, float& velocity, float rate, float dt) {
  const float omega = 2.0f * rate;
  const float x = omega * dt;
  // e approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long frame cannot make the
  // step blow up. Going from 0 at rest to 10 with rate 5 and dt 0.1, x is 1 and e about 0.368,
  // which gives a current of about 2.63 and a velocity of about 36.8.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  current = target + (change + temp) * e;
}

SoftenedFloat_c::SoftenedFloat_c() {
  Deactivate();
}

void SoftenedFloat_c::SetRate(float rate, bool useFirstTime) {
  m_useFirstTime = useFirstTime;
  m_rate = storedRate(rate);
}

void SoftenedFloat_c::SetTarget(float target, bool snap) {
  if (snap || std::fabs(target - m_current) < 0.00001f) {
    m_current = m_target = target;
    m_velocity = 0;
    m_settled = true;
    Deactivate();
  } else {
    m_target = target;
    m_settled = false;
    Activate();
  }
}

void SoftenedFloat_c::Update(float firstTime, float secondTime) {
  const float dt = m_useFirstTime ? firstTime : secondTime;
  // Written this way round so that a NaN step is skipped as well as a zero or negative one.
  if (!(dt > 0)) return;
  softenStep(m_current, m_target, m_velocity, m_rate, dt);
  if (std::fabs(m_target - m_current) < 0.001f) {
    m_current = m_target;
    m_velocity = 0;
    m_settled = true;
    Deactivate();
  } else {
    m_settled = false;
  }
}

SoftenedPosition_c::SoftenedPosition_c() {
  Deactivate();
}

void SoftenedPosition_c::SetRate(float rate, bool useFirstTime) {
  m_useFirstTime = useFirstTime;
  m_rate = storedRate(rate);
}

void SoftenedPosition_c::SetTarget(const Vector3_s& target, bool snap) {
  m_target = target;
  // Both limits are squared: 1e-7 here is a distance of about 0.0003, while Update settles below
  // 0.00001, about 0.003.
  if (!snap && squaredDistance(m_current, target) > 1e-7f) {
    m_settled = false;
    Activate();
    return;
  }
  m_current = target;
  m_velocity = Vector3_s();
  m_settled = true;
  Deactivate();
}

void SoftenedPosition_c::Update(float firstTime, float secondTime) {
  const float dt = m_useFirstTime ? firstTime : secondTime;
  if (!(dt > 0)) return;
  softenStep(m_current.x, m_target.x, m_velocity.x, m_rate, dt);
  softenStep(m_current.y, m_target.y, m_velocity.y, m_rate, dt);
  softenStep(m_current.z, m_target.z, m_velocity.z, m_rate, dt);
  if (squaredDistance(m_current, m_target) < 0.00001f) {
    m_current = m_target;
    m_velocity = Vector3_s();
    m_settled = true;
    Deactivate();
  } else {
    m_settled = false;
  }
}

SoftenedDirection_c::SoftenedDirection_c() {
  Deactivate();
}

void SoftenedDirection_c::SetRate(float rate, bool useFirstTime) {
  m_useFirstTime = useFirstTime;
  m_rate = storedRate(rate);
}

void SoftenedDirection_c::AimAt(float yaw, float pitch) {
  // A target is the current angle plus the turn, so it can leave the usual range: from yaw 3.0, a
  // goal of -3.0 becomes about 3.28 instead of a swing back through 0.
  m_target.x = m_current.x + shortestAngleDifference(m_current.x, pitch);
  m_target.y = m_current.y + shortestAngleDifference(m_current.y, yaw);
  m_target.z = m_current.z;
}

void SoftenedDirection_c::SetTarget(const Vector3_s& direction, bool snap) {
  if (snap) {
    float length = std::sqrt(dot(direction, direction));
    m_direction = length > 0
                      ? Vector3_s{direction.x / length, direction.y / length, direction.z / length}
                      : direction;
    YawPitch_s angles = yawPitchFromDirection(m_direction);
    m_current = m_target = Vector3_s{angles.pitch, angles.yaw, m_target.z};
    m_velocity = Vector3_s();
    m_settled = true;
    Deactivate();
    return;
  }
  YawPitch_s angles = yawPitchFromDirection(direction);
  AimAt(angles.yaw, angles.pitch);
  m_settled = false;
  Activate();
}

void SoftenedDirection_c::Update(float firstTime, float secondTime) {
  const float dt = m_useFirstTime ? firstTime : secondTime;
  if (!(dt > 0)) return;
  // The target is re-aimed from where the angles are now, so that the turn
  // keeps going the short way.
  AimAt(m_target.y, m_target.x);
  softenStep(m_current.x, m_target.x, m_velocity.x, m_rate, dt);
  softenStep(m_current.y, m_target.y, m_velocity.y, m_rate, dt);
  softenStep(m_current.z, m_target.z, m_velocity.z, m_rate, dt);
  // Pitch is kept in x and yaw in y, but the call takes yaw first.
  m_direction = directionFromYawPitch(m_current.y, m_current.x);
}

}  // namespace qvl
