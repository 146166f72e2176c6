#include "engine/animation/Havok.h"

#include "engine/components/ResourceSystem.h"

namespace qvl {

Havok_c* Havok_c::Create(::animkit::Kit* kit) {
  Havok_c* system = new Havok_c(kit);
  if (!kit || !kit->Init(nullptr)) {
    delete system;
    return nullptr;
  }
  system->Register(false);
  return system;
}

HavokAnimSystem_c* HavokAnimSystem_c::Create() {
  HavokAnimSystem_c* system = new HavokAnimSystem_c();
  system->Register(false);
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    resources->RegisterResourceType("Skeleton_c");
    resources->RegisterResourceType("Animation_c");
  }
  return system;
}

}  // namespace qvl
