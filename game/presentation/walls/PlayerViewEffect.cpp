/*
 * Cuts a unit's view cone against the walls and writes fill triangles and edge lines into one
 * mesh. Refresh finds the unit by its id, stores its cone in m_inUse, drops the fan when it no
 * longer fits, and calls Rebuild, which makes a missing fan and extracts the part inside the cone.
 * Update refreshes, steps the fade and rebuilds with the new value. The constructor already builds
 * a mesh before OnAttach has looked up the shader constants, so Rebuild tests each of them for
 * null.
 */
#include "game/presentation/walls/PlayerViewEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Material.h"
#include "engine/graphics/ShaderConstants.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectMaterials.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/ViewCameras.h"
#include "game/units/Player.h"
#include "game/units/ViewConeShape.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kConeHeight = 0.15f;
constexpr float kEdgeHeight = 0.35f;
constexpr std::uint32_t kSortKey = 0x7FFB;
constexpr std::uint32_t kAllLayers = 0xF0000000u;
constexpr std::int32_t kLowWall = 1;

float clampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// The active camera's distance to the floor along its view and its field of
// view; a camera at 400 looking straight down without a view.
void activeCamera(float& distance, float& fov, float& screenHeight) {
  // These values stay when there is no view or no cameras; the field of view is 40 degrees in
  // radians.
  distance = 400.0f;
  fov = 0.6981317f;
  screenHeight = 720.0f;
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  const ViewCameras_c* cameras = view ? view->GetCameras() : nullptr;
  if (!cameras) return;
  const CameraState_s& state = cameras->GetState();
  fov = state.fov;
  if (view->GetHeight() > 0) screenHeight = static_cast<float>(view->GetHeight());
  // Distance along the view ray to height 0: a camera at height 300 with direction.y -0.6 gives
  // 500. A level or rising view would never get there, so the camera's height is used instead.
  distance = state.direction.y < -0.01f ? -state.position.y / state.direction.y : state.position.y;
  // Rebuild divides by this distance, so it is kept at 1 or more; the negated test also catches a
  // NaN.
  if (!(distance > 1.0f)) distance = 1.0f;
}

// A point pulled towards the origin to at most the range.
VisibilityFan_c::FanPoint clampToRange(const VisibilityFan_c::FanPoint& p, const qvl::Point2_s& origin, float range) {
  // With range 50, a point at distance 200 is scaled by 0.25. The result carries exactly the range
  // as its distance, so two clamped points compare equal in Rebuild's outline loop.
  if (p.distance <= range || p.distance <= 0.0f) return p;
  const float k = range / p.distance;
  return {origin.x + (p.x - origin.x) * k, origin.y + (p.y - origin.y) * k, range};
}

}  // namespace

PlayerViewEffect_c::PlayerViewEffect_c(const Player& unit, std::int32_t mode)
    : PlayerViewEffect_c(unit, mode, 0.0f, 0.0f, 0.0f) {}

PlayerViewEffect_c::PlayerViewEffect_c(const Player& unit, std::int32_t mode, float x, float y, float angleDegrees)
    : m_mode(mode), m_previewX(x), m_previewY(y), m_previewAngle(angleDegrees) {
  m_fill = qvl::VisualEffects_c::FindMaterial("PlayerView");
  m_edge = qvl::VisualEffects_c::FindMaterial("PlayerViewEdge");
  m_declaration = effectVertexDeclaration();
  // The id is kept instead of a pointer, and the unit is looked up again whenever it is needed.
  m_unitId = unit.getId();
  if (const VorskManager* match = VorskManager::getInstance()) {
    const Colour4 colour = match->getUnitColour(unit);
    m_colour[0] = colour.r;
    m_colour[1] = colour.g;
    m_colour[2] = colour.b;
  }
  // Comes last, as it builds the first mesh from the id, materials, declaration and colour set
  // above.
  Refresh();
}

PlayerViewEffect_c::~PlayerViewEffect_c() { OnKill(); }

// The destructor calls this again after a kill, so both steps must bear being repeated.
void PlayerViewEffect_c::OnKill() {
  m_mesh.Unload();
  qvl::releaseAndClear(m_declaration);
}

// Only stores the values: the next Refresh picks them up, and only in the kAimPreview mode.
void PlayerViewEffect_c::SetPreview(float x, float y, float angleDegrees) {
  m_previewX = x;
  m_previewY = y;
  m_previewAngle = angleDegrees;
}

