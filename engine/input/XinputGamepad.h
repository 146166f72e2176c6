// qvl::XinputGamepad_c: an XInput-class pad, known by its user index 0 to 3.
#pragma once

#include "engine/input/Gamepad.h"
#include "platform/input/Source.h"

namespace qvl {

class XinputGamepad_c : public Gamepad_c {
 public:
  // The dead zone is the input system's, read at every poll.
  XinputGamepad_c(::input::Source& source, const float& deadZone, int userIndex)
      : m_source(&source), m_deadZone(&deadZone), m_userIndex(userIndex) {}

  int GetPadKind() const override { return 1; }
  void SetVibration(float left, float right, float seconds) override;
  void StopVibration() override { SetVibration(0.0f, 0.0f, 0.0f); }
  void Poll() override;

  int GetUserIndex() const { return m_userIndex; }

 private:
  ::input::Source* m_source;
  const float* m_deadZone;
  int m_userIndex;
};

}  // namespace qvl
