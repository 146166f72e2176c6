// qvl::DXInputSystem_c: the input system over the platform's input source;
// each frame it starts a new input frame and applies the source's events.
#pragma once

#include <memory>

#include "engine/input/InputSystem.h"
#include "platform/input/Source.h"

namespace qvl {

class DXInputSystem_c : public InputSystem_c {
 public:
  // Creates the system over the source (which it takes, not null) and
  // registers it for per-frame update.
  static DXInputSystem_c* Create(::input::Source* source);

  void Update(float dt) override;
  ::input::Source& GetSource() { return *m_source; }

 private:
  explicit DXInputSystem_c(::input::Source* source) : m_source(source) {}

  std::unique_ptr<::input::Source> m_source;
};

}  // namespace qvl
