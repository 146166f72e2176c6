#include "engine/components/Resource.h"

#include "engine/components/ResourceSystem.h"

namespace qvl {

bool Resource_c::Load(const char* /*path*/) {
  return false;
}

std::int32_t Resource_c::Release() {
  std::int32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
  if (before == 2) {
    if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
      resources->QueueRelease(this);
    }
    return 0;
  }
  if (before == 1) {
    Unload();
    delete this;
    return 0;
  }
  return before;
}

}  // namespace qvl
