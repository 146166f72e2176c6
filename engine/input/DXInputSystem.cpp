#include "engine/input/DXInputSystem.h"

namespace qvl {

DXInputSystem_c* DXInputSystem_c::Create() {
  DXInputSystem_c* system = new DXInputSystem_c();
  system->Register(true);
  return system;
}

void DXInputSystem_c::Update(float /*dt*/) {
  BeginFrame();
  ::input::KeyEvent_s event;
  while (m_source.Poll(event)) SetKey(event.scanCode, event.down);
}

}  // namespace qvl
