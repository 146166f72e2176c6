/*
 * Gives a unit its visible model: a skinned body, a weapon held at a bone, team tint, fading and
 * placement. Attach prepares the skeleton instance, Build loads three detail levels of body and
 * weapon and binds the skeleton, and UpdateModel then recolours and fades the model and records
 * which unit it shows. SyncToUnit looks that unit up and moves the model to it, carrying the
 * weapon node along. Being hidden by a caller, faded out or out of play are kept as separate flags
 * that ApplyVisibility combines.
 */
#include "game/presentation/models/CharacterSceneComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/SkinMesh.h"
#include "engine/graphics/Texture.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldLookups.h"
#include "game/match/PresentedMatch.h"
#include "game/presentation/models/UnitModelHooks.h"
#include "game/presentation/models/WeaponMeshCache.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/SceneObject.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The node the weapon hangs from, which follows the model's root.
constexpr std::uint32_t kAttachmentNodeHash = 0xf81b58fb;
constexpr const char* kWeaponBone = "Rifle_bone";
// How far a unit's fade runs on per model update.
constexpr float kFadeStep = 0.08f;
// Below this opacity the model is not drawn at all.
constexpr float kShownOpacity = 0.001f;
// The muzzle lies this far ahead of the attachment node.
constexpr float kMuzzleReach = 17.0f;
// Without a view, the tinted materials glow as before any visual style.
constexpr float kDefaultCharacterGlow = 2.0f;

// A null mesh means the unit carries nothing, which differs from a weapon type missing from the
// table: that one gets the default.
struct WeaponRow_s {
  const char* weaponType;
  const char* mesh;
};

// The weapon meshes by the unit type's weapon; any other weapon, or none,
// carries the assault rifle.
constexpr WeaponRow_s kWeapons[] = {
    {"rocket", "RocketLauncher"}, {"grenade", "GrenadeLauncher"}, {"Sniper", "Sniper"},
    {"ShotGun", "Shotgun"},       {"empty", nullptr},
};
constexpr const char* kDefaultWeapon = "AssaultRifle";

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
// Build recognises the technician by comparing this pointer, not the text, so BodyMeshPath must
// hand out this very constant.
constexpr const char* kTechnicianBody = "Meshes/Technician/Technician_LOD_00.qvlmesh";
constexpr const char* kSoldierBody = "Meshes/Revavar/Revavar_LOD_00.qvlmesh";
// The ending of level 0's path, which the other levels replace.
constexpr const char kLevelZeroEnding[] = "_LOD_00.qvlmesh";
constexpr const char* kLevelEndings[3] = {"_LOD_00.qvlmesh", "_LOD_01.qvlmesh", "_LOD_02.qvlmesh"};

// Other classes get the soldier's body, whatever the unit's name.
bool isCharacterClass(std::int32_t modelClass) {
  return modelClass == 0 || modelClass == 6 || modelClass == 7;
}

// The path of the level: level 0's path with its ending replaced.
std::string levelPath(const char* levelZero, int level) {
  std::string path(levelZero);
  const std::size_t ending = sizeof(kLevelZeroEnding) - 1;
  // Level 2 turns "VUD_LOD_00.qvlmesh" into "VUD_LOD_02.qvlmesh". Just the length is checked, so a
  // body path in the tables must end in the level 0 ending.
  if (path.size() >= ending) path.replace(path.size() - ending, ending, kLevelEndings[level]);
  return path;
}

Colour4 unitColourOf(const Player& unit) {
  const PresentedMatch* match = PresentedMatch::current();
  // Without a match the colour is opaque black, which makes the tinted materials stop glowing.
  return match != nullptr ? match->getUnitColour(unit) : Colour4{0.0f, 0.0f, 0.0f, 1.0f};
}

bool sameColour(const Colour4& a, const Colour4& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

float characterGlow() {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  return view != nullptr ? view->GetCharacterGlow() : kDefaultCharacterGlow;
}

// The technician uniform variant of the current mission, or 0.
std::int32_t missionTechnicianVariant() {
  const UnitModelHooks_s& hooks = unitModelHooks();
  return hooks.technicianVariant != nullptr ? hooks.technicianVariant() : 0;
}

// Alpha counts too: an emissive colour of (0, 0, 0, 1) gives 1 and so marks the material as tinted
// in Build.
float squaredLength(const float colour[4]) {
  return colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2] +
         colour[3] * colour[3];
}

}  // namespace

