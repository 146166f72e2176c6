/*
 * Creates the engine with its high-resolution timer flag set, leaves start-up to Engine_c and
 * reads ticks from the os layer.
 */
#include "engine/core/Win7Engine.h"

#include "platform/os/Clock.h"

namespace qvl {

Win7Engine_c* Win7Engine_c::Create() {
  Win7Engine_c* engine = new Win7Engine_c();
  engine->m_highResTimer = true;
  return engine;
}

bool Win7Engine_c::Init(int argc, char** argv) {
  return Engine_c::Init(argc, argv);
}

std::uint32_t Win7Engine_c::GetTickCountMs() {
  return os::tickCountMs();
}

}  // namespace qvl
