/*
 * Reserves one memory region for effects and drives the started ones from frame to frame.
 * StartInstance links an effect and its linkages into lists; Update then ticks list 0 and SetTime
 * ticks list 2. Killing only marks an effect dead, and the end of Update deletes it, so code still
 * running inside a killed effect keeps a valid object. Materials and images are read once, on the
 * first lookup or the first added node, and are found by hash through maps whose nodes are owned
 * by separate lists.
 */
#include "engine/graphics/VisualEffects.h"

#include <algorithm>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/memory/Allocator.h"
#include "engine/core/memory/Memory.h"
#include "engine/core/string/NameHash.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VfxImageList.h"

namespace qvl {

namespace {

constexpr const char* kConfigPath = "VFX";
constexpr float kShortestStep = 0.0001f;
// Limits only the steps of SetTime; Update passes its frame time on uncapped.
constexpr float kLongestTimeStep = 1.0f;
constexpr std::uint32_t kRegionAlignment = 64;
// The scratch memory is capped so that the whole region stays addressable
// by the 32-bit sizes of the allocator interface.
constexpr std::int64_t kMaxScratchKB = 1 << 20;

std::int32_t readSetting(const char* name, std::int32_t defaultValue) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return defaultValue;
  return config->GetInt(name, kConfigPath, defaultValue, true, true)->GetInt();
}

// The constructor copies the text into a std::string at once, so the returned pointer need not
// last longer than that.
const char* readTextSetting(const char* name, const char* defaultValue) {
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return defaultValue;
  return config->GetString(name, kConfigPath, defaultValue, true, true)->GetString().Data();
}

Vector3_s crossProduct(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

VfxMaterialNode_c::VfxMaterialNode_c(Material_c* material) : m_material(material) {
  if (m_material) m_material->AddRef();
}

VfxMaterialNode_c::~VfxMaterialNode_c() {
  if (m_material) m_material->Release();
}

VfxImageNode_c::~VfxImageNode_c() { delete m_image; }

VisualEffects_c* CreateVisualEffects(Allocator_c* allocator) {
  VisualEffects_c* effects = new VisualEffects_c(allocator);
  effects->Register(true);
  return effects;
}

VisualEffects_c::VisualEffects_c(Allocator_c* allocator) : m_allocator(allocator) {
  // Settings below 1 are raised to 1.
  const std::int64_t memoryMB = std::max(1, readSetting("VfxMemoryMB", 10));
  const std::int64_t scratchKB = std::min<std::int64_t>(std::max(1, readSetting("VfxScratchMemoryKB", 256)), kMaxScratchKB);
  // The shift is done in 64 bits so that a large setting cannot overflow before the cap applies. 7
  // MB passes as 7340032 bytes, while the default 10 MB is cut to 8388480.
  m_blockBytes = static_cast<std::uint32_t>(std::min<std::int64_t>(memoryMB << 20, kMaxBlockBytes));
  m_scratchBytes = static_cast<std::uint32_t>(scratchKB << 10);

  // One allocation holds both areas, the blocks first and the scratch from m_blockBytes on. With
  // the default settings that is 8388480 + 262144 = 8650624 bytes.
  Allocator_c* source = m_allocator ? m_allocator : currentAllocator();
  m_memory = source->AllocateAligned(m_blockBytes + m_scratchBytes, kRegionAlignment);
  // The region is reserved here and touched only as it is used.
  if (m_memory) m_scratch.Init(static_cast<std::uint8_t*>(m_memory) + m_blockBytes, m_scratchBytes);

  // Without a resource interface the vertex declaration stays null. A vertex is 3 + 2 + 4 = 9
  // floats: position, texture coordinates and colour.
  if (ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface()) {
    const VertexElementRecord_s elements[] = {
        {kUsagePosition, 0, kElementFloat, 3},
        {kUsageTexCoord, 0, kElementFloat, 2},
        {kUsageColour, 0, kElementFloat, 4},
    };
    m_vertexDeclaration = resources->GetVertexDeclaration(3, elements);
  }
  m_materialFile = readTextSetting("VfxMaterialSrc", "Textures/VfxBase.qvlmtl");
  m_imageFile = readTextSetting("VfxImageSrc", "Textures/VfxBase.qvlimg");
}

void VisualEffects_c::LoadContent() {
  // A second thread arriving during the load waits here until it is done. The loaders must use the
  // Insert functions, since AddMaterialNode and AddImageNode would enter this same once-flag
  // again.
  std::call_once(m_contentLoaded, [this] {
    LoadMaterials(m_materialFile.c_str());
    LoadImages(m_imageFile.c_str());
  });
}

void VisualEffects_c::LoadMaterials(const char* fileName) {
  // A missing or broken file leaves the system without materials; those
  // loaded before an error stay registered with the resources.
  MaterialSet_t set;
  if (LoadMaterialFile(fileName, nullptr, &set)) {
    for (const auto& entry : set) {
      if (entry.value) InsertMaterialNode(entry.key, entry.value);
    }
  }
  // The nodes hold references of their own, so the materials entered above outlive the set.
  ReleaseMaterialSet(set);
}

void VisualEffects_c::LoadImages(const char* fileName) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  char* text = nullptr;
  // A missing list leaves the system without images.
  if (mounts && mounts->ReadFile(fileName, &text, true) > 0) {
    std::vector<VfxImageEntry_s> images;
    LoadVfxImageList(fileName, text, images);
    // Ownership leaves the entry here; InsertImageNode deletes the image when its hash is already
    // taken or no node can be made.
    for (VfxImageEntry_s& entry : images) InsertImageNode(entry.hash, entry.image.release());
  }
  delete[] text;
}

VisualEffects_c::~VisualEffects_c() {
  // All bits set matches every effect that has at least one kill group.
  KillAll(~0u);
  DeleteDeadInstances();
  // The map holds plain pointers to the nodes, so it is emptied before the list deletes them.
  m_materials.Clear();
  m_materialNodes.DeleteAll();
  m_images.Clear();
  m_imageNodes.DeleteAll();
  if (m_vertexDeclaration) m_vertexDeclaration->Release();
  // Effects started without kill groups are still here; their handles are
  // detached as they go.
  m_instances.DeleteAll();
  for (VfxList_c<VfxLinkage_c>& list : m_linkageLists) list.RemoveAll();
  // The maps are members and are destroyed only after this body, when the region is gone. Their
  // waiting items live in that region and have to be deleted before the allocator is reset.
  IMap_c<VfxMaterialNode_c>::DeleteFreeItems();
  IMap_c<VfxImageNode_c>::DeleteFreeItems();
  m_blockAllocator.Reset();
  m_scratch.Reset();
  if (m_memory) (m_allocator ? m_allocator : currentAllocator())->Free(m_memory);
}

VfxBlockAllocator* VisualEffects_c::GetBlockAllocator() {
  std::call_once(m_blockAllocatorReady, [this] {
    // When the region could not be reserved, the allocator keeps its empty initial state, and
    // callers still get a pointer to it.
    if (m_memory) m_blockAllocator.Init(m_memory, m_blockBytes, kBlockShift);
  });
  return &m_blockAllocator;
}

std::int32_t VisualEffects_c::NextCreationIndex() {
  VisualEffects_c* effects = GetInstance();
  return effects ? effects->m_creationCounter.fetch_add(1) : 0;
}

void VisualEffects_c::Update(float dt) {
  m_segmentBuilder.EndFrame();
  m_blockAllocator.Update();
  if (dt > kShortestStep) UpdateLinkages(0, dt);
  // Runs after the ticks because an effect may kill itself in its own Update, and Tick still
  // writes m_age when that returns.
  DeleteDeadInstances();
  // Comes last, so that what the ticks wrote becomes the previous frame's half.
  m_scratch.Flip();
}

void VisualEffects_c::SetTime(float time) {
  // The last time starts at 0, so the first call steps from there.
  const float step = time - m_lastTime;
  if (step < 0.0f) {
    KillAll(1);
  } else if (std::min(step, kLongestTimeStep) > kShortestStep) {
    // A jump from 10.0 to 12.5 ticks the list by 1.0; the other 1.5 seconds are dropped, not
    // caught up, since m_lastTime moves to 12.5 regardless.
    UpdateLinkages(2, std::min(step, kLongestTimeStep));
  }
  m_lastTime = time;
}

void VisualEffects_c::SetCamera(const Vector3_s& up, const Vector3_s& forward, const Vector3_s& position) {
  m_cameraUp = up;
  m_cameraForward = forward;
  m_cameraPosition = position;
  // The operand order fixes the side: up (0, 1, 0) and forward (0, 0, 1) give right (1, 0, 0).
  m_cameraRight = crossProduct(up, forward);
}

void VisualEffects_c::GetCameraBasis(Vector3_s& up, Vector3_s& right, Vector3_s& forward) const {
  up = m_cameraUp;
  right = m_cameraRight;
  forward = m_cameraForward;
}

Material_c* VisualEffects_c::FindMaterial(const char* name) {
  VisualEffects_c* effects = GetInstance();
  if (!effects || !name) return nullptr;
  effects->LoadContent();
  VfxMaterialNode_c* node = nullptr;
  if (!effects->m_materials.Find(hashFnv1String(name, kFnv1OffsetBasis), node)) return nullptr;
  return node->GetMaterial();
}

VfxMaterialNode_c* VisualEffects_c::AddMaterialNode(std::uint32_t hash, Material_c* material) {
  // Loading first means an entry from the material file keeps its hash, and a later caller with
  // the same hash gets that node.
  LoadContent();
  return InsertMaterialNode(hash, material);
}

VfxMaterialNode_c* VisualEffects_c::InsertMaterialNode(std::uint32_t hash, Material_c* material) {
  VfxMaterialNode_c* node = nullptr;
  if (m_materials.Find(hash, node)) return node;
  node = new VfxMaterialNode_c(material);
  if (!node) return nullptr;
  // The node joins the owning list only after the map has accepted it, so on failure it can be
  // deleted directly, which also gives back its reference.
  if (!m_materials.Insert(hash, node)) {
    delete node;
    return nullptr;
  }
  m_materialNodes.InsertHead(node);
  return node;
}

VfxImageNode_c* VisualEffects_c::AddImageNode(std::uint32_t hash, RgbaImage_c* image) {
  LoadContent();
  return InsertImageNode(hash, image);
}

VfxImageNode_c* VisualEffects_c::InsertImageNode(std::uint32_t hash, RgbaImage_c* image) {
  VfxImageNode_c* node = nullptr;
  if (m_images.Find(hash, node)) {
    delete image;
    return node;
  }
  node = new VfxImageNode_c(image);
  if (!node) {
    delete image;
    return nullptr;
  }
  if (!m_images.Insert(hash, node)) {
    // The node already owns the image, so deleting the node deletes both; the branch above has no
    // node and deletes the image itself.
    delete node;
    return nullptr;
  }
  m_imageNodes.InsertHead(node);
  return node;
}

VfxHandle_c& VisualEffects_c::StartInstance(VfxHandle_c& handle, VfxInstance_c* instance, std::uint32_t killGroups) {
  if (instance) {
    instance->SetKillGroups(killGroups);
    m_instances.InsertHead(instance);
    for (int i = 0; i < VfxInstance_c::kMaxLinkages; ++i) {
      VfxLinkage_c* linkage = instance->GetLinkage(i);
      // A linkage whose index is outside 0 to 4 is left out of the lists and is not ticked from
      // here, though the effect still owns it.
      if (linkage && linkage->GetListIndex() >= 0 && linkage->GetListIndex() < kLinkageLists)
        m_linkageLists[linkage->GetListIndex()].InsertHead(linkage);
    }
  }
  // Reached with a null instance too: nothing is linked, but the caller's handle is still
  // overwritten.
  const VfxHandle_c started(instance);
  handle = started;
  return handle;
}

void VisualEffects_c::KillAll(std::uint32_t mask) {
  for (VfxInstance_c* instance = m_instances.Last(); instance; instance = m_instances.Prev(instance)) {
    // One shared bit is enough: mask 6 kills effects of groups 2, 4 or 3, but not of group 1 or 0.
    // Kill leaves the effect in this list, so the walk can go on from it.
    if (instance->GetKillGroups() & mask) instance->Kill();
  }
}

void VisualEffects_c::ReleaseByIndex(std::int32_t index) {
  for (VfxInstance_c* instance = m_instances.Last(); instance; instance = m_instances.Prev(instance)) {
    if (instance->GetCreationIndex() == index) instance->Release();
  }
}

void VisualEffects_c::UpdateLinkages(int list, float dt) {
  if (list < 0 || list >= kLinkageLists) return;
  VfxList_c<VfxLinkage_c>& linkages = m_linkageLists[list];
  // New linkages enter at the front, so an effect started during a call is ticked in this same
  // walk, unless the linkage being called was already the front one.
  for (VfxLinkage_c* linkage = linkages.Last(); linkage;) {
    // The linkage being called may delete itself (its effect is killed).
    VfxLinkage_c* next = linkages.Prev(linkage);
    linkage->Call(dt);
    linkage = next;
  }
}

void VisualEffects_c::DeleteDeadInstances() {
  for (VfxInstance_c* instance = m_instances.Last(); instance;) {
    // Read before the delete, which destroys the links the walk needs.
    VfxInstance_c* next = m_instances.Prev(instance);
    if (instance->IsDead()) {
      instance->Unlink();
      delete instance;
    }
    instance = next;
  }
}

}  // namespace qvl