UnitModelHooks_s& unitModelHooks() {
  // One shared set of hooks, made on the first call. The reference lets callers fill it in; the
  // code here tests a hook for null before calling it.
  static UnitModelHooks_s hooks;
  return hooks;
}

CharacterSceneComponent_c* CharacterSceneComponent_c::Of(SceneObject_c* object) {
  if (object == nullptr) return nullptr;
  SceneComponent_c* component = object->GetSceneComponent();
  // Comparing type ids makes the static cast valid; a scene component of another type gives null.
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
  // The instance must exist before Build, which binds the body's skeleton to it and skips the
  // binding without one.
  if (m_skeleton != nullptr) m_skeleton->CreateInstance();
  if (qvl::RenderableComponent_c* renderable = GetRenderable()) {
    renderable->SetSkeleton(m_skeleton);
    renderable->SetLodSizes(kLodSizes[0], kLodSizes[1], kLodSizes[2]);
  }
}

void CharacterSceneComponent_c::OnDestroy() {
  ReleaseMeshes();
  // The list holds bare pointers to materials that belong to the renderable, so it is emptied, not
  // released.
  m_tinted.Clear();
  SceneComponent_c::OnDestroy();
}

void CharacterSceneComponent_c::ReleaseMeshes() {
  // Slots 0 to 2 hold the body's levels and 3 to 5 the weapon's.
  for (qvl::Mesh_c*& mesh : m_meshes) qvl::releaseAndClear(mesh);
}

const char* CharacterSceneComponent_c::BodyMeshPath(std::int32_t modelClass, const char* name) {
  if (!isCharacterClass(modelClass)) return kSoldierBody;
  if (name != nullptr) {
    // Names are matched without regard to case. A character class whose name is not in the table,
    // or is null, falls through to the technician.
    for (const BodyRow_s& row : kStoryBodies)
      if (qvl::stringCompareNoCase(name, row.name) == 0) return row.path;
  }
  return kTechnicianBody;
}

const char* CharacterSceneComponent_c::WeaponName(const char* weaponType) {
  // A null type gets the default rifle, while "empty" returns null from the table, so callers must
  // take a null result as "no weapon".
  if (weaponType == nullptr) return kDefaultWeapon;
  for (const WeaponRow_s& row : kWeapons)
    if (qvl::stringCompareNoCase(weaponType, row.weaponType) == 0) return row.mesh;
  return kDefaultWeapon;
}

const char* CharacterSceneComponent_c::TechnicianTexture(std::int32_t variant,
                                                          char (&buffer)[64]) {
  // Variant 3 gives "Meshes/Technician/TechnicianV3-DM.dds". Outside 2 to 6, including the 0 used
  // when no hook is set, the body keeps its own texture. The result points into the caller's
  // buffer and lives no longer than it.
  if (variant < 2 || variant > 6) return nullptr;
  std::snprintf(buffer, sizeof(buffer), "Meshes/Technician/TechnicianV%i-DM.dds",
                static_cast<int>(variant));
  return buffer;
}

