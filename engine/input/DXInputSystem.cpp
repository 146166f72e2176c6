#include "engine/input/DXInputSystem.h"

namespace qvl {

DXInputSystem_c* DXInputSystem_c::Create(::input::Source* source) {
  DXInputSystem_c* system = new DXInputSystem_c(source);
  system->Register(true);
  return system;
}

void DXInputSystem_c::Update(float /*dt*/) {
  BeginFrame();
  ::input::KeyEvent_s event;
  while (m_source->Poll(event)) SetKey(event.scanCode, event.down);
}

}  // namespace qvl
