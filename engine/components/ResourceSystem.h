// The resource system: one name table per resource type, load handles so that
// threads asking for a resource that is being loaded wait for that load
// instead of loading it twice, and deferred unloading of idle resources, at
// most 100 per frame.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/components/ResourceHandle.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashTable.h"
#include "engine/core/string/String.h"
#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Font_c;
class GeneratedMesh_c;
class Material_c;
class Mesh_c;

class ResourceSystem_c : public TEngineSystem_c<ResourceSystem_c> {
 public:
  static constexpr std::int32_t kReleaseBudget = 100;
  // Makes an empty material with one reference for the caller and
  // registers it under the name; the graphics system gives it, since the
  // material class lives above this floor.
  using MaterialMaker_t = Material_c* (*)(ResourceSystem_c& resources, const char* name);
  // Give the resource of the name, loaded once from the file of that name
  // when it is not registered yet, with one reference for the caller, or
  // null when it cannot be loaded; the graphics system gives them too.
  using MaterialLoader_t = Material_c* (*)(const char* name);
  using MeshLoader_t = Mesh_c* (*)(const char* name);
  using FontLoader_t = Font_c* (*)(const char* name);
  // Makes an empty generated mesh under the name (null: unnamed) with one
  // reference for the caller.
  using GeneratedMeshMaker_t = GeneratedMesh_c* (*)(const char* name);

  using NameTable_t = THashTable_c<std::uint32_t, Resource_c*, PreHashedKeyHash_s>;
  using HandleTable_t = THashTable_c<std::uint32_t, ResourceHandle_c*, PreHashedKeyHash_s>;

  // Makes the system and registers it with the engine for per-frame update.
  static ResourceSystem_c* Create();
  ResourceSystem_c() = default;
  ~ResourceSystem_c() override;

  // The index of a new type (0, 1, 2 ... in registration order), or -1 when
  // a type of that name exists already.
  int RegisterResourceType(const char* typeName);
  // An empty material registered under the name, with one reference for the
  // caller; null before the graphics system gave its maker.
  Material_c* CreateMaterial(const char* name);
  void SetMaterialMaker(MaterialMaker_t maker) { m_materialMaker = maker; }
  // The material of the name, made and loaded from its material file when
  // it is not registered yet; null without the graphics system's loader or
  // when the file does not load.
  Material_c* GetMaterial(const char* name);
  // The mesh of the name, loaded from its file by the first caller while
  // callers asking at the same time wait for that load; null without the
  // graphics system's loader or when the file does not load.
  Mesh_c* LoadMesh(const char* name);
  // The font of the name, loaded once as LoadMesh loads a mesh; null
  // without the graphics system's loader or when the file does not load.
  Font_c* LoadFont(const char* name);
  // A new empty generated mesh registered under the name (or unnamed), never
  // shared; null before the graphics system gave its maker.
  GeneratedMesh_c* CreateGeneratedMesh(const char* name);
  void SetGraphicsLoaders(MaterialLoader_t materials, MeshLoader_t meshes) {
    m_materialLoader = materials;
    m_meshLoader = meshes;
  }
  void SetFontLoader(FontLoader_t fonts) { m_fontLoader = fonts; }
  void SetGeneratedMeshMaker(GeneratedMeshMaker_t maker) { m_generatedMeshMaker = maker; }
  int GetTypeCount();

  // Names the resource (null: "UnnamedResource::<n>") and enters it in the
  // name table of its type, which takes its own reference; a name that is
  // taken already keeps its first resource. Drops the reference given.
  void AddResource(Resource_c* resource, const char* name);
  // Names the resource like AddResource and makes its load handle: the
  // caller gets one handle reference, the handle table another. Drops the
  // resource reference given. The caller holds the lock.
  void AddLoadingResource(ResourceHandle_c*& handle, Resource_c* resource, const char* name);

  // The resource of the name with one added reference, or null.
  void FindResource(Resource_c*& resource, int typeIndex, const char* name);
  Resource_c* GetResource(int typeIndex, const char* name);
  Resource_c* GetResourceByHash(int typeIndex, std::uint32_t hash);
  bool HasResource(int typeIndex, const char* name);
  // The load handle of the hash with one added handle reference, or null.
  // The caller holds the lock.
  void FindHandle(ResourceHandle_c*& handle, int typeIndex, std::uint32_t hash);