void CharacterSceneComponent_c::Build(const Player& unit) {
  // A rebuild starts by letting go of the previous meshes, tint list and node, so that nothing
  // below mixes with the earlier unit's.
  ReleaseMeshes();
  m_tinted.Clear();
  m_attachment = nullptr;
  qvl::RenderableComponent_c* renderable = GetRenderable();
  const bool canLoad = qvl::ResourceSystem_c::GetInstance() != nullptr;
  const char* body = BodyMeshPath(unit.unitClass, unit.nameTag);
  // A technician of a mission with a uniform variant wears it.
  qvl::Texture_c* uniform = nullptr;
  char uniformPath[64];
  if (body == kTechnicianBody) {
    const char* path = TechnicianTexture(missionTechnicianVariant(), uniformPath);
    qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
    if (path != nullptr && resources != nullptr) uniform = resources->LoadTexture(path, false);
  }
  // The bodies are skinned: loaded as such, they bring their skeleton.
  for (int level = 0; level < 3; ++level) {
    qvl::Mesh_c* mesh =
        canLoad ? qvl::loadResource<qvl::SkinMesh_c>(levelPath(body, level).c_str()) : nullptr;
    // A level that failed to load leaves a null slot and adds no draw items; the other levels are
    // still tried.
    m_meshes[static_cast<std::size_t>(level)] = mesh;
    if (mesh == nullptr || renderable == nullptr) continue;
    renderable->AddDrawItems(mesh->GetDrawItems(), true, kLevelBits[level]);
  }
  if (renderable == nullptr) {
    // The texture reference taken above is given back on this early way out as well as after the
    // material loop.
    qvl::releaseAndClear(uniform);
    return;
  }

  // The tinted materials are the renderable's own copies whose emissive
  // colour is not zero (the shadow casters draw with the shared materials);
  // the textured others take the uniform variant.
  for (const qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (item.flags & qvl::Mesh_c::kFlagShadowCasters) continue;
    qvl::Material_c* material = item.material;
    // Several draw items can share a material; the search keeps it in the tint list once.
    if (material == nullptr || std::find(m_tinted.begin(), m_tinted.end(), material) != m_tinted.end())
      continue;
    if (squaredLength(material->GetRenderState().emissiveColour) > 0.0f) {
      m_tinted.PushBack(material);
    } else if (uniform != nullptr && material->GetTexture(0) != nullptr) {
      material->SetTexture(0, uniform);
    }
  }
  qvl::releaseAndClear(uniform);

  // The skeleton comes from level 0 alone, so without that mesh nothing is bound and no weapon
  // bone is looked up.
  auto* skinned = dynamic_cast<qvl::SkinMesh_c*>(m_meshes[0]);
  qvl::SkeletonInstance_c* instance = m_skeleton != nullptr ? m_skeleton->GetInstance() : nullptr;
  if (skinned != nullptr && skinned->GetSkeleton() != nullptr && instance != nullptr) {
    instance->BindSkeleton(skinned->GetSkeleton());
    // The renderable takes the bone palette the binding has just sized.
    renderable->SetSkeleton(m_skeleton);
    // This index belongs to the skeleton just bound; UpdateAttachment uses it to pick the bone's
    // matrix from the instance.
    m_weaponBone = skinned->GetSkeleton()->FindBone(kWeaponBone);
  }
  m_attachment = renderable->AddNodeTransform(qvl::HashedName_c::FromHash(kAttachmentNodeHash),
                                              qvl::getRootNodeName());
  // Comes last because the weapon's items name the attachment node made just above, and because
  // BuildWeapon uses the renderable without a null test of its own.
  BuildWeapon(unit);
}

void CharacterSceneComponent_c::BuildWeapon(const Player& unit) {
  const PlayerData* type = unit.getPlayerData();
  const char* weapon = WeaponName(type != nullptr ? type->weaponType : nullptr);
  // For an unarmed unit the weapon slots stay null, as ReleaseMeshes left them.
  if (weapon == nullptr || qvl::ResourceSystem_c::GetInstance() == nullptr) return;
  qvl::RenderableComponent_c* renderable = GetRenderable();
  for (int level = 0; level < 3; ++level) {
    char path[256];
    // Weapon files number their levels with one digit, as in "Sniper_LOD1.qvlmesh", unlike the
    // bodies' two.
    std::snprintf(path, sizeof(path), "Meshes/Weapons/%s_LOD%i.qvlmesh", weapon, level);
    qvl::Mesh_c* mesh = qvl::loadResource<qvl::Mesh_c>(path);
    addToWeaponMeshCache(mesh);
    m_meshes[static_cast<std::size_t>(3 + level)] = mesh;
    if (mesh == nullptr) continue;
    // The weapon's items hang from the attachment node.
    for (qvl::DrawItem_c item : mesh->GetDrawItems()) {
      // The loop variable is a copy, so the node name is set on the renderable's item and not on
      // the mesh's own, which other users of the mesh may share.
      item.nodeName = qvl::HashedName_c::FromHash(kAttachmentNodeHash);
      // The shift matches the bits used for the body only as long as kLevelBits holds successive
      // bits.
      renderable->AddDrawItem(item, true, kLevelBits[0] << level);
    }
  }
}

