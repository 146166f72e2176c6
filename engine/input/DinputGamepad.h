// qvl::DinputGamepad_c: a DirectInput-class pad, known by the instance GUID
// of its connection.
#pragma once

#include "engine/input/Gamepad.h"
#include "platform/input/Source.h"

namespace qvl {

class DinputGamepad_c : public Gamepad_c {
 public:
  // Opens the device; a pad that cannot be opened stays unconnected. The
  // dead zone is the input system's, read at every poll.
  DinputGamepad_c(::input::Source& source, const float& deadZone, const ::input::Guid_s& instance);
  ~DinputGamepad_c() override;

  bool IsDirectInputDevice() const override { return true; }
  void Shutdown() override;
  void Poll() override;

  const ::input::Guid_s& GetInstance() const { return m_instance; }

 private:
  ::input::Source* m_source;
  const float* m_deadZone;
  ::input::Guid_s m_instance;
  bool m_open = false;
  unsigned m_axisMask = 0;
};

}  // namespace qvl
