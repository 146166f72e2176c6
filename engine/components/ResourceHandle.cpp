/*
 * Counts the users of a load handle; fetch_sub returns the old count, so the caller that reads 1
 * was the last.
 */
#include "engine/components/ResourceHandle.h"

#include "engine/components/Resource.h"

namespace qvl {

ResourceHandle_c::ResourceHandle_c(Resource_c* resource) : m_resource(resource) {
  if (m_resource) m_resource->AddRef();
}

bool ResourceHandle_c::Release() {
  if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
  if (m_resource) m_resource->Release();
  delete this;
  return true;
}

}  // namespace qvl
