/*
 * Counts a resource in the factory's statistics and later takes back exactly what it added; with
 * no factory at construction, the later calls change nothing.
 */
#include "engine/graphics/ResourceStatistic.h"

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

ResourceStatistic_c::ResourceStatistic_c(Type_e type) : m_type(type) {
  if (ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface()) {
    factory->CountResource(m_type);
    m_counted = true;
  }
}

void ResourceStatistic_c::AddBytes(std::int64_t bytes) {
  if (m_bytesAdded || !m_counted) return;
  if (ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface()) {
    factory->AddResourceBytes(m_type, bytes);
    m_bytes = bytes;
    m_bytesAdded = true;
  }
}

void ResourceStatistic_c::Remove() {
  if (!m_counted) return;
  // Cleared before the factory is asked, so the destructor's call after an explicit one subtracts
  // nothing twice, and later AddBytes calls are ignored.
  m_counted = false;
  if (ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface()) {
    factory->UncountResource(m_type);
    if (m_bytesAdded) factory->RemoveResourceBytes(m_type, m_bytes);
  }
  m_bytesAdded = false;
  m_bytes = 0;
}

}  // namespace qvl