PlayerViewEffect_c::ConeRecord_s PlayerViewEffect_c::ConeOf(const Player& unit, float x, float y,
                                                              float headingDegrees) {
  ViewConeShape shape;
  unit.getViewConeShape(shape, {x, y}, headingDegrees, false);
  ConeRecord_s cone;
  cone.viewDistance = shape.distance;
  // Rebuild divides by the fade distance, so zero or less becomes 1.
  cone.fadeDistance = shape.fadeDistance > 0.0f ? shape.fadeDistance : 1.0f;
  // The fan measures angles from +x towards +z; heading 0 looks along -y.
  cone.heading = shape.angle - kPi / 2.0f;
  cone.viewWidth = shape.width;
  cone.origin = {shape.apex[0], shape.apex[1], shape.apex[2]};
  cone.side[0] = {shape.leftEdge[0], shape.leftEdge[1], shape.leftEdge[2]};
  cone.side[1] = {shape.rightEdge[0], shape.rightEdge[1], shape.rightEdge[2]};
  return cone;
}

std::unique_ptr<VisibilityFan_c> PlayerViewEffect_c::BuildFan(const qvl::Point2_s& origin, const Level_s& level,
                                                              const std::vector<WallRenderRecord>& records,
                                                              bool ducked) {
  auto fan = std::make_unique<VisibilityFan_c>(origin);
  const auto addRect = [&](float x0, float x1, float y0, float y1) {
    fan->AddSegment({x0, y0}, {x1, y0});
    fan->AddSegment({x1, y0}, {x1, y1});
    fan->AddSegment({x1, y1}, {x0, y1});
    fan->AddSegment({x0, y1}, {x0, y0});
  };
  // The grown level rectangle closes the fan where no wall stands: a level from 0 to 500 gives
  // sides at -6 and 506.
  addRect(level.x - kLevelGrowth, level.x + level.width + kLevelGrowth, level.y - kLevelGrowth,
          level.y + level.height + kLevelGrowth);
  // The box holds both x values first, then both y values.
  for (const WallRenderRecord& record : records) {
    if (record.heightClass == kLowWall && !ducked) continue;
    addRect(static_cast<float>(record.box[0]), static_cast<float>(record.box[1]), static_cast<float>(record.box[2]),
            static_cast<float>(record.box[3]));
  }
  fan->Finish();
  return fan;
}

// The distance is clamped to 200 to 600 first; 400 gives 200 / 400 * 0.15 + 0.25 = 0.325.
float PlayerViewEffect_c::FillAlpha(float cameraDistance) {
  const float d = clampTo(cameraDistance, 200.0f, 600.0f);
  return (d - 200.0f) / 400.0f * 0.15f + 0.25f;
}

// Null without a match, for an unknown id, or when the object is not a unit; the type test is what
// makes the cast valid.
Player* PlayerViewEffect_c::FindUnit() const {
  const VorskManager* match = VorskManager::getInstance();
  WorldObject* object = match ? match->getUnitById(m_unitId) : nullptr;
  return object && object->getType() == kTypeUnit ? static_cast<Player*>(object) : nullptr;
}

// While an edge of the unit's first plan is selected, the stance comes from the plan at that edge,
// where a first flag of 0 means ducked. Otherwise the unit's present stance decides.
bool PlayerViewEffect_c::UnitDucks(const Player& unit) const {
  const PlanEditor* editor = VorskManager::getPlanEditor();
  if (editor) {
    const PlanSelection& selection = editor->getCurrent();
    const Plan* plan = selection.getPlan();
    if (selection.getEdge() && plan && unit.getFirstPlan() == plan) {
      std::uint8_t flags[3];
      unit.getPlanIconFlags(flags, selection.getEdgeIndex());
      return flags[0] == 0;
    }
  }
  return unit.stance == PlayerMovement::kDucking;
}

void PlayerViewEffect_c::Refresh() {
  const Player* unit = FindUnit();
  // Without the unit the last cone and mesh stay as they are.
  if (!unit) return;
  if (m_mode == kAimPreview) {
    m_record = ConeOf(*unit, m_previewX, m_previewY, m_previewAngle);
  } else {
    // Where the model is drawn and faces (a body yaw is minus the heading).
    // The second view is the unit's view at the start of its turn: until
    // the unit keeps one of its own, both show the present view.
    m_record = ConeOf(*unit, unit->displayX, unit->displayY, -unit->displayHeading * 180.0f / kPi);
  }
  const std::uint8_t ducked = UnitDucks(*unit) ? 1 : 0;
  // The fan does not depend on heading or width, which only choose the part extracted, so turning
  // the unit keeps it. This comparison must come before m_inUse is overwritten.
  if (ducked != m_ducked || m_record.origin.x != m_inUse.origin.x || m_record.origin.z != m_inUse.origin.z)
    m_fan.reset();
  m_ducked = ducked;
  m_inUse = m_record;
  // The middle direction runs from the origin to the midpoint of the side points: offsets (10, 0)
  // and (0, 10) give (5, 5), a heading of 45 degrees.
  const qvl::Vector3_s mid{(m_inUse.side[0].x + m_inUse.side[1].x) / 2.0f, 0.0f,
                           (m_inUse.side[0].z + m_inUse.side[1].z) / 2.0f};
  const float dx = mid.x - m_inUse.origin.x, dz = mid.z - m_inUse.origin.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // If the midpoint falls on the origin, the former direction is kept rather than dividing by
  // zero.
  if (length > 0.0f) m_middle = {dx / length, 0.0f, dz / length};
  m_middleHeading = std::atan2(m_middle.z, m_middle.x);
  Rebuild();
}

