#include "engine/graphics/SkinMesh.h"

#include <algorithm>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/io/BinaryReader.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

constexpr const char* kSkinnedShadowMaterialName = "Graphics/skinnedshadowMaterial";
constexpr std::uint32_t kFlagReceivesShadows = 0x10u;

}  // namespace

SkinMesh_c::~SkinMesh_c() { Unload(); }

void SkinMesh_c::Unload() {
  if (m_skeleton) m_skeleton->Release();
  m_skeleton = nullptr;
  Mesh_c::Unload();
  delete m_cpuSkinData;
  m_cpuSkinData = nullptr;
}

bool SkinMesh_c::LoadFromStream(const char* path, BinaryReader_c& reader,
                                const MaterialSet_t* materials) {
  const char* name = path ? path : "(stream)";
  const std::int64_t base = reader.Tell();
  MeshHeader_s header;
  if (!ReadHeader(header, reader, true, path)) return false;
  // The skin data runs from its offset to the names.
  const std::int64_t fileSize = reader.GetSize() - base;
  if (header.skinOffset > header.namesOffset || header.namesOffset > fileSize) {
    os::debugLogLine("mesh %s: the skin data lies beyond the file", name);
    return false;
  }
  // The skeleton is read first, so that a failing skin block leaves the
  // mesh as it was.
  Skeleton_c* skeleton = nullptr;
  const std::int64_t skinSize = header.namesOffset - header.skinOffset;
  if (skinSize > 0) {
    AnimationSystem_c* animation = AnimationSystem_c::GetInstance();
    skeleton = animation ? animation->CreateSkeleton(nullptr) : nullptr;
    if (!skeleton) {
      os::debugLogLine("mesh %s: no animation system to load its skeleton", name);
      return false;
    }
    std::vector<std::uint8_t> skin(static_cast<std::size_t>(skinSize));
    reader.Seek(base + header.skinOffset);
    const bool read = reader.ReadBytes(skin.data(), static_cast<std::int32_t>(skin.size()));
    reader.Seek(base);
    if (!read || !skeleton->LoadFromMemory(static_cast<int>(skin.size()), skin.data())) {
      os::debugLogLine("mesh %s: the skin data does not load", name);
      skeleton->Release();
      return false;
    }
  }
  if (!Mesh_c::LoadFromStream(path, reader, materials)) {
    if (skeleton) skeleton->Release();
    return false;
  }
  if (m_skeleton) m_skeleton->Release();
  m_skeleton = skeleton;
  delete m_cpuSkinData;
  m_cpuSkinData = nullptr;

  // Widened so that the model may turn about its vertical axis.
  const float m = std::max((m_boundsMax.x - m_boundsMin.x) / 2.0f,
                           (m_boundsMax.z - m_boundsMin.z) / 2.0f);
  m_boundsMin = {std::min(m_boundsMin.x, -m), m_boundsMin.y, std::min(m_boundsMin.z, -m)};
  m_boundsMax = {std::max(m_boundsMax.x, m), m_boundsMax.y, std::max(m_boundsMax.z, m)};

  Material_c* shadowMaterial = FindMaterialResource(kSkinnedShadowMaterialName);
  for (DrawItem_c& item : m_drawItems) {
    item.flags |= kFlagSkinned;
    item.boundsMin = m_boundsMin;
    item.boundsMax = m_boundsMax;
    if (!(item.flags & kFlagShadowCasters)) continue;
    if (shadowMaterial) shadowMaterial->AddRef();
    if (item.material) item.material->Release();
    item.material = shadowMaterial;
    if (!shadowMaterial) continue;
    const MaterialRenderState& state = shadowMaterial->GetRenderState();
    item.flags = state.receivesShadows ? item.flags | kFlagReceivesShadows
                                       : item.flags & ~kFlagReceivesShadows;
    if (state.receivesPointLights) item.flags |= DrawItem_c::kFlagPointLit;
  }
  if (shadowMaterial) shadowMaterial->Release();
  return true;
}

}  // namespace qvl
