// CharacterSceneComponent_c: the scene component of a unit's model. It
// loads the unit's body and weapon at three levels of detail, binds the body
// to the model's skeleton, hangs the weapon from the node that follows the
// skeleton's weapon bone, places the model at its unit every frame, tints
// the body's team-coloured materials with the unit's colour, fades the model
// in (or, outside the level's grid, out) as the unit's visibility changes,
// and tells the effects where the weapon's muzzle is.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "game/encounter/PlaneTypes.h"
#include "game/presentation/scene/SceneComponent.h"

namespace qvl {
class Material_c;
class Mesh_c;
class SkeletonComponent_c;
class TransformComponent_c;
}  // namespace qvl
class Player;
class SceneObject_c;

class CharacterSceneComponent_c : public SceneComponent_c {
 public:
  using Pool_t = qvl::TComponentPool_c<CharacterSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  // Mesh slots: the body's three levels, then the weapon's.
  static constexpr int kMeshSlots = 6;
  // The level-of-detail bits of a draw item of each level.
  static constexpr std::uint32_t kLevelBits[3] = {0x10000000u, 0x20000000u, 0x40000000u};
  // The projected sizes from which the levels 0, 1 and 2 draw.
  static constexpr float kLodSizes[3] = {200.0f, 100.0f, 0.0f};

  CharacterSceneComponent_c() = default;
  ~CharacterSceneComponent_c() override = default;

  // The model of a scene object, or null when it carries another component.
  static CharacterSceneComponent_c* Of(SceneObject_c* object);

  // The scene component's lookups, then the skeleton: a new instance bound
  // to the renderable, whose levels of detail switch at 200, 100 and 0.
  void Attach() override;
  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }
  // Gives back every mesh.
  void OnDestroy() override;

  // Loads the unit's body, adds its draw items by level, binds the skeleton
  // to the finest level's and finds the weapon bone; a technician of a
  // mission with a uniform variant wears it; then the unit type's weapon,
  // whose items follow the attachment node.
  void Build(const Player& unit);
  // Follows the unit's colour: the tinted materials glow with half of it.
  // From the second update on, a unit that left play without being killed
  // is hidden; otherwise the unit's fade runs on by 0.08 an update towards
  // 1, and the model's opacity follows it (inside the grid) or its
  // complement (outside). The fade is view state of the unit.
  void UpdateModel(Player& unit);
  // Every material's diffuse alpha; below 0.001 the model is hidden, and
  // below 1 its shadow casters are off.
  void SetOpacity(float opacity);
  float GetOpacity() const { return m_opacity; }
  // Places the model at the unit it shows; nothing when the match's world
  // has no such unit.
  void SyncToUnit();
  // The model stands at (p.x + 5, 0, p.y + 5), facing the heading (radians);
  // the weapon follows.
  void Place(Vec2 p, float heading);
  // Moves the attachment node onto the weapon bone of the model's current
  // pose; nothing without the unit or the bone.
  void UpdateAttachment();
  // Where the weapon's muzzle is: 17 units ahead of the attachment node
  // while the model shows; otherwise 17 units ahead of the unit along its
  // heading, at height 37. False when the match's world has no such unit.
  bool GetMuzzlePoint(qvl::Vector3_s& out) const;
  // The column of light of a unit leaving play, around the model's box
  // shrunk by three quarters of its larger half side, in the unit's colour
  // made brighter; reverse runs it backwards. Nothing without a renderable
  // or the unit; the effect lives on its own.
  void SpawnHighlightBox(int reverse);
  // Shows or hides the model (the presentation pass's hidden state); it
  // shows only while neither this, its opacity nor its unit's leaving play
  // hides it.
  void SetVisible(bool visible);
  bool IsVisible() const;

  // The body's mesh path of level 0 for the unit's model class and name.
  static const char* BodyMeshPath(std::int32_t modelClass, const char* name);
  // The weapon's mesh name for the unit type's weapon, null for "empty".
  static const char* WeaponName(const char* weaponType);
  // The technician's uniform of the mission's variant number: the texture's
  // path for 2 to 6, else null.
  static const char* TechnicianTexture(std::int32_t variant, char (&buffer)[64]);

  std::int32_t GetUnitId() const { return m_unitId; }
  qvl::Mesh_c* GetMesh(int slot) const { return m_meshes[static_cast<std::size_t>(slot)]; }
  int GetWeaponBone() const { return m_weaponBone; }
  const Colour4& GetHalfColour() const { return m_halfColour; }
  const qvl::Vector_c<qvl::Material_c*>& GetTintedMaterials() const { return m_tinted; }
  qvl::TransformComponent_c* GetAttachment() const { return m_attachment; }

 private:
  void ReleaseMeshes();
  void ApplyVisibility();
  void BuildWeapon(const Player& unit);

  qvl::SkeletonComponent_c* m_skeleton = nullptr;
  qvl::TransformComponent_c* m_attachment = nullptr;
  std::int32_t m_unitId = -1;
  int m_weaponBone = -1;
  Colour4 m_halfColour{0.0f, 0.0f, 0.0f, 1.0f};
  Colour4 m_lastColour{0.0f, 0.0f, 0.0f, 1.0f};
  float m_opacity = 0.0f;
  bool m_hidden = false;
  bool m_transparentHidden = false;
  bool m_leftPlay = false;
  std::array<qvl::Mesh_c*, kMeshSlots> m_meshes{};
  qvl::Vector_c<qvl::Material_c*> m_tinted;
};