void PlayerViewEffect_c::OnAttach(qvl::ShaderConstants_c* constants) {
  m_constants = constants;
  if (!constants) return;
  // Fill and edge have their own shader programs, so the position and range constants are looked
  // up once for each.
  qvl::ShaderProgram_c* fill = m_fill ? m_fill->GetShaderProgram(0) : nullptr;
  qvl::ShaderProgram_c* edge = m_edge ? m_edge->GetShaderProgram(0) : nullptr;
  m_time = constants->GetFloatConstant("g_Time", fill);
  m_position = constants->GetVectorConstant("g_Position", fill);
  m_rangeSqr = constants->GetFloatConstant("g_RangeSqr", fill);
  m_edgePosition = constants->GetVectorConstant("g_Position", edge);
  m_edgeRangeSqr = constants->GetFloatConstant("g_RangeSqr", edge);
  constants->SetDirty();
  if (m_time) m_time->SetFloat(effectNowMs());
}

void PlayerViewEffect_c::Update(float /*dt*/) {
  Refresh();
  const Player* unit = FindUnit();
  const PlanEditor* editor = VorskManager::getPlanEditor();
  const bool selected = unit && editor &&
                        (editor->getSelectedUnit() == unit || editor->getCurrent().getUnit() == unit);
  // Losing the selection, the unit or the editor releases the cone; from then on the fade only
  // falls.
  if (!selected && !IsReleased()) Release();
  // The shader's time goes up by 16 per update, whatever dt is.
  m_frames += 16.0f;
  if (m_time) m_time->SetFloat(m_frames);
  if (m_constants) m_constants->SetDirty();
  if (IsReleased()) {
    // From 1, steps of 0.075 reach the end on the 14th update.
    m_fade -= kFadeStep;
    if (m_fade <= 0.001f) {
      m_fade = 0.0f;
      Kill();
      // The mesh is not to be rebuilt after the kill.
      return;
    }
  } else {
    m_fade = std::min(1.0f, m_fade + kFadeStep);
  }
  // Refresh built the mesh with the fade from before this step, so it is built again.
  Rebuild();
}

