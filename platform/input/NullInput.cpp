#include "platform/input/NullInput.h"

namespace input {

bool NullInput::Poll(KeyEvent_s& event) {
  if (m_pending.empty()) return false;
  event = m_pending.front();
  m_pending.pop_front();
  return true;
}

}  // namespace input
