/*
 * Shares resources by type and name hash through two parallel sets of tables, one for registered
 * resources and one for load handles. A load starts with AddLoadingResource, enters its result
 * with AddResource, and has its handle purged by a later Update. A resource that only its name
 * table still holds is queued by QueueRelease and unloaded by ProcessDeferredReleases, unless
 * someone took it again meanwhile. One lock guards the tables and the queue; it must be recursive,
 * because Release and QueueRelease enter it from code that already holds it.
 */
#include "engine/components/ResourceSystem.h"

#include <cstring>
#include <limits>

#include "engine/core/string/StringFunctions.h"

namespace qvl {

namespace {

template <typename Table>
void eraseAll(Table& table) {
  for (auto it = table.begin(); it != table.end(); it = table.begin()) table.Erase(&*it);
}

}  // namespace

ResourceSystem_c* ResourceSystem_c::Create() {
  ResourceSystem_c* system = new ResourceSystem_c();
  system->Register(true);
  return system;
}

ResourceSystem_c::~ResourceSystem_c() {
  Shutdown();
  for (NameTable_t* table : m_nameTables) delete table;
  for (HandleTable_t* table : m_handleTables) delete table;
}

int ResourceSystem_c::RegisterResourceType(const char* typeName) {
  ScopedLock_c hold(&m_lock);
  for (const String_c& known : m_typeNames) {
    if (known == typeName) return -1;
  }
  m_typeNames.PushBack(String_c(typeName));
  // Shutdown clears the names but keeps the tables, so a type registered afterwards takes over an
  // existing pair: with 3 pairs and no names, the first new type gets index 0 and the tables at 0.
  if (m_nameTables.Count() < m_typeNames.Count()) {
    m_nameTables.PushBack(new NameTable_t());
    m_handleTables.PushBack(new HandleTable_t());
  }
  return m_typeNames.Count() - 1;
}

Material_c* ResourceSystem_c::CreateMaterial(const char* name) {
  return m_materialMaker ? m_materialMaker(*this, name) : nullptr;
}

Material_c* ResourceSystem_c::GetMaterial(const char* name) {
  return m_materialLoader && name ? m_materialLoader(name) : nullptr;
}

Mesh_c* ResourceSystem_c::LoadMesh(const char* name) {
  return m_meshLoader && name ? m_meshLoader(name) : nullptr;
}

Font_c* ResourceSystem_c::LoadFont(const char* name) {
  return m_fontLoader && name ? m_fontLoader(name) : nullptr;
}

GeneratedMesh_c* ResourceSystem_c::CreateGeneratedMesh(const char* name) {
  return m_generatedMeshMaker ? m_generatedMeshMaker(name) : nullptr;
}

int ResourceSystem_c::GetTypeCount() {
  ScopedLock_c hold(&m_lock);
  return m_typeNames.Count();
}

ResourceSystem_c::NameTable_t* ResourceSystem_c::NameTableOf(int typeIndex) {
  // Bounded by the names, not the tables, so after Shutdown every index is refused although the
  // tables still exist.
  if (typeIndex < 0 || typeIndex >= m_typeNames.Count()) return nullptr;
  return m_nameTables[typeIndex];
}

void ResourceSystem_c::Name(Resource_c* resource, const char* name) {
  if (name) {
    resource->m_name = HashedName_c(name);
  } else {
    char text[64];
    formatString(text, sizeof(text), "UnnamedResource::%i", m_unnamedCount++);
    resource->m_name = HashedName_c(text);
  }
  resource->m_registered = true;
}

void ResourceSystem_c::AddResource(Resource_c* resource, const char* name) {
  {
    ScopedLock_c hold(&m_lock);
    Name(resource, name);
    if (NameTable_t* table = NameTableOf(resource->GetTypeIndex())) {
      // After a successful load in loadResource, with no one waiting, the count comes in as 3
      // (handle, caller and the reference given), rises to 4 with the table's and ends at 3.
      if (table->Insert(resource->m_name.Hash(), resource).inserted) resource->AddRef();
    }
  }
  // Dropped after the lock is left: if the name was taken and this was the last reference, Unload
  // and the delete run here.
  resource->Release();
}

void ResourceSystem_c::AddLoadingResource(ResourceHandle_c*& handle, Resource_c* resource,
                                          const char* name) {
  Name(resource, name);
  handle = new ResourceHandle_c(resource);
  handle->AddRef();
  int typeIndex = resource->GetTypeIndex();
  if (typeIndex >= 0 && typeIndex < m_typeNames.Count()) {
    if (m_handleTables[typeIndex]->Insert(resource->m_name.Hash(), handle).inserted) {
      handle->AddRef();
    }
  }
  // The handle has its own reference by now, so a count that came in as 1 goes to 2 and back to 1.
  // That last step calls QueueRelease, which ignores a resource that is not in the name table.
  resource->Release();
}

void ResourceSystem_c::FindResource(Resource_c*& resource, int typeIndex, const char* name) {
  resource = GetResourceByHash(typeIndex, HashedName_c(name).Hash());
}

Resource_c* ResourceSystem_c::GetResource(int typeIndex, const char* name) {
  return GetResourceByHash(typeIndex, HashedName_c(name).Hash());
}

Resource_c* ResourceSystem_c::GetResourceByHash(int typeIndex, std::uint32_t hash) {
  ScopedLock_c hold(&m_lock);
  NameTable_t* table = NameTableOf(typeIndex);
  if (!table) return nullptr;
  auto* slot = table->Find(hash);
  if (!slot) return nullptr;
  // Counted while the lock is held, so a deferred unload cannot delete the resource between the
  // look-up and this.
  slot->value->AddRef();
  return slot->value;
}

bool ResourceSystem_c::HasResource(int typeIndex, const char* name) {
  Resource_c* resource = GetResource(typeIndex, name);
  if (!resource) return false;
  resource->Release();
  return true;
}

void ResourceSystem_c::FindHandle(ResourceHandle_c*& handle, int typeIndex, std::uint32_t hash) {
  handle = nullptr;
  if (typeIndex < 0 || typeIndex >= m_typeNames.Count()) return;
  auto* slot = m_handleTables[typeIndex]->Find(hash);
  if (!slot) return;
  handle = slot->value;
  handle->AddRef();
}

void ResourceSystem_c::QueueRelease(Resource_c* resource) {
  ScopedLock_c hold(&m_lock);
  NameTable_t* table = NameTableOf(resource->GetTypeIndex());
  if (!table) return;
  // Only the resource that holds the entry: another one that was offered
  // under the same name never entered the table.
  auto* slot = table->Find(resource->m_name.Hash());
  if (!slot || slot->value != resource) return;
  for (Resource_c* queued : m_deferred) {
    // A resource can fall to one holder, be taken and fall again before the queue is worked off. A
    // second entry would be read after the first had deleted the resource.
    if (queued == resource) return;
  }
  m_deferred.PushBack(resource);
}

std::int32_t ResourceSystem_c::GetDeferredCount() {
  ScopedLock_c hold(&m_lock);
  return m_deferred.Count();
}

void ResourceSystem_c::Update(float /*dt*/) {
  PurgeFinishedLoads();
  ProcessDeferredReleases(kReleaseBudget);
}

void ResourceSystem_c::PurgeUnreferenced() {
  PurgeFinishedLoads();
  ProcessDeferredReleases(std::numeric_limits<std::int32_t>::max());
}

void ResourceSystem_c::PurgeFinishedLoads() {
  // Loaders count their handles under the lock from other threads.
  ScopedLock_c hold(&m_lock);
  if (m_pendingLoads == 0) return;
  for (HandleTable_t* table : m_handleTables) {
    for (auto it = table->begin(); it != table->end(); ++it) {
      ResourceHandle_c* handle = it->value;
      // A count of 1 means only the table still holds the handle; the zero wait just polls whether
      // the load has ended.
      if (handle->GetCount() != 1 || !waitOnHandle(handle->GetLoadedEvent(), 0)) continue;
      table->Erase(&*it);
      handle->Release();
      --m_pendingLoads;
    }
  }
}

void ResourceSystem_c::ProcessDeferredReleases(std::int32_t budget) {
  ScopedLock_c hold(&m_lock);
  while (!m_deferred.IsEmpty() && budget > 0) {
    Resource_c* resource = m_deferred[0];
    // Removed before the checks, since a resource in use again is queued anew when it next falls
    // to one holder. Only actual unloads use up the budget.
    m_deferred.Erase(m_deferred.begin());
    if (resource->GetRefCount() != 1) continue;  // in use again
    NameTable_t* table = NameTableOf(resource->GetTypeIndex());
    auto* slot = table ? table->Find(resource->m_name.Hash()) : nullptr;
    if (!slot || slot->value != resource) continue;
    table->Erase(slot);
    resource->Release();  // the registry's reference: unloads and deletes it
    --budget;
  }
}

void ResourceSystem_c::FlushType(int typeIndex) {
  m_lock.Enter();
  if (typeIndex < 0 || typeIndex >= m_typeNames.Count()) {
    m_lock.Leave();
    return;
  }
  HandleTable_t* handles = m_handleTables[typeIndex];
  // Loads in flight are waited for with the lock left: their loaders need it
  // to enter what they loaded.
  for (;;) {
    Vector_c<ResourceHandle_c*> loading;
    for (auto& slot : *handles) {
      if (waitOnHandle(slot.value->GetLoadedEvent(), 0)) continue;
      // The extra reference keeps the handle alive while the lock is left, when a purge could
      // otherwise free it. The scan repeats after the wait because new loads may have begun
      // meanwhile.
      slot.value->AddRef();
      loading.PushBack(slot.value);
    }
    if (loading.IsEmpty()) break;
    m_lock.Leave();
    for (ResourceHandle_c* handle : loading) waitOnHandle(handle->GetLoadedEvent(), kInfinite);
    m_lock.Enter();
    for (ResourceHandle_c* handle : loading) handle->Release();
  }
  for (auto it = handles->begin(); it != handles->end(); it = handles->begin()) {
    ResourceHandle_c* handle = it->value;
    handles->Erase(&*it);
    handle->Release();
    --m_pendingLoads;
  }

  // Queued pointers stay valid through the name table's reference, so they must go before that
  // reference does. This also has to follow the handle releases above, which can queue resources
  // of this type.
  for (std::int32_t i = 0; i < m_deferred.Count();) {
    if (m_deferred[i]->GetTypeIndex() == typeIndex) {
      m_deferred.Erase(m_deferred.begin() + i);
    } else {
      ++i;
    }
  }

  // Detach the entries first: releasing one may come back here through
  // QueueRelease, which must find the table empty.
  NameTable_t* names = m_nameTables[typeIndex];
  Vector_c<Resource_c*> detached;
  for (auto& slot : *names) detached.PushBack(slot.value);
  eraseAll(*names);
  for (Resource_c* resource : detached) resource->Release();
  m_lock.Leave();
}

void ResourceSystem_c::Shutdown() {
  // FlushType leaves the lock while it waits for loads, so it is not held
  // around it.
  for (int type = GetTypeCount() - 1; type >= 0; --type) FlushType(type);
  ScopedLock_c hold(&m_lock);
  m_typeNames.Clear();
}

}  // namespace qvl
