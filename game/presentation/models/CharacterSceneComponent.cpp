#include "game/presentation/models/CharacterSceneComponent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/animation/SkeletonInstance.h"
#include "engine/components/Object.h"
#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/string/HashedName.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/SkinMesh.h"
#include "game/encounter/WorldLookups.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The node the weapon hangs from, which follows the model's root.
constexpr std::uint32_t kAttachmentNodeHash = 0xf81b58fb;
constexpr const char* kWeaponBone = "Rifle_bone";
// How far a unit's fade runs on per model update.
constexpr float kFadeStep = 0.08f;
// Below this opacity the model is not drawn at all.
constexpr float kShownOpacity = 0.001f;

struct BodyRow_s {
  const char* name;
  const char* path;
};

// The story characters' bodies, by the unit's name.
constexpr BodyRow_s kStoryBodies[] = {
    {"Reroduz", "Meshes/Story Characters/Reroduz/Reroduz_LOD_00.qvlmesh"},
    {"Zerizur", "Meshes/Story Characters/Zerizur/Zerizur_LOD_00.qvlmesh"},
    {"Voriv", "Meshes/Story Characters/Zerizur/Zerizur_LOD_00.qvlmesh"},
    {"Riziv", "Meshes/Story Characters/Riziv/Riziv_LOD_00.qvlmesh"},
    {"VUD", "Meshes/Story Characters/VUD/VUD_LOD_00.qvlmesh"},
    {"Dared", "Meshes/Story Characters/Dared/Dared_LOD_00.qvlmesh"},
};
constexpr const char* kTechnicianBody = "Meshes/Technician/Technician_LOD_00.qvlmesh";
constexpr const char* kSoldierBody = "Meshes/Revavar/Revavar_LOD_00.qvlmesh";
// The ending of level 0's path, which the other levels replace.
constexpr const char kLevelZeroEnding[] = "_LOD_00.qvlmesh";
constexpr const char* kLevelEndings[3] = {"_LOD_00.qvlmesh", "_LOD_01.qvlmesh", "_LOD_02.qvlmesh"};

bool isCharacterClass(std::int32_t modelClass) {
  return modelClass == 0 || modelClass == 6 || modelClass == 7;
}

// The path of the level: level 0's path with its ending replaced.
std::string levelPath(const char* levelZero, int level) {
  std::string path(levelZero);
  const std::size_t ending = sizeof(kLevelZeroEnding) - 1;
  if (path.size() >= ending) path.replace(path.size() - ending, ending, kLevelEndings[level]);
  return path;
}

Colour4 unitColourOf(const Player& unit) {
  const PresentedMatch* match = PresentedMatch::current();
  return match != nullptr ? match->getUnitColour(unit) : Colour4{0.0f, 0.0f, 0.0f, 1.0f};
}

bool sameColour(const Colour4& a, const Colour4& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

float squaredLength(const float colour[4]) {
  return colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2] +
         colour[3] * colour[3];
}

}  // namespace

CharacterSceneComponent_c* CharacterSceneComponent_c::Of(SceneObject_c* object) {
  if (object == nullptr) return nullptr;
  SceneComponent_c* component = object->GetSceneComponent();
  return component != nullptr && component->GetTypeId() == Pool().GetTypeId()
             ? static_cast<CharacterSceneComponent_c*>(component)
             : nullptr;
}

