// The source of the input events the engine reads each frame. The null
// input, which tests feed, is one implementation.
#pragma once

namespace input {

// A key went down or up; scanCode is the keyboard's scan code.
struct KeyEvent_s {
  int scanCode;
  bool down;
};

class Source {
 public:
  virtual ~Source() = default;
  // Takes the oldest pending event; false when there is none.
  virtual bool Poll(KeyEvent_s& event) = 0;
};

}  // namespace input
