// The base of every shareable asset: a reference-counted object known by its
// resource type and a hashed name.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/string/HashedName.h"

namespace qvl {

class Resource_c {
 public:
  Resource_c() = default;
  Resource_c(const Resource_c&) = delete;
  Resource_c& operator=(const Resource_c&) = delete;

  // The type index that ResourceSystem_c::RegisterResourceType gave the
  // concrete class.
  virtual int GetTypeIndex() const = 0;
  // Loads the resource from the path; the base has nothing to load.
  virtual bool Load(const char* path);
  virtual ~Resource_c() = default;
  // Releases what the resource holds.
  virtual void Unload() {}

  void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference. When only one other holder is left (normally the
  // resource system's name table) the resource is queued for deferred
  // release and 0 is returned; the last reference unloads and deletes it.
  // Otherwise the count before the release is returned.
  std::int32_t Release();

  std::int32_t GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
  const HashedName_c& GetName() const { return m_name; }
  bool IsRegistered() const { return m_registered; }

 private:
  friend class ResourceSystem_c;

  HashedName_c m_name;
  std::atomic<std::int32_t> m_refCount{0};
  bool m_registered = false;
};

// Gives up the caller's reference, if it holds one, and clears the pointer.
template <typename T>
void releaseAndClear(T*& resource) {
  if (resource) resource->Release();
  resource = nullptr;
}

}  // namespace qvl