void CharacterSceneComponent_c::UpdateModel(Player& unit) {
  const Colour4 colour = unitColourOf(unit);
  // Read before the id is stored below. The first update with a unit therefore just tints the
  // model; leaving play and fading are handled from the next one.
  const bool hadUnit = m_unitId != -1;
  if (unit.getId() != m_unitId || !sameColour(colour, m_lastColour)) {
    m_unitId = unit.getId();
    m_lastColour = colour;
  }
  // Half the unit's colour is kept, and SpawnHighlightBox uses it too. A red of 0.8 is stored as
  // 0.4, and a glow of 2 brings the emissive red back to 0.8.
  m_halfColour = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, m_halfColour.a};
  const float glow = characterGlow();
  for (qvl::Material_c* material : m_tinted)
    material->SetEmissiveColour(m_halfColour.r * glow, m_halfColour.g * glow,
                                m_halfColour.b * glow, 1.0f);
  if (!hadUnit) return;

  // A killed unit's body stays where its blood is; one that left play (an
  // escape, a rescue, a hide) leaves no death mark and is hidden.
  if (unit.alive == 0 && unit.deathEffectId == -1) {
    // The return skips the fade, so a unit that has left play disappears at once.
    m_leftPlay = true;
    ApplyVisibility();
    return;
  }
  if (unit.getFade() < 1.0f) {
    // The step is per call, not per second: from 0 the fade reaches 1 on the 13th update, the last
    // step from 0.96 being cut at 1.
    const float fade = std::min(unit.getFade() + kFadeStep, 1.0f);
    unit.setFade(fade);
    // The same fade runs both ways: inside the grid a fade of 0.24 means opacity 0.24, outside it
    // means 0.76, ending at 0. Once the fade is 1 the opacity is no longer touched here.
    SetOpacity(unit.isInsideGridBounds() ? fade : 1.0f - fade);
  }
}

void CharacterSceneComponent_c::SetOpacity(float opacity) {
  if (opacity == m_opacity) return;
  qvl::RenderableComponent_c* renderable = GetRenderable();
  // The flag changes only when the opacity crosses the threshold, so the old value must still be
  // in m_opacity here; it is overwritten after both tests.
  if (opacity < kShownOpacity && m_opacity >= kShownOpacity) m_transparentHidden = true;
  if (opacity >= kShownOpacity && m_opacity < kShownOpacity) m_transparentHidden = false;
  m_opacity = opacity;
  if (renderable == nullptr) return;
  ApplyVisibility();
  for (qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    if (!(item.flags & qvl::Mesh_c::kFlagShadowCasters)) continue;
    // Shadows are all or nothing: the casters are enabled at full opacity and switched off for the
    // rest of the fade.
    item.flags = opacity >= 1.0f ? item.flags | qvl::DrawItem_c::kFlagEnabled
                                 : item.flags & ~qvl::DrawItem_c::kFlagEnabled;
  }
  renderable->RequestRefresh();
  for (const qvl::DrawItem_c& item : renderable->GetDrawItems()) {
    // Shadow casters are left out because they draw with shared materials, and a changed opacity
    // there would reach other models.
    if (item.material == nullptr || (item.flags & qvl::Mesh_c::kFlagShadowCasters)) continue;
    const float* diffuse = item.material->GetRenderState().diffuseColour;
    // Red, green and blue are passed back as they were; only alpha carries the fade.
    item.material->SetDiffuseColour(diffuse[0], diffuse[1], diffuse[2], opacity);
  }
}

void CharacterSceneComponent_c::SyncToUnit() {
  const auto* unit = static_cast<const Player*>(findUnitInCurrentWorld(m_unitId));
  // The id is set by UpdateModel, so until that has run for a unit in the current world the model
  // stays where it is.
  if (unit == nullptr) return;
  const Vec2 position = unit->getPosition();
  const RectF& box = unit->getBox();
  // Place wants a corner, hence the half box taken off, and it wants radians, hence the conversion
  // from degrees.
  Place({position.x - box.width / 2.0f, position.y - box.height / 2.0f},
        unit->getHeading() * kPi / 180.0f);
}

