// qvl::DXInputSystem_c: the input system over the platform's input source;
// each frame it starts a new input frame and applies the source's events.
#pragma once

#include "engine/input/InputSystem.h"
#include "platform/input/NullInput.h"

namespace qvl {

class DXInputSystem_c : public InputSystem_c {
 public:
  // Creates the system and registers it for per-frame update.
  static DXInputSystem_c* Create();

  void Update(float dt) override;
  ::input::NullInput& GetSource() { return m_source; }

 private:
  DXInputSystem_c() = default;

  ::input::NullInput m_source;
};

}  // namespace qvl
