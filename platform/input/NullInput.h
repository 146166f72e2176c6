// The null input source: no devices are attached, so it reports no events
// unless a test feeds some in, which it then hands out in order.
#pragma once

#include <deque>

namespace input {

// A key went down or up; scanCode is the keyboard's scan code.
struct KeyEvent_s {
  int scanCode;
  bool down;
};

class NullInput {
 public:
  void Feed(const KeyEvent_s& event) { m_pending.push_back(event); }
  // Takes the oldest pending event; false when there is none.
  bool Poll(KeyEvent_s& event);

 private:
  std::deque<KeyEvent_s> m_pending;
};

}  // namespace input
