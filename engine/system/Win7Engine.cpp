/*
 * Creates the engine with its high-resolution timer flag set; Init creates the device event
 * manager even when the base Init fails, and returns the base's result.
 */
#include "engine/system/Win7Engine.h"

#include "engine/system/EngineEvents.h"
#include "platform/os/Clock.h"

namespace qvl {

Win7Engine_c* Win7Engine_c::Create() {
  Win7Engine_c* engine = new Win7Engine_c();
  engine->m_highResTimer = true;
  return engine;
}

bool Win7Engine_c::Init(int argc, char** argv) {
  bool result = Engine_c::Init(argc, argv);
  ChangeWindowsDeviceEventManager_t::Create();
  return result;
}

std::uint32_t Win7Engine_c::GetTickCountMs() {
  return os::tickCountMs();
}

}  // namespace qvl