void CharacterSceneComponent_c::Place(Vec2 p, float heading) {
  qvl::TransformComponent_c* transform = GetTransform();
  if (transform == nullptr) return;
  // Adds back half of a 10 by 10 box: a unit at (100, 60) with such a box arrives as (95, 55) and
  // stands at x 100, z 60. The ground's second coordinate becomes the world's z.
  transform->SetPosition({p.x + 5.0f, 0.0f, p.y + 5.0f});
  // The body faces +z; a unit of heading h faces (sin h, -cos h) on the
  // ground, which a turn by pi - h about the vertical brings +z to.
  const float half = (kPi - heading) / 2.0f;
  // A quaternion about the vertical, made from half the turn. Heading 0 gives (0, 1, 0, 0), a half
  // turn that brings +z to -z; a heading of 90 degrees makes a quarter turn and brings +z to +x.
  transform->SetRotation({0.0f, std::sin(half), 0.0f, std::cos(half)});
  // Must follow the two setters, since the weapon's frame is worked out from the model's world
  // matrix.
  UpdateAttachment();
}

void CharacterSceneComponent_c::UpdateAttachment() {
  if (m_attachment == nullptr || findUnitInCurrentWorld(m_unitId) == nullptr) return;
  qvl::SkeletonInstance_c* instance = m_skeleton != nullptr ? m_skeleton->GetInstance() : nullptr;
  qvl::TransformComponent_c* transform = GetTransform();
  // A negative index means there is no weapon bone. In this case, as in the others that return
  // here, the node keeps the matrix it last had.
  if (instance == nullptr || transform == nullptr || m_weaponBone < 0 ||
      m_weaponBone >= instance->GetModelMatrices().Count())
    return;
  // The bone's frame in the world: its axes turned by the model, its origin
  // placed by it.
  const qvl::Matrix44_s& bone = instance->GetModelMatrices()[m_weaponBone];
  const qvl::Matrix44_s& world = transform->GetWorldMatrix();
  // Vectors are rows and multiply from the left. An axis is a direction, so the world matrix's
  // translation row is left out; the origin below adds it.
  const auto axis = [&](int row) {
    qvl::Vector3_s out;
    out.x = bone.m[row][0] * world.m[0][0] + bone.m[row][1] * world.m[1][0] + bone.m[row][2] * world.m[2][0];
    out.y = bone.m[row][0] * world.m[0][1] + bone.m[row][1] * world.m[1][1] + bone.m[row][2] * world.m[2][1];
    out.z = bone.m[row][0] * world.m[0][2] + bone.m[row][1] * world.m[1][2] + bone.m[row][2] * world.m[2][2];
    return out;
  };
  const qvl::Vector3_s x = axis(0), y = axis(1), z = axis(2);
  const qvl::Vector3_s origin = instance->TransformPoint(m_weaponBone, {0.0f, 0.0f, 0.0f});
  const qvl::Vector3_s q{
      origin.x * world.m[0][0] + origin.y * world.m[1][0] + origin.z * world.m[2][0] + world.m[3][0],
      origin.x * world.m[0][1] + origin.y * world.m[1][1] + origin.z * world.m[2][1] + world.m[3][1],
      origin.x * world.m[0][2] + origin.y * world.m[1][2] + origin.z * world.m[2][2] + world.m[3][2]};
  // The weapon's x runs along the bone's z, its y along the bone's y and its
  // z back along the bone's x, the barrel's way.
  qvl::Matrix44_s attachment{};
  // With the first two axes swapped, negating the third keeps the frame a rotation: z cross y is
  // -x. Without the minus sign the weapon would be mirrored.
  const qvl::Vector3_s rows[3] = {z, y, {-x.x, -x.y, -x.z}};
  for (int row = 0; row < 3; ++row) {
    attachment.m[row][0] = rows[row].x;
    attachment.m[row][1] = rows[row].y;
    attachment.m[row][2] = rows[row].z;
  }
  // Row 3 holds the position. The rest of the last column stays zero from the initialisation.
  attachment.m[3][0] = q.x;
  attachment.m[3][1] = q.y;
  attachment.m[3][2] = q.z;
  attachment.m[3][3] = 1.0f;
  m_attachment->SetWorldMatrix(attachment);
}