void PlayerViewEffect_c::Rebuild() {
  const VorskManager* match = VorskManager::getInstance();
  const WorldState* world = match ? match->getCurrentWorld() : nullptr;
  const WallSet* walls = world ? world->getWalls() : nullptr;
  const WallGrid* grid = walls ? walls->getGrid() : nullptr;
  // Without a wall grid there is no level rectangle to close the fan, and the mesh is left
  // untouched.
  if (!grid) return;
  const Level_s level{grid->bounds.x, grid->bounds.y, grid->bounds.width, grid->bounds.height};
  const qvl::Point2_s origin{m_inUse.origin.x, m_inUse.origin.z};
  if (!m_fan) m_fan = BuildFan(origin, level, getWallRecords(), m_ducked != 0);

  float cameraDistance = 400.0f, fov = 0.6981317f, screenHeight = 720.0f;
  activeCamera(cameraDistance, fov, screenHeight);
  m_colour[3] = FillAlpha(cameraDistance);
  // A fade of 0 would give a cone without length or width.
  m_fade = std::max(m_fade, 0.01f);
  // Smooth easing, flat at both ends: a fade of 0.25 gives about 0.16 and 0.5 gives 0.5. It scales
  // both the range and the width.
  const float s = (3.0f - 2.0f * m_fade) * m_fade * m_fade;
  const float range = m_inUse.viewDistance * s;

  // With 1/q in w, a point times w plus xyz is its offset from the origin measured in fade
  // distances.
  const float q = m_inUse.fadeDistance;
  for (qvl::ShaderConstant_c* position : {m_position, m_edgePosition})
    if (position) position->SetVector(-m_inUse.origin.x / q, -m_inUse.origin.y / q, -m_inUse.origin.z / q, 1.0f / q);
  // The view distance beyond the fade distance, in fade distances: 300 and 100 give 2.
  for (qvl::ShaderConstant_c* rangeSqr : {m_rangeSqr, m_edgeRangeSqr})
    if (rangeSqr) rangeSqr->SetFloat((m_inUse.viewDistance - q) / q);

  if (m_fill) {
    EffectMaterialStates_s states;
    states.alphaBlend = 1;
    states.depthWrites = 0;
    states.source = qvl::kBlendModeSrcAlpha;
    states.dest = qvl::kBlendModeInvSrcAlpha;
    // Zero and one leave the target's own alpha unchanged while the colours blend.
    states.sourceAlpha = qvl::kBlendModeZero;
    states.destAlpha = qvl::kBlendModeOne;
    states.cull = 0;
    applyEffectMaterialStates(*m_fill, states);
  }
  m_mesh.Begin(true);
  if (m_fill && m_edge && m_declaration) {
    m_mesh.SetSortKey(kSortKey);
    m_mesh.SetMaterial(m_fill);
    m_mesh.SetVertexDeclaration(m_declaration, false);
    // Half the width to each side of the middle: a width of 1.6 at s = 0.5 extracts 0.4 radians
    // either way.
    const float w = m_inUse.viewWidth * 0.5f * s;
    std::vector<VisibilityFan_c::FanPoint> points;
    m_fan->Extract(m_middleHeading - w, m_middleHeading + w, points);

    const float h = m_inUse.origin.y;
    // The texture coordinates run over the level; the origin's own whole
    // part is taken off so that they stay small.
    const float ou = origin.x / level.width, ov = origin.y / level.height;
    // For a level 500 wide and an origin at x = 1250, baseU is 2, so a point at 1300 gets u = 0.6.
    const float baseU = std::floor(ou), baseV = std::floor(ov);
    const auto uvOf = [&](float x, float y, float out[2]) {
      out[0] = x / level.width - baseU;
      out[1] = y / level.height - baseV;
    };
    // Points come in pairs, the two ends of one visible stretch, and each pair makes a triangle
    // with the origin. These triangles use the unclamped points; only the outline is cut to the
    // range.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      auto* v = static_cast<OverlayVertex_s*>(m_mesh.Allocate(3, 3));
      if (!v) break;
      const float corners[3][2] = {{origin.x, origin.y}, {points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y}};
      qvl::Vector4_s bounds[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = {{corners[k][0], h, corners[k][1]}, {0, 0}, {m_colour[0], m_colour[1], m_colour[2], m_colour[3]}};
        uvOf(corners[k][0], corners[k][1], v[k].uv);
        bounds[k] = {corners[k][0], h - 10.0f, corners[k][1], 1.0f};
      }
      m_mesh.AddTriangleIndices(0, 1, 2);
      m_mesh.AddBoundsPoints(bounds, 3);
    }

    m_mesh.SetMaterial(m_edge);
    m_mesh.SetVertexDeclaration(m_declaration, false);
    const float pixelsPerUnit = (screenHeight * 0.5f) / (cameraDistance * std::tan(fov * 0.5f));
    const float width = 3.0f / pixelsPerUnit;
    // Halfway from the unit's colour to white, with the alpha halfway to 0.5.
    const float edge[4] = {(m_colour[0] + 1.0f) / 2.0f, (m_colour[1] + 1.0f) / 2.0f, (m_colour[2] + 1.0f) / 2.0f,
                           (m_colour[3] + 0.5f) / 2.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    const auto line = [&](const VisibilityFan_c::FanPoint& a, const VisibilityFan_c::FanPoint& b, const float* colour,
                          float lineWidth) {
      drawDashedLine(m_mesh, {a.x, kEdgeHeight, a.y}, {b.x, kEdgeHeight, b.y}, {0.0f, 1.0f, 0.0f}, colour, lineWidth,
                     30.0f, 0.0f, true, 0.0f, 0.0f, 1.0f, 1.0f);
    };
    const VisibilityFan_c::FanPoint start{origin.x, origin.y, 0.0f};
    VisibilityFan_c::FanPoint previous = start;
    bool first = true;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      const VisibilityFan_c::FanPoint p0 = clampToRange(points[i], origin, range);
      const VisibilityFan_c::FanPoint p1 = clampToRange(points[i + 1], origin, range);
      // A line is drawn only where the distance jumps between stretches. With range 100, a stretch
      // ending at 40 followed by one starting at 250 gives a line from 40 to 100, while ends at
      // 250 and 300 both clamp to 100 and give none. The first line starts at the origin and is
      // the cone's white side.
      if (p0.distance != previous.distance) {
        line(previous, p0, first ? white : edge, first ? width : width * 0.5f);
        first = false;
      }
      previous = p1;
    }
    // The other white side, from the origin to the end of the last stretch.
    line(start, previous, white, width);
  }
  m_mesh.End(GetRenderable(), false, kAllLayers);
}