void CharacterSceneComponent_c::Attach() {
  SceneComponent_c::Attach();
  qvl::Object_c* owner = GetOwner();
  if (owner == nullptr) return;
  m_skeleton = static_cast<qvl::SkeletonComponent_c*>(
      owner->FindComponent(qvl::SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
  if (m_skeleton != nullptr) m_skeleton->CreateInstance();
  if (qvl::RenderableComponent_c* renderable = GetRenderable()) {
    renderable->SetSkeleton(m_skeleton);
    renderable->SetLodSizes(kLodSizes[0], kLodSizes[1], kLodSizes[2]);
  }
}

void CharacterSceneComponent_c::OnDestroy() {
  ReleaseMeshes();
  m_tinted.Clear();
  SceneComponent_c::OnDestroy();
}

void CharacterSceneComponent_c::ReleaseMeshes() {
  for (qvl::Mesh_c*& mesh : m_meshes) qvl::releaseAndClear(mesh);
}

const char* CharacterSceneComponent_c::BodyMeshPath(std::int32_t modelClass, const char* name) {
  if (!isCharacterClass(modelClass)) return kSoldierBody;
  if (name != nullptr) {
    for (const BodyRow_s& row : kStoryBodies)
      if (qvl::stringCompareNoCase(name, row.name) == 0) return row.path;
  }
  return kTechnicianBody;
}

void CharacterSceneComponent_c::Build(const Player& unit) {
  ReleaseMeshes();
  m_tinted.Clear();
  qvl::RenderableComponent_c* renderable = GetRenderable();
  const bool canLoad = qvl::ResourceSystem_c::GetInstance() != nullptr;
  const char* body = BodyMeshPath(unit.unitClass, unit.nameTag);
  // The bodies are skinned: loaded as such, they bring their skeleton.
  for (int level = 0; level < 3; ++level) {
    qvl::Mesh_c* mesh =
        canLoad ? qvl::loadResource<qvl::SkinMesh_c>(levelPath(body, level).c_str()) : nullptr;
    m_meshes[static_cast<std::size_t>(level)] = mesh;
    if (mesh == nullptr || renderable == nullptr) continue;
    renderable->AddDrawItems(mesh->GetDrawItems(), true, kLevelBits[level]);
  }
  if (renderable == nullptr) return;

  // The tinted materials are the renderable's own copies whose emissive
  // colour is not zero (the shadow casters draw with the shared materials).
  for (const qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (item.flags & qvl::Mesh_c::kFlagShadowCasters) continue;
    qvl::Material_c* material = item.material;
    if (material == nullptr || std::find(m_tinted.begin(), m_tinted.end(), material) != m_tinted.end())
      continue;
    if (squaredLength(material->GetRenderState().emissiveColour) > 0.0f) m_tinted.PushBack(material);
  }

  auto* skinned = dynamic_cast<qvl::SkinMesh_c*>(m_meshes[0]);
  qvl::SkeletonInstance_c* instance = m_skeleton != nullptr ? m_skeleton->GetInstance() : nullptr;
  if (skinned != nullptr && skinned->GetSkeleton() != nullptr && instance != nullptr) {
    instance->BindSkeleton(skinned->GetSkeleton());
    // The renderable takes the bone palette the binding has just sized.
    renderable->SetSkeleton(m_skeleton);
    m_weaponBone = skinned->GetSkeleton()->FindBone(kWeaponBone);
  }
  renderable->AddNodeTransform(qvl::HashedName_c::FromHash(kAttachmentNodeHash),
                               qvl::getRootNodeName());
}

void CharacterSceneComponent_c::UpdateModel(Player& unit) {
  const Colour4 colour = unitColourOf(unit);
  const bool hadUnit = m_unitId != -1;
  if (unit.getId() != m_unitId || !sameColour(colour, m_lastColour)) {
    m_unitId = unit.getId();
    m_lastColour = colour;
  }
  m_halfColour = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, m_halfColour.a};
  const float glow = s_characterGlow;
  for (qvl::Material_c* material : m_tinted)
    material->SetEmissiveColour(m_halfColour.r * glow, m_halfColour.g * glow,
                                m_halfColour.b * glow, 1.0f);
  if (!hadUnit) return;

  // A killed unit's body stays where its blood is; one that left play (an
  // escape, a rescue, a hide) leaves no death mark and is hidden.
  if (unit.alive == 0 && unit.deathEffectId == -1) {
    m_leftPlay = true;
    ApplyVisibility();
    return;
  }
  if (unit.getFade() < 1.0f) {
    const float fade = std::min(unit.getFade() + kFadeStep, 1.0f);
    unit.setFade(fade);
    SetOpacity(unit.isInsideGridBounds() ? fade : 1.0f - fade);
  }
}

void CharacterSceneComponent_c::SetOpacity(float opacity) {
  if (opacity == m_opacity) return;
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (opacity < kShownOpacity && m_opacity >= kShownOpacity) m_transparentHidden = true;
  if (opacity >= kShownOpacity && m_opacity < kShownOpacity) m_transparentHidden = false;
  m_opacity = opacity;
  if (renderable == nullptr) return;
  ApplyVisibility();
  for (qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (!(item.flags & qvl::Mesh_c::kFlagShadowCasters)) continue;
    item.flags = opacity >= 1.0f ? item.flags | qvl::DrawItem_c::kFlagEnabled
                                 : item.flags & ~qvl::DrawItem_c::kFlagEnabled;
  }
  renderable->RequestRefresh();
  for (const qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (item.material == nullptr || (item.flags & qvl::Mesh_c::kFlagShadowCasters)) continue;
    const float* diffuse = item.material->GetRenderState().diffuseColour;
    item.material->SetDiffuseColour(diffuse[0], diffuse[1], diffuse[2], opacity);
  }
}

void CharacterSceneComponent_c::SyncToUnit() {
  const auto* unit = static_cast<const Player*>(findUnitInCurrentWorld(m_unitId));
  if (unit == nullptr) return;
  const Vec2 position = unit->getPosition();
  const RectF& box = unit->getBox();
  Place({position.x - box.width / 2.0f, position.y - box.height / 2.0f},
        unit->getHeading() * kPi / 180.0f);
}

void CharacterSceneComponent_c::Place(Vec2 p, float heading) {
  qvl::TransformComponent_c* transform = GetTransform();
  if (transform == nullptr) return;
  transform->SetPosition({p.x + 5.0f, 0.0f, p.y + 5.0f});
  // The body faces +z; a unit of heading h faces (sin h, -cos h) on the
  // ground, which a turn by pi - h about the vertical brings +z to.
  const float half = (kPi - heading) / 2.0f;
  transform->SetRotation({0.0f, std::sin(half), 0.0f, std::cos(half)});
}

void CharacterSceneComponent_c::SetVisible(bool visible) {
  m_hidden = !visible;
  ApplyVisibility();
}

void CharacterSceneComponent_c::ApplyVisibility() {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (renderable == nullptr) return;
  const bool visible = !m_hidden && !m_transparentHidden && !m_leftPlay;
  const std::uint32_t flags = renderable->GetItemFlags();
  renderable->SetItemFlags(visible ? flags | qvl::DrawItem_c::kFlagEnabled
                                   : flags & ~qvl::DrawItem_c::kFlagEnabled);
}

bool CharacterSceneComponent_c::IsVisible() const {
  const qvl::RenderableComponent_c* renderable = GetRenderable();
  return renderable != nullptr && (renderable->GetItemFlags() & qvl::DrawItem_c::kFlagEnabled) != 0;
}