bool CharacterSceneComponent_c::GetMuzzlePoint(qvl::Vector3_s& out) const {
  const WorldObject* unit = findUnitInCurrentWorld(m_unitId);
  if (unit == nullptr) return false;
  // A hidden model is not trusted for the muzzle, and neither is one without a weapon node; both
  // use the unit's position and heading instead.
  if (IsVisible() && m_attachment != nullptr) {
    const qvl::Matrix44_s& m = m_attachment->GetWorldMatrix();
    // Row 2 of the node points backwards along the barrel, so it is subtracted: a node at (100,
    // 40, 50) with row 2 at (0, 0, 1) puts the muzzle at (100, 40, 33).
    out = {m.m[3][0] - kMuzzleReach * m.m[2][0], m.m[3][1] - kMuzzleReach * m.m[2][1],
           m.m[3][2] - kMuzzleReach * m.m[2][2]};
    return true;
  }
  const Vec2 p = unit->getPosition();
  const Vec2 d = headingToVector(unit->getHeading());
  // The stand-by point lies the same 17 units ahead along the unit's heading, at a fixed height of
  // 37.
  out = {p.x + kMuzzleReach * d.x, 37.0f, p.y + kMuzzleReach * d.y};
  return true;
}

void CharacterSceneComponent_c::SpawnHighlightBox(int reverse) {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  const WorldObject* unit = findUnitInCurrentWorld(m_unitId);
  if (renderable == nullptr || unit == nullptr) return;
  // Three times the stored half colour is one and a half times the unit's own, capped at 1: a unit
  // red of 0.5 gives 0.75, one of 0.8 gives 1.
  const float colour[4] = {std::min(m_halfColour.r * 3.0f, 1.0f),
                           std::min(m_halfColour.g * 3.0f, 1.0f),
                           std::min(m_halfColour.b * 3.0f, 1.0f), 1.0f};
  // The bounds are brought up to date first, since the box's size is taken from them.
  renderable->UpdateLocalBounds();
  const qvl::Aabb_c& bounds = renderable->GetLocalBounds();
  const float w = (bounds.m_max.x - bounds.m_min.x) / 2.0f;
  const float d = (bounds.m_max.z - bounds.m_min.z) / 2.0f;
  // Both half sizes lose three quarters of the larger one, held at 0. Half sizes of 20 and 12 lose
  // 15 and leave 5 and 0, so a side that is much shorter shrinks to the centre line.
  const float shrink = 0.75f * std::max(w, d);
  const float halfX = std::max(0.0f, w - shrink), halfZ = std::max(0.0f, d - shrink);
  const Vec2 at = unit->getPosition();
  if (unitModelHooks().spawnHighlightBox != nullptr)
    unitModelHooks().spawnHighlightBox({at.x - halfX, 0.0f, at.y - halfZ},
                                       {at.x + halfX, 0.0f, at.y + halfZ}, colour, reverse != 0);
}

void CharacterSceneComponent_c::SetVisible(bool visible) {
  // Records just the caller's wish; a model that has faded out or left play stays hidden even when
  // shown here.
  m_hidden = !visible;
  ApplyVisibility();
}

void CharacterSceneComponent_c::ApplyVisibility() {
  qvl::RenderableComponent_c* renderable = GetRenderable();
  if (renderable == nullptr) return;
  const bool visible = !m_hidden && !m_transparentHidden && !m_leftPlay;
  const std::uint32_t flags = renderable->GetItemFlags();
  // Changes the enabled bit alone and keeps the renderable's other flags.
  renderable->SetItemFlags(visible ? flags | qvl::DrawItem_c::kFlagEnabled
                                   : flags & ~qvl::DrawItem_c::kFlagEnabled);
}

bool CharacterSceneComponent_c::IsVisible() const {
  const qvl::RenderableComponent_c* renderable = GetRenderable();
  // Reads the renderable's bit, not the three flags, so a component without a renderable counts as
  // not visible.
  return renderable != nullptr && (renderable->GetItemFlags() & qvl::DrawItem_c::kFlagEnabled) != 0;
}
