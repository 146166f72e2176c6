// qvl::DebugCameraControlComponent_c: a free-flying controller for the
// owner's transform, driven by keyboard and mouse or by the pad in slot 0.
// In keyboard mode the right mouse button switches it on and off; W, S, A,
// D, R and F move, Shift is fast and Ctrl slow, and the mouse turns. Pitch
// stops short of the poles.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"

namespace qvl {

class TransformComponent_c;
class DebugCameraControlComponent_c;

// The controllers' pool: its update runs each enabled controller, as worker
// jobs when the pool runs on jobs.
class DebugCameraControlPool_c : public TComponentPool_c<DebugCameraControlComponent_c> {
 public:
  static DebugCameraControlPool_c& Instance();
  void Update(float dt) override;

 protected:
  void UpdateComponent(Component_c* component, float dt) override;
};

class DebugCameraControlComponent_c : public Component_c {
 public:
  using Pool_t = DebugCameraControlPool_c;

  enum SpeedMode_e : std::int32_t {
    SPEED_SLOW = 0,
    SPEED_NORMAL = 1,
    SPEED_FAST = 2,
  };

  // How far pitch may turn from the horizontal, either way (radians).
  static constexpr float kPitchLimit = 1.5697963f;

  DebugCameraControlComponent_c() = default;
  ~DebugCameraControlComponent_c() override = default;

  // Finds the owner's transform and clears the speed mode and the inputs.
  void Attach() override;
  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // Reads this frame's input and moves and turns the transform while active.
  // Nothing moves while the controller is off or the debug menu is open.
  void Update(float dt);

  bool IsActive() const { return m_active; }
  bool IsControlEnabled() const { return m_enabled; }
  void SetControlEnabled(bool enabled) { m_enabled = enabled; }
  bool GetUsePad() const { return m_usePad; }
  void SetUsePad(bool usePad) { m_usePad = usePad; }
  // Reverses the forward direction and the turning sense.
  bool IsInverted() const { return m_inverted; }
  void SetInverted(bool inverted) { m_inverted = inverted; }
  SpeedMode_e GetSpeedMode() const { return m_speedMode; }
  TransformComponent_c* GetTransform() const { return m_transform; }

 private:
  void ClearInputs();
  void ReadPad();
  // False when the controller is off.
  bool ReadKeyboardAndMouse();
  void Move(float dt);

  TransformComponent_c* m_transform = nullptr;
  bool m_enabled = true;
  bool m_usePad = false;
  SpeedMode_e m_speedMode = SPEED_SLOW;
  bool m_moveForward = false;
  bool m_moveBack = false;
  bool m_moveLeft = false;
  bool m_moveRight = false;
  bool m_moveUp = false;
  bool m_moveDown = false;
  float m_pitchInput = 0;
  float m_yawInput = 0;
  bool m_inverted = false;
  bool m_active = false;
};

}  // namespace qvl
