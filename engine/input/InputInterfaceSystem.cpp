#include "engine/input/InputInterfaceSystem.h"

namespace qvl {

InputInterfaceSystem_c* InputInterfaceSystem_c::Create() {
  InputInterfaceSystem_c* system = new InputInterfaceSystem_c();
  system->Register(true);
  return system;
}

}  // namespace qvl