  void Lock() { m_lock.Enter(); }
  void Unlock() { m_lock.Leave(); }
  // Counts one more load handle in the tables; the caller holds the lock.
  void IncrementPendingLoads() { ++m_pendingLoads; }
  std::int32_t GetPendingLoads() const { return m_pendingLoads; }

  // Called when a registered resource has one holder left: queues it for
  // deferred release.
  void QueueRelease(Resource_c* resource);
  std::int32_t GetDeferredCount();

  // Purges finished loads, then unloads up to 100 idle resources.
  void Update(float dt) override;
  // The same without a limit: every resource only the tables still hold goes.
  void PurgeUnreferenced();
  // Flushes every type, newest first, and forgets the type names.
  void Shutdown() override;
  // Waits for the type's loads in flight (without holding the lock, so that
  // their loaders can finish), then drops every resource of the type from
  // the tables. Resources that others still hold live on, in no table. The
  // caller must not hold the lock.
  void FlushType(int typeIndex);

 private:
  void Name(Resource_c* resource, const char* name);
  NameTable_t* NameTableOf(int typeIndex);
  void PurgeFinishedLoads();
  void ProcessDeferredReleases(std::int32_t budget);

  Vector_c<NameTable_t*> m_nameTables;
  Vector_c<Resource_c*> m_deferred;
  Vector_c<HandleTable_t*> m_handleTables;
  std::int32_t m_pendingLoads = 0;
  Vector_c<String_c> m_typeNames;
  CriticalSection_c m_lock;
  std::int32_t m_unnamedCount = 0;
  MaterialMaker_t m_materialMaker = nullptr;
  MaterialLoader_t m_materialLoader = nullptr;
  MeshLoader_t m_meshLoader = nullptr;
  FontLoader_t m_fontLoader = nullptr;
  GeneratedMeshMaker_t m_generatedMeshMaker = nullptr;
};

// The loading protocol of every typed loader. T derives from Resource_c, can
// be made with new T() and has static int StaticTypeIndex(). Returns the
// resource with one reference for the caller, or null when it failed to
// load. Of several threads that ask for the same new name at once exactly one
// loads it; the others wait for that load and get the same resource.
template <typename T>
T* loadResource(const char* name) {
  ResourceSystem_c* system = ResourceSystem_c::GetInstance();
  const int typeIndex = T::StaticTypeIndex();
  Resource_c* found = nullptr;
  system->FindResource(found, typeIndex, name);
  if (found) return static_cast<T*>(found);

  system->Lock();
  // A load that ended since the look-up above may have had its handle purged
  // already: its resource is in the name table then, and is not loaded again.
  system->FindResource(found, typeIndex, name);
  if (found) {
    system->Unlock();
    return static_cast<T*>(found);
  }
  ResourceHandle_c* handle = nullptr;
  system->FindHandle(handle, typeIndex, HashedName_c(name).Hash());
  bool loader = false;
  if (!handle) {
    T* fresh = new T();
    fresh->AddRef();
    system->AddLoadingResource(handle, fresh, name);
    system->IncrementPendingLoads();
    loader = true;
  }
  Resource_c* resource = handle->GetResource();
  if (resource) resource->AddRef();
  system->Unlock();

  Resource_c* result = resource;
  if (loader) {
    if (resource->Load(name)) {
      resource->AddRef();
      system->AddResource(resource, name);
    } else {
      result = nullptr;
      system->Lock();
      if (handle->GetResource() == resource) {
        handle->ClearResource();
        resource->Release();
      }
      system->Unlock();
      resource->Release();
    }
    handle->GetLoadedEvent().Signal();
  } else {
    waitOnHandle(handle->GetLoadedEvent(), kInfinite);
    system->Lock();
    result = handle->GetResource();
    if (result) result->AddRef();
    system->Unlock();
    if (resource) resource->Release();
  }
  system->Lock();
  handle->Release();
  system->Unlock();
  return static_cast<T*>(result);
}

}  // namespace qvl
