// The null input source: no devices are attached, so it reports no events
// unless a test feeds some in, which it then hands out in order.
#pragma once

#include <deque>

#include "platform/input/Source.h"

namespace input {

class NullInput : public Source {
 public:
  void Feed(const KeyEvent_s& event) { m_pending.push_back(event); }
  bool Poll(KeyEvent_s& event) override;

 private:
  std::deque<KeyEvent_s> m_pending;
};

}  // namespace input
