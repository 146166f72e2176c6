// ZoneBeaconEffect_c: what stands in a tripwire, target box or event zone
// instead of its flat rectangle: a box in the zone, an upturned glowing cone
// above it with two glow strips along its outline, and a camera-facing sign
// whose icon says what the zone is. A tripwire has two small boxes, one at
// each end of its wire, the second joined to the first by a glowing line.
// When the zone starts or stops being shown, two spawn rings flash on the
// ground under the beacon. The zone display makes the beacons and keeps
// their handles; a beacon goes at its first update after it was released or
// its zone stopped being alive.
#pragma once

#include <cstdint>

#include "engine/components/TransformComponent.h"
#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"
#include "game/encounter/PlaneTypes.h"

namespace qvl {
class Material_c;
class Mesh_c;
class VertexDeclaration_c;
}  // namespace qvl
class Trigger;
class WorldSpaceUIComponent_c;

class ZoneBeaconEffect_c final : public qvl::VfxInstance_c {
 public:
  // The colour of the strips, the cone, the tripwire line and the rings.
  static constexpr float kColour[3] = {0.25f, 0.875f, 0.8125f};
  static constexpr float kSmallestScale = 0.4f;
  static constexpr float kLargestScale = 1.6f;
  static constexpr float kTripwireScale = 0.3f;

  // A beacon of the zone; end 1 is the second beacon of a tripwire.
  ZoneBeaconEffect_c(Trigger* trigger, std::uint8_t end);
  ~ZoneBeaconEffect_c() override;

  // After spawning: the icon component and the box's scale to the zone (not
  // for tripwires), then the first build.
  void SetUp();
  void Rebuild();
  void Update(float dt) override;
  // A released beacon goes at its next update: releasing it from another
  // effect's update never ends an effect other than the one updated.
  void OnRelease() override {}
  void OnKill() override {}

  // The point above the box where the sign stands, in world space.
  qvl::Vector3_s BeaconPoint() const;
  // The glow strips, the cone and the sign, facing the camera of the frame.
  void DrawExtras();

  Trigger* GetTrigger() const { return m_trigger; }
  std::uint8_t GetEnd() const { return m_end; }
  // The zone is too large for the box: it is drawn flat as well.
  bool IsTooLarge() const { return m_tooLarge != 0; }
  float GetScaleX() const { return m_scaleX; }
  float GetScaleZ() const { return m_scaleZ; }
  float GetSignSize() const { return m_signSize; }
  const qvl::TransformComponent_c& GetBoxTransform() const { return m_boxTransform; }
  const qvl::GeneratedMesh_c& GetExtras() const { return m_extras; }
  // The sign's atlas cell for the zone in the current match.
  std::int32_t SignCell() const;

 private:
  qvl::Vector3_s BoxPoint(float up) const;
  void DrawTripwireLine(const qvl::Vector3_s& from, const qvl::Vector3_s& to);
  void SpawnRings() const;

  qvl::Mesh_c* m_box = nullptr;
  qvl::Vector3_s m_boxMin{};
  qvl::Vector3_s m_boxMax{};
  qvl::GeneratedMesh_c m_extras;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_glowLine = nullptr;
  qvl::Material_c* m_cone = nullptr;
  qvl::Material_c* m_sign = nullptr;
  qvl::TransformComponent_c m_boxTransform;
  Trigger* m_trigger;
  std::uint8_t m_end;
  WorldSpaceUIComponent_c* m_icon = nullptr;
  float m_scaleX = 1.0f;
  float m_scaleZ = 1.0f;
  RectF m_rect{};
  std::uint8_t m_lastShown = 0;
  std::uint8_t m_tooLarge = 0;
  float m_signSize = 16.0f;
};
