// qvl::Mouse_c: the mouse's state for the frame: five buttons (left, right,
// middle, wheel up, wheel down) with their edges, the cursor in client
// pixels, the motion and the wheel of the last poll; qvl::DXMouse_c fills it
// from the platform's mouse.
#pragma once

#include "platform/input/Source.h"

namespace qvl {

enum MouseButton_e : int {
  MOUSE_LEFT = 0,
  MOUSE_RIGHT = 1,
  MOUSE_MIDDLE = 2,
  MOUSE_WHEEL_UP = 3,
  MOUSE_WHEEL_DOWN = 4,
  MOUSE_BUTTON_COUNT = 5,
};

class Mouse_c {
 public:
  Mouse_c() { Reset(); }
  virtual ~Mouse_c() = default;

  // The frame step: polls, then works out the button edges.
  virtual void Update();
  // Confines the cursor; an empty or inverted rectangle removes the clip.
  virtual void SetClipRect(int left, int top, int right, int bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }
  virtual void Shutdown() {}
  virtual bool Poll() { return true; }
  virtual void SetAcquired(bool acquired) { (void)acquired; }

  // Clears the buttons, the position and the motion.
  void Reset();

  bool polled;
  bool current[MOUSE_BUTTON_COUNT];
  bool previous[MOUSE_BUTTON_COUNT];
  bool pressed[MOUSE_BUTTON_COUNT];
  bool released[MOUSE_BUTTON_COUNT];
  int x, y, z;
  int previousX, previousY, previousZ;
  float motionX, motionY;
  float wheel;
  int wheelSteps;  // wheel / 30, toward zero
};

// The mouse read through the platform's input source.
class DXMouse_c : public Mouse_c {
 public:
  explicit DXMouse_c(::input::Source& source) : m_source(&source) {}

  void SetClipRect(int left, int top, int right, int bottom) override;
  bool Poll() override;
  void SetAcquired(bool acquired) override;

 private:
  ::input::Source* m_source;
};

}  // namespace qvl
