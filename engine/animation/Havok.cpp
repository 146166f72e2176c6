#include "engine/animation/Havok.h"

namespace qvl {

Havok_c* Havok_c::Create(::animkit::Kit* kit) {
  Havok_c* system = new Havok_c(kit);
  if (!kit || !kit->Init()) {
    delete system;
    return nullptr;
  }
  system->Register(false);
  return system;
}

HavokAnimSystem_c* HavokAnimSystem_c::Create() {
  HavokAnimSystem_c* system = new HavokAnimSystem_c();
  system->Register(false);
  return system;
}

}  // namespace qvl
