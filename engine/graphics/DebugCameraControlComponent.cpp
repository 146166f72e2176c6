/*
 * Flies an object's transform around from a gamepad or from keyboard and mouse. The pool calls
 * Update on the components, which gathers one frame of input into the move flags, turn inputs and
 * speed mode, and then lets Move apply them. An open debug menu or a disabled component stops this
 * before input is read. Attach has to find the transform first, since Move does nothing without
 * one.
 */
#include "engine/graphics/DebugCameraControlComponent.h"

#include <cmath>

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/math/ViewMath.h"
#include "engine/graphics/DebugMenu.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputSystem.h"

namespace qvl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kTurnRate = 0.004f;
constexpr float kStickThreshold = 0.5f;
// Step lengths per second of each speed mode.
constexpr float kStepPerSecond[3] = {100 * 0.25f, 100 * 2.0f, 100 * 25.0f};
// The pad's turn factors of each speed mode.
constexpr float kPadTurnFactor[3] = {3, 6, 9};

// DirectInput scan codes of the movement keys.
constexpr int kKeyForward = 0x11;  // W
constexpr int kKeyBack = 0x1F;     // S
constexpr int kKeyLeft = 0x1E;     // A
constexpr int kKeyRight = 0x20;    // D
constexpr int kKeyUp = 0x13;       // R
constexpr int kKeyDown = 0x21;     // F

// The angle in [-pi, pi).
float wrapAngle(float angle) {
  // Shifting by pi lets floor count whole turns, for negative angles too. An angle of 4 becomes
  // 7.14, loses one turn and ends at about -2.28; -4 ends at about 2.28.
  const float shifted = angle + kPi;
  return shifted - std::floor(shifted / kTwoPi) * kTwoPi - kPi;
}

bool debugMenuOpen() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  const DebugMenu_c* menu = graphics ? graphics->GetDebugMenu() : nullptr;
  return menu && menu->IsOpen();
}

Vector3_s matrixRow(const Matrix44_s& m, int row) {
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

void addScaled(Vector3_s& to, const Vector3_s& direction, float scale) {
  to.x += direction.x * scale;
  to.y += direction.y * scale;
  to.z += direction.z * scale;
}

}  // namespace

DebugCameraControlPool_c& DebugCameraControlPool_c::Instance() {
  static DebugCameraControlPool_c pool;
  return pool;
}

void DebugCameraControlPool_c::Update(float dt) { UpdateEveryEnabled(dt); }

void DebugCameraControlPool_c::UpdateComponent(Component_c* component, float dt) {
  static_cast<DebugCameraControlComponent_c*>(component)->Update(dt);
}

void DebugCameraControlComponent_c::Attach() {
  Object_c* owner = GetOwner();
  if (owner) {
    m_transform = static_cast<TransformComponent_c*>(
        owner->FindComponent(TransformComponent_c::Pool_t::Instance().GetTypeId()));
  }
  m_speedMode = SPEED_SLOW;
  ClearInputs();
}

void DebugCameraControlComponent_c::ClearInputs() {
  m_moveForward = m_moveBack = m_moveLeft = m_moveRight = m_moveUp = m_moveDown = false;
  m_pitchInput = 0;
  m_yawInput = 0;
}

void DebugCameraControlComponent_c::Update(float dt) {
  if (!m_enabled || debugMenuOpen()) {
    // Control is switched off, not paused: with keyboard and mouse, the right button has to turn
    // it on again once the menu is closed.
    m_active = false;
    return;
  }
  if (m_usePad) {
    ReadPad();
  } else if (!ReadKeyboardAndMouse()) {
    return;
  }
  Move(dt);
}

