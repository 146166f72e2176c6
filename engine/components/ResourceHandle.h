// The load handle of one resource while it is being loaded: threads that ask
// for the resource meanwhile wait on its event instead of loading it again.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread/Semaphore.h"

namespace qvl {

class Resource_c;

class ResourceHandle_c {
 public:
  // Holds one reference to the resource.
  explicit ResourceHandle_c(Resource_c* resource);
  ResourceHandle_c(const ResourceHandle_c&) = delete;
  ResourceHandle_c& operator=(const ResourceHandle_c&) = delete;

  void AddRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
  // Drops one handle reference; the last one releases the resource and frees
  // the handle (true).
  bool Release();

  std::int32_t GetCount() const { return m_count.load(std::memory_order_acquire); }
  // Signalled once when the load has ended, successfully or not.
  Event_c& GetLoadedEvent() { return m_loaded; }
  // The resource being loaded; null after a failed load. Read and changed
  // under the resource system's lock.
  Resource_c* GetResource() const { return m_resource; }
  void ClearResource() { m_resource = nullptr; }

 private:
  ~ResourceHandle_c() = default;

  std::atomic<std::int32_t> m_count{0};
  Event_c m_loaded{false};
  Resource_c* m_resource;
};

}  // namespace qvl
