#include "engine/components/Resource.h"

#include "engine/components/ResourceSystem.h"

namespace qvl {

bool Resource_c::Load(const char* /*path*/) {
  return false;
}

std::int32_t Resource_c::Release() {
  std::int32_t current = m_refCount.load(std::memory_order_relaxed);
  while (current > 2) {
    // Not one of the last two references: no unload can be near.
    if (m_refCount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel)) {
      return current;
    }
  }

  // The step to one holder and the queuing happen under the system's lock:
  // the deferred unload checks the count under that lock too, so it cannot
  // delete the resource between the step and the queuing.
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (resources) resources->Lock();
  const std::int32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
  if (before == 2 && resources) resources->QueueRelease(this);
  if (resources) resources->Unlock();
  if (before == 2) return 0;
  if (before == 1) {
    Unload();
    delete this;
    return 0;
  }
  return before;
}

}  // namespace qvl
