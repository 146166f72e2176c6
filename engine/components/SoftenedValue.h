// Softened values: a float, a position and a direction that move toward a
// target with critically damped smoothing (fast start, no overshoot) and take
// themselves out of the updatable list once they have arrived.
#pragma once

#include "engine/components/Updatable.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {

// One critically damped step of current toward target with the velocity.
void softenStep(float& current, float target, float& velocity, float rate, float dt);

class SoftenedFloat_c : public Updatable_c {
 public:
  SoftenedFloat_c();

  void SetRate(float rate, bool useFirstTime);
  void SetUseFirstTime(bool useFirstTime) { m_useFirstTime = useFirstTime; }
  // Snapping (or a target within 0.00001) jumps there and settles.
  void SetTarget(float target, bool snap);
  void Update(float firstTime, float secondTime) override;

  float GetCurrent() const { return m_current; }
  float GetTarget() const { return m_target; }
  float GetRate() const { return m_rate; }
  bool IsSettled() const { return m_settled; }

 private:
  float m_current = 0;
  float m_target = 0;
  float m_velocity = 0;
  float m_rate = 0.5f;
  bool m_settled = true;
  bool m_useFirstTime = true;
};

class SoftenedPosition_c : public Updatable_c {
 public:
  SoftenedPosition_c();

  void SetRate(float rate, bool useFirstTime);
  void SetUseFirstTime(bool useFirstTime) { m_useFirstTime = useFirstTime; }
  void SetTarget(const Vector3_s& target, bool snap);
  void Update(float firstTime, float secondTime) override;

  const Vector3_s& GetCurrent() const { return m_current; }
  const Vector3_s& GetTarget() const { return m_target; }
  bool IsSettled() const { return m_settled; }

 private:
  Vector3_s m_current;
  Vector3_s m_target;
  Vector3_s m_velocity;
  float m_rate = 5.0f;
  bool m_settled = true;
  bool m_useFirstTime = true;
};

// Angles are (pitch, yaw, a third angle carried along), radians.
class SoftenedDirection_c : public Updatable_c {
 public:
  SoftenedDirection_c();

  void SetRate(float rate, bool useFirstTime);
  void SetUseFirstTime(bool useFirstTime) { m_useFirstTime = useFirstTime; }
  void SetTarget(const Vector3_s& direction, bool snap);
  // Moves toward the target; it stays in the list until a snapping
  // SetTarget.
  void Update(float firstTime, float secondTime) override;

  const Vector3_s& GetDirection() const { return m_direction; }
  const Vector3_s& GetCurrentAngles() const { return m_current; }
  const Vector3_s& GetTargetAngles() const { return m_target; }
  bool IsSettled() const { return m_settled; }

 private:
  void AimAt(float yaw, float pitch);

  Vector3_s m_direction{0, 0, 1};
  Vector3_s m_current;
  Vector3_s m_target;
  Vector3_s m_velocity;
  float m_rate = 3.0f;
  bool m_settled = true;
  bool m_useFirstTime = true;
};

}  // namespace qvl
