// PlayerGlowSceneComponent_c: the scene component of a unit's glow ring and
// class icon (or another shown object's icon: a data cell, a spectre's
// ghost), drawn into a generated mesh of its own. In the top-down camera the
// ring fades in as the camera zooms out and the icon grows with the zoom; a
// world-space icon component on the same object spreads the icons out on
// screen so that they do not overlap.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/string/String.h"
#include "game/presentation/scene/SceneComponent.h"

namespace qvl {
class GeneratedMesh_c;
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class WorldSpaceUIComponent_c;

// The icon material of an icon kind, or null for a kind without one.
const char* glowIconMaterialName(int kind);
// Where the glow ring's alpha and the icon's zoom scale come from: the zoom
// limits and the top-down controller's zoom. The ring's alpha: 0 up to 40 %
// of the zoom range, rising to 1 at the widest; the icon's scale: 0.5 at the
// closest, 1.45 at the widest. With equal limits the range is empty: no
// ring, and the scale is 1.
float glowRingAlpha(float zoom, float closest, float widest);
float glowIconScale(float zoom, float closest, float widest);

class PlayerGlowSceneComponent_c : public SceneComponent_c {
 public:
  using Pool_t = qvl::TComponentPool_c<PlayerGlowSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  static constexpr std::uint32_t kSortRing = 0x7FFF;
  static constexpr std::uint32_t kSortIcon = 0x8007;

  PlayerGlowSceneComponent_c() = default;
  ~PlayerGlowSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }
  // Gives back the mesh and the vertex declaration.
  void OnDestroy() override;

  // The factory's set-up: where the glow sits, its colours, icon kind,
  // size, icon offset and the unit's name.
  void Init(const qvl::Vector3_s& position, const float colourA[4], const float colourB[4],
            int kind, float size, const qvl::Vector3_s& offset, const char* name);
  void Update(float dt) override;
  virtual void Render();

  // The two colours (RGBA) the view's glow update hands over each frame,
  // with whether the icon shows now (the top-down camera, no icon
  // suppression, no intro camera running).
  void SetColours(const float colourA[4], const float colourB[4]);
  void SetKind(int kind);
  void SetLayoutGroup(std::int32_t group) { m_layoutGroup = group; }

  int GetKind() const { return m_kind; }
  const float* GetColourA() const { return m_colourA; }
  const float* GetColourB() const { return m_colourB; }
  bool IsIconVisible() const { return m_iconVisible != 0; }
  float GetSpareSize() const { return m_spareSize; }
  const qvl::String_c& GetName() const { return m_name; }
  qvl::GeneratedMesh_c* GetMesh() const { return m_mesh; }
  const qvl::Material_c* GetIconMaterial() const { return m_iconMaterial; }

 private:
  int m_kind = 0;
  std::int32_t m_layoutGroup = -1;
  qvl::GeneratedMesh_c* m_mesh = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_glowMaterial = nullptr;
  float m_colourA[4] = {0, 0, 0, 0};
  float m_colourB[4] = {0, 0, 0, 0};
  float m_size = 0.0f;
  std::uint8_t m_iconVisible = 1;
  float m_spareSize = 0.1f;
  WorldSpaceUIComponent_c* m_icon = nullptr;
  qvl::Material_c* m_iconMaterial = nullptr;
  qvl::Vector3_s m_offset;
  qvl::String_c m_name;
};
