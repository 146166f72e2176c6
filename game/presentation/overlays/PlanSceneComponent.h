// PlanSceneComponent_c: the scene component that draws one unit's plan (its
// line, the previews that follow the mouse, its order markers and waypoint
// sprites) into four generated meshes of its own. Each frame it works out how
// prominently the plan shows, refreshes its points and flags from the plan,
// and rebuilds the line only when something changed. After a device reset the
// line is rebuilt on the next update.
//
// The work is spread over four files: PlanSceneComponent.cpp (the frame,
// the points, the previews), PlanLineGeometry.cpp (the line),
// PlanWaypointSprites.cpp (the sprites and wait markers) and
// PlanOrderMarkers.cpp (the markers and aim lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/D3DResetHandler.h"
#include "game/presentation/scene/SceneComponent.h"

namespace qvl {
class GeneratedMesh_c;
class Material_c;
class VertexDeclaration_c;
}  // namespace qvl
class Order;
class Plan;
class Player;
class WaypointEdge;

// What the plan overlays ask of the floors above them (the HUD, the
// tutorial and the spawn-ring effect); the game sets them at start-up.
// Unset, the main HUD counts as expanded, no tutorial runs and no rings show.
struct PlanOverlayHooks_s {
  std::function<bool()> isMainHUDExpanded;
  std::function<bool()> isInTutorial;
  // Two flat rings where a waypoint was added: one with the flag, one
  // without, in the unit's colour.
  std::function<void(const qvl::Vector3_s& centre, const float colour[4], bool flag)>
      spawnWaypointRing;
};
PlanOverlayHooks_s& planOverlayHooks();
bool planOverlayMainHUDExpanded();

// The scale of the plan colour by display state (0 plain, 1 hovered, 2
// selected while another unit is hovered, 3 selected).
float planStateAlpha(int displayState);
// The marker material of an order type, with the order's focus flag.
const char* orderMarkerMaterialName(std::int32_t typeCode, bool focus);
// The wait marker's text for a wait total in milliseconds: tenths of a
// second, the part below 100 ms dropped ("2.4" for 2,445).
void formatWaitSeconds(float totalMs, char* out, std::size_t size);
// A run's wait total after one more wait (ms): the first wait of a run is
// raised to the next whole 100 ms.
float addWaitToRun(float totalMs, float waitMs);

// How far a segment leaving a waypoint's hexagonal sprite along the direction
// starts from its centre, for a pull-back length R: 0.866 R / sin(a + 60
// degrees), a the direction's angle reduced into [0, 60) degrees.
float hexagonPullBack(const qvl::Vector3_s& direction, float pullBack);
// The waypoint sheet's level of detail (0, 1, 2) for the camera height, and
// the alpha factor that goes with it (0.5, 0.75, 1.0).
int waypointLevelOfDetail(float cameraHeight, float& alphaFactor);
// Pixels per map unit on the ground for the view's camera; 1 without one.
float groundPixelsPerUnit();

class PlanSceneComponent_c : public SceneComponent_c, public qvl::D3DResetHandler_c {
 public:
  using Pool_t = qvl::TComponentPool_c<PlanSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  // Sort keys of the overlay layers this component draws.
  static constexpr std::uint32_t kSortLine = 0x8001;
  static constexpr std::uint32_t kSortWaypoints = 0x8002;
  static constexpr std::uint32_t kSortPreviews = 0x8003;
  static constexpr std::uint32_t kSortAimLines = 0x8004;
  static constexpr std::uint32_t kSortMarkers = 0x8005;
  static constexpr std::uint32_t kSortRails = 0x8006;
  // The renderable's bit that shows the overlay.
  static constexpr std::uint32_t kVisibleBit = 0x01000000u;

