// qvl::Gamepad_c: one pad's normalised state for the frame: six axes
// (-1 to 1, sticks up-positive), 176 buttons with their edges, and the
// vibration timer. Its subclasses fill it from one device class each.
#pragma once

#include <cstdint>

namespace qvl {

// The button numbering every pad maps onto.
enum PadButton_e : int {
  PAD_A = 0,
  PAD_B = 1,
  PAD_X = 2,
  PAD_Y = 3,
  PAD_LEFT = 8,
  PAD_RIGHT = 9,
  PAD_UP = 10,
  PAD_DOWN = 11,
  PAD_START = 12,
  PAD_BACK = 13,
  PAD_LEFT_SHOULDER = 14,
  PAD_RIGHT_SHOULDER = 15,
  PAD_LEFT_TRIGGER = 16,
  PAD_RIGHT_TRIGGER = 17,
  PAD_LEFT_THUMB = 18,
  PAD_RIGHT_THUMB = 19,
  PAD_DINPUT_BUTTON_FIRST = 20,  // DirectInput buttons 0 to 127
  PAD_HAT_FIRST = 148,           // + 4 * hat + direction (left, right, up, down)
  PAD_HALF_AXIS_FIRST = 164,     // left stick left, right, up, down, then the right stick
  PAD_BUTTON_COUNT = 176,
};

enum PadAxis_e : int {
  PAD_AXIS_LEFT_X = 0,
  PAD_AXIS_LEFT_Y = 1,
  PAD_AXIS_RIGHT_X = 2,
  PAD_AXIS_RIGHT_Y = 3,
  PAD_AXIS_COUNT = 6,
};

class Gamepad_c {
 public:
  // Vibration runs down by this much per update, whatever the frame time.
  static constexpr float kUpdateStep = 1.0f / 60.0f;

  Gamepad_c() { Reset(); }
  virtual ~Gamepad_c() = default;

  virtual bool IsDirectInputDevice() const { return false; }
  virtual int GetPadKind() const { return 0; }
  // Speeds 0 to 1 for the left and right motors, for that many seconds.
  virtual void SetVibration(float left, float right, float seconds) {
    (void)left, (void)right;
    vibrationTime = seconds;
  }
  virtual void StopVibration() { vibrationTime = 0.0f; }
  virtual void Shutdown() {}
  // Fills current and axes and sets connected when the device answered.
  virtual void Poll() = 0;

  // The frame step: polls, runs the vibration timer, works out the edges.
  void Update();
  // Clears the state and stops any vibration.
  void Reset();

  float vibrationTime = 0.0f;
  float axes[PAD_AXIS_COUNT];
  float previousAxes[PAD_AXIS_COUNT];
  std::uint8_t current[PAD_BUTTON_COUNT];
  std::uint8_t pressed[PAD_BUTTON_COUNT];
  std::uint8_t released[PAD_BUTTON_COUNT];
  std::uint8_t previous[PAD_BUTTON_COUNT];
  bool connected;
  bool anyPressed;
  bool anyHeld;
};

}  // namespace qvl
