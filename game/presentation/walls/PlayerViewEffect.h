// PlayerViewEffect_c: a unit's field of view on the floor, a translucent fan
// in the unit's colour cut off by the walls that block its sight, outlined
// along its straight edges. It follows the unit every frame (its present
// view, its second view, or an aim preview at a point), grows in from a
// narrow short wedge and, once released, shrinks and fades out and kills
// itself. What the walls hide is found by a visibility fan over the sides
// of the wall rectangles, made again only when the origin moves or the
// unit ducks or stands up (a ducked unit is blocked by low walls too).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "game/presentation/effects/TimedEffect.h"
#include "game/presentation/walls/VisibilityFan.h"
#include "game/presentation/walls/WallRecords.h"

namespace qvl {
class Material_c;
class ShaderConstant_c;
class ShaderConstants_c;
class VertexDeclaration_c;
}  // namespace qvl
class Player;

class PlayerViewEffect_c final : public TimedEffect_c {
 public:
  static constexpr std::int32_t kPresentView = 0;
  static constexpr std::int32_t kSecondView = 1;
  static constexpr std::int32_t kAimPreview = 2;
  static constexpr float kFadeStep = 0.075f;
  static constexpr float kLevelGrowth = 6.0f;

  // The cone as the unit gives it: view and fade distance, heading and
  // width (radians), the origin and the two side points on the floor.
  struct ConeRecord_s {
    float viewDistance = 0.0f;
    float fadeDistance = 1.0f;
    float heading = 0.0f;
    float viewWidth = 0.0f;
    qvl::Vector3_s origin{};
    qvl::Vector3_s side[2]{};
  };
  // The level's rectangle on the floor.
  struct Level_s {
    float x, y, width, height;
  };

  PlayerViewEffect_c(const Player& unit, std::int32_t mode);
  PlayerViewEffect_c(const Player& unit, std::int32_t mode, float x, float y, float headingDegrees);
  ~PlayerViewEffect_c() override;

  void SetPreview(float x, float y, float angleDegrees);
  // Takes the cone from the unit again and rebuilds.
  void Refresh();
  void Rebuild();
  void OnAttach(qvl::ShaderConstants_c* constants) override;
  void Update(float dt) override;
  // A released cone fades out in its updates.
  void OnRelease() override {}
  void OnKill() override;

  // The cone of a unit seen from (x, y), facing the heading (degrees, 0
  // along -y), as the unit shapes it.
  static ConeRecord_s ConeOf(const Player& unit, float x, float y, float headingDegrees);
  // The fan from the origin: the grown level's sides and every wall
  // rectangle's sides, low walls only for a ducked unit.
  static std::unique_ptr<VisibilityFan_c> BuildFan(const qvl::Point2_s& origin, const Level_s& level,
                                                   const std::vector<WallRenderRecord>& records, bool ducked);
  // The fill's alpha at the camera's distance: 0.25 close to 0.40 far.
  static float FillAlpha(float cameraDistance);

  float GetFade() const { return m_fade; }
  bool IsDucked() const { return m_ducked != 0; }
  const VisibilityFan_c* GetFan() const { return m_fan.get(); }
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }
  const ConeRecord_s& GetCone() const { return m_inUse; }

 private:
  Player* FindUnit() const;
  bool UnitDucks(const Player& unit) const;

  std::int32_t m_mode;
  float m_previewX = 0.0f;
  float m_previewY = 0.0f;
  float m_previewAngle = 0.0f;
  std::int32_t m_unitId = 0;
  float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  ConeRecord_s m_record;
  ConeRecord_s m_inUse;
  qvl::Vector3_s m_middle{1.0f, 0.0f, 0.0f};
  float m_middleHeading = 0.0f;
  std::uint8_t m_ducked = 0;
  std::unique_ptr<VisibilityFan_c> m_fan;
  qvl::GeneratedMesh_c m_mesh;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_fill = nullptr;
  qvl::Material_c* m_edge = nullptr;
  qvl::ShaderConstants_c* m_constants = nullptr;
  qvl::ShaderConstant_c* m_time = nullptr;
  qvl::ShaderConstant_c* m_position = nullptr;
  qvl::ShaderConstant_c* m_rangeSqr = nullptr;
  qvl::ShaderConstant_c* m_edgePosition = nullptr;
  qvl::ShaderConstant_c* m_edgeRangeSqr = nullptr;
  float m_fade = 0.0f;
  float m_frames = 0.0f;
};