  PlanSceneComponent_c() = default;
  ~PlanSceneComponent_c() override = default;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }
  // Gives back the four meshes, the vertex declaration and the material copy.
  void OnDestroy() override;

  // The unit and plan shown, and the value the factory passes through.
  void Init(Player* unit, Plan* plan, std::uint8_t initValue);
  void Update(float dt) override;

  void OnLostDevice() override {}
  // The device's contents are gone: rebuild the line.
  void OnResetDevice() override { m_rebuild = 1; }

  // The view's hand-over each frame: a unit of another id, or another
  // plan, is stored and flags the line for rebuilding.
  void ShowUnitAndPlan(Player* unit, Plan* plan);

  Player* GetUnit() const { return m_unit; }
  Plan* GetPlan() const { return m_plan; }
  bool NeedsRebuild() const { return m_rebuild != 0; }
  int GetDisplayState() const { return m_displayState; }
  std::int32_t GetPointCount() const { return m_pointCount; }
  const qvl::Vector4_s& GetPoint(std::int32_t i) const { return m_points[i]; }
  bool IsBlocked(std::int32_t i) const { return m_blocked[i] != 0; }
  bool IsCrouched(std::int32_t i) const { return m_crouched[i] != 0; }
  bool IsHoldingFire(std::int32_t i) const { return m_holdFire[i] != 0; }
  float GetFadeIn() const { return m_fadeIn; }
  float GetSpriteFrame() const { return m_spriteFrame; }
  float GetPulse() const { return m_pulse; }
  qvl::GeneratedMesh_c* GetLineMesh() const { return m_lineMesh; }
  qvl::GeneratedMesh_c* GetPreviewMesh() const { return m_previewMesh; }
  qvl::GeneratedMesh_c* GetMarkerMesh() const { return m_markerMesh; }
  qvl::GeneratedMesh_c* GetWaypointMesh() const { return m_waypointMesh; }

  // The waypoint counts as minor: shown small and pulsing (states 2 and 3).
  static bool IsMinorWaypoint(const WaypointEdge& edge);

 private:
  // PlanSceneComponent.cpp
  void UpdateDisplayState();
  void RefreshPoints();
  // Drops the collected points and edges, so that the next refresh collects
  // them from the plan now shown.
  void ForgetPoints();
  void SpawnWaypointRings();
  void DrawPreviews();
  void FinishMesh(qvl::GeneratedMesh_c* mesh);
  void PlanColour(float out[4]) const;
  // PlanLineGeometry.cpp
  void RebuildLine();
  void DrawGuideRails(float pixelsPerUnit, const float* unitColour);
  // PlanWaypointSprites.cpp
  void DrawWaypointSprites();
  void DrawWaypointSprite(const WaypointEdge& edge, const qvl::Vector3_s& at, bool isNew,
                          bool highlight, bool selectedSet, float waitTotal);
  // PlanOrderMarkers.cpp
  void DrawOrderMarkers();
  void DrawWaypointOrders(const WaypointEdge& edge, const qvl::Vector3_s& at,
                          const std::uint8_t iconFlags[3]);
  // The aim line of the order (none: the mouse preview) into the mesh; with
  // drawAnyway clear only while the main HUD is expanded. standing is the
  // unit's standing flag there (the fire line passes over low walls).
  void DrawAimLine(qvl::GeneratedMesh_c& mesh, const Order* order, const qvl::Vector3_s& from,
                   const qvl::Vector3_s& to, const float colour[4], bool standing,
                   bool drawAnyway);
  void DrawThrowArc(qvl::GeneratedMesh_c& mesh, int projectileType, const qvl::Vector3_s& from,
                    const qvl::Vector3_s& to, const float colour[4]);

  qvl::GeneratedMesh_c* m_lineMesh = nullptr;
  qvl::GeneratedMesh_c* m_previewMesh = nullptr;
  qvl::GeneratedMesh_c* m_markerMesh = nullptr;
  qvl::GeneratedMesh_c* m_waypointMesh = nullptr;
  qvl::VertexDeclaration_c* m_declaration = nullptr;
  qvl::Material_c* m_lineMaterial = nullptr;
  qvl::Material_c* m_blipMaterial = nullptr;
  Player* m_unit = nullptr;
  Plan* m_plan = nullptr;
  std::uint8_t m_matchFlagCopy = 0;
  std::uint8_t m_initValue = 0;
  std::uint8_t m_rebuild = 0;
  int m_displayState = 0;
  // The id of the unit shown; -1 for none.
  std::int32_t m_unitId = -1;
  std::int32_t m_waypointCount = 0;
  std::int32_t m_pointCount = 0;
  std::int32_t m_firstNewPoint = 0;
  float m_fadeIn = 1.0f;
  float m_spriteFrame = 0.0f;
  float m_pulse = 0.0f;
  float m_pulseDirection = 1.0f;
  float m_blipPhase = 0.0f;
  float m_cameraHeight = -3.4028235e38f;
  // The line's points (x, height, y, spare): the unit's start, then the
  // waypoints; per point whether the straight segment to it is blocked for
  // the path finder, and whether the unit moves crouched and holds fire
  // from it on.
  qvl::Vector_c<qvl::Vector4_s> m_points;
  qvl::Vector_c<std::uint8_t> m_blocked;
  qvl::Vector_c<std::uint8_t> m_crouched;
  qvl::Vector_c<std::uint8_t> m_holdFire;
  // The waypoint edges shown, in plan order, and per point the edge whose
  // waypoint it is (none for the unit's own position).
  qvl::Vector_c<WaypointEdge*> m_edges;
  qvl::Vector_c<WaypointEdge*> m_pointEdges;
  // "OverlayLine" without depth test or alpha writes, for the guide rails.
  qvl::Material_c* m_materialCopy = nullptr;
  float m_slidePhase = 0.0f;
  bool m_waypointAdded = false;
};