void DebugCameraControlComponent_c::ReadPad() {
  m_active = true;
  m_speedMode = SPEED_NORMAL;
  // Clearing comes before the pad check, so an absent pad leaves no movement from the previous
  // frame.
  ClearInputs();
  InputSystem_c* input = InputSystem_c::GetInstance();
  const Gamepad_c* pad = input ? input->GetGamepad(0) : nullptr;
  if (!pad) return;
  if (pad->current[PAD_LEFT_TRIGGER]) {
    m_speedMode = SPEED_SLOW;
  } else if (pad->current[PAD_RIGHT_TRIGGER]) {
    m_speedMode = SPEED_FAST;
  }
  // The factor scales the stick, and Move multiplies by kTurnRate. With a factor of 6, an axis at
  // 0.5 gives an input of 3 and a turn of 0.012 radians per update.
  const float turn = kPadTurnFactor[m_speedMode];
  m_moveForward = pad->axes[PAD_AXIS_LEFT_Y] > kStickThreshold;
  m_moveBack = pad->axes[PAD_AXIS_LEFT_Y] < -kStickThreshold;
  m_moveLeft = pad->axes[PAD_AXIS_LEFT_X] < -kStickThreshold;
  m_moveRight = pad->axes[PAD_AXIS_LEFT_X] > kStickThreshold;
  m_moveUp = pad->current[PAD_RIGHT_SHOULDER] != 0;
  m_moveDown = pad->current[PAD_LEFT_SHOULDER] != 0;
  m_pitchInput = -pad->axes[PAD_AXIS_RIGHT_Y] * turn;
  m_yawInput = pad->axes[PAD_AXIS_RIGHT_X] * turn;
}

bool DebugCameraControlComponent_c::ReadKeyboardAndMouse() {
  InputSystem_c* input = InputSystem_c::GetInstance();
  const Mouse_c* mouse = input ? input->mouse : nullptr;
  const Keyboard_c* keyboard = input ? input->keyboard : nullptr;
  // The right button toggles control. While it is off, the false result makes Update skip Move, so
  // the transform stays untouched for other code to drive.
  if (mouse && mouse->pressed[MOUSE_RIGHT]) m_active = !m_active;
  if (!m_active) return false;
  m_speedMode = SPEED_NORMAL;
  ClearInputs();
  if (keyboard) {
    if (keyboard->shift) {
      m_speedMode = SPEED_FAST;
    } else if (keyboard->control) {
      m_speedMode = SPEED_SLOW;
    }
    m_moveForward = keyboard->current[kKeyForward] != 0;
    m_moveBack = keyboard->current[kKeyBack] != 0;
    m_moveLeft = keyboard->current[kKeyLeft] != 0;
    m_moveRight = keyboard->current[kKeyRight] != 0;
    m_moveUp = keyboard->current[kKeyUp] != 0;
    m_moveDown = keyboard->current[kKeyDown] != 0;
  }
  if (mouse) {
    m_pitchInput = mouse->motionY;
    m_yawInput = mouse->motionX;
  }
  return true;
}

void DebugCameraControlComponent_c::Move(float dt) {
  if (!m_transform) return;
  const float step = dt * kStepPerSecond[m_speedMode];
  const Matrix44_s& world = m_transform->GetWorldMatrix();
  Vector3_s forward = matrixRow(world, 2);
  const Vector3_s right = matrixRow(world, 0);
  // The angles are taken before the inversion below, so pitch and yaw continue from the
  // transform's real direction; inverting affects only forward travel and the sign of the turn.
  const Vector3_s angles = eulerFromDirection(forward);
  float pitch = angles.x;
  float yaw = angles.y;
  float rate = kTurnRate;
  if (m_inverted) {
    forward = {-forward.x, -forward.y, -forward.z};
    rate = -kTurnRate;
  }

  Vector3_s position = m_transform->GetPosition();
  // Opposite keys do not cancel out: the first one tested wins. Directions on different axes add
  // up, so moving forward and right together covers about 1.41 steps.
  if (m_moveForward) {
    addScaled(position, forward, step);
  } else if (m_moveBack) {
    addScaled(position, forward, -step);
  }
  // Up and down follow the y axis of the position, not the camera's tilt.
  if (m_moveUp) {
    position.y += step;
  } else if (m_moveDown) {
    position.y -= step;
  }
  if (m_moveLeft) {
    addScaled(position, right, -step);
  } else if (m_moveRight) {
    addScaled(position, right, step);
  }

  // Wrapping comes first so that the clamp compares an angle in [-pi, pi); yaw is only wrapped and
  // can turn without end.
  pitch = wrapAngle(pitch + m_pitchInput * rate);
  if (pitch < -kPitchLimit) pitch = -kPitchLimit;
  if (pitch > kPitchLimit) pitch = kPitchLimit;
  yaw = wrapAngle(yaw + m_yawInput * rate);

  // The position was moved along the old axes, so this frame's turn steers movement from the next
  // update on. Roll is written as 0, which levels a tilted object.
  m_transform->SetPosition(position);
  m_transform->SetEulerRotation({pitch, yaw, 0});
}

}  // namespace qvl
