/*
 * Keeps one unit's plan overlay up to date from frame to frame. Init must run first, since it
 * obtains the meshes and materials that Update fills and OnDestroy gives back. Update finds the
 * unit again by its id, settles the display state, and lets RefreshPoints compare the plan with
 * the points cached on earlier frames; each of these steps can raise m_rebuild, and the line is
 * rebuilt once at the end if one did. The preview, marker and waypoint meshes are refilled on each
 * update that gets past the early returns. Hooks set from outside supply the HUD state, the
 * tutorial state and the ring effect.
 */
#include "game/presentation/overlays/PlanSceneComponent.h"

#include <cmath>
#include <cstdio>

#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "game/presentation/overlays/OverlayMaterialStates.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/units/Player.h"

namespace {

using qvl::Vector3_s;

// The input controller's modes the previews follow.
constexpr int kModeAim = 2;
constexpr int kModeCheck = 3;
constexpr int kModeSweep = 4;
constexpr int kModeFocus = 6;

constexpr float kPointHeight = 0.05f;
constexpr float kPreviewHeight = 1.5f;

// Without an input controller the mode is 0, which matches none of the constants above, so no
// preview is drawn.
int inputMode() {
  const InputController_c* input = InputController_c::Instance();
  return input != nullptr ? input->GetMode() : 0;
}

// The order codes that change the stance or the fire discipline along a plan.
void carryOrderFlags(const Order& order, std::uint8_t& crouched, std::uint8_t& holdFire) {
  // Codes not listed leave both flags alone, so a stance lasts along the plan until another order
  // changes it. Within one list the later order wins: 9 followed by 8 ends with holdFire at 0.
  switch (order.typeCode) {
    case 5:  // DuckOrder
      crouched = 1;
      break;
    case 6:  // StandOrder
      crouched = 0;
      break;
    case 9:  // COSOrder
      holdFire = 1;
      break;
    case 2:
    case 3:   // MoveAimDirectionOrder
    case 8:   // EOSOrder
    case 52:  // MoveAimOrder2
    case 57:  // MoveAimOrder
      holdFire = 0;
      break;
    default:
      break;
  }
}

// Leaves out w, the spare component of a stored point. The result is squared, so limits compared
// with it must be squared too.
float distanceSquared(const qvl::Vector4_s& a, const qvl::Vector4_s& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Clips the segment to the rectangle (Liang-Barsky); false when nothing of it
// lies inside.
bool clipToRect(Vec2& a, Vec2& b, const RectF& rect) {
  // t0 and t1 bound the part of the segment still inside, as fractions of its length; each side
  // can only narrow them. a and b stay untouched when the result is false.
  float t0 = 0.0f, t1 = 1.0f;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {a.x - rect.x, rect.x + rect.width - a.x, a.y - rect.y,
                      rect.y + rect.height - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so there is no crossing to divide for: it is either
    // wholly outside the side (q negative) or not limited by it.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    // A negative p enters through the side and raises t0; a positive p leaves and lowers t1. With
    // x from -10 to 10 and a rectangle from 0 to 5, the left side gives -10 / -20 = 0.5 and the
    // right side 15 / 20 = 0.75, so the clipped x runs from 0 to 5.
    const float r = q[i] / p[i];
    if (p[i] < 0.0f) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  // Both new ends are measured from the old start, so it is saved before a is overwritten.
  const Vec2 start = a;
  a = {start.x + dx * t0, start.y + dy * t0};
  b = {start.x + dx * t1, start.y + dy * t1};
  return true;
}

}  // namespace

PlanOverlayHooks_s& planOverlayHooks() {
  static PlanOverlayHooks_s hooks;
  return hooks;
}

bool planOverlayMainHUDExpanded() {
  const PlanOverlayHooks_s& hooks = planOverlayHooks();
  // The empty test has to come first: calling an empty std::function throws.
  return !hooks.isMainHUDExpanded || hooks.isMainHUDExpanded();
}

// State 0 and any unknown value share the default of 0.3. A selected plan falls from 0.8 to 0.4,
// below a hovered one, while it gives way to another unit.
float planStateAlpha(int displayState) {
  switch (displayState) {
    case 1:
      return 0.6f;
    case 2:
      return 0.4f;
    case 3:
      return 0.8f;
    default:
      return 0.3f;
  }
}

void formatWaitSeconds(float totalMs, char* out, std::size_t size) {
  // The remainder is cut off before printing because "%.1f" rounds: 2,470 ms would otherwise print
  // as "2.5" instead of "2.4".
  const float whole = totalMs - std::fmod(totalMs, 100.0f);
  std::snprintf(out, size, "%.1f", static_cast<double>(whole / 1000.0f));
}

float addWaitToRun(float totalMs, float waitMs) {
  // Zero, negative and NaN waits leave the total as it is, so a run that has not begun still reads
  // 0.
  if (!(waitMs > 0.0f)) return totalMs;
  // A total of exactly 0 marks the start of a run, so this is read before the wait is added.
  const bool first = totalMs == 0.0f;
  totalMs += waitMs;
  // Adds a full 100 ms and keeps the remainder, which formatWaitSeconds later drops: a first wait
  // of 2,345 becomes 2,445 and shows as "2.4", while 2,300 stays 2,300 and shows as "2.3".
  if (first && std::fmod(totalMs, 100.0f) != 0.0f) totalMs += 100.0f;
  return totalMs;
}

bool PlanSceneComponent_c::IsMinorWaypoint(const WaypointEdge& edge) {
  return edge.waypoint.state == Waypoint::kIntermediate || edge.waypoint.state == Waypoint::kPathMode;
}

// The line and blip materials are not released here, because Init only looks them up by name and
// keeps plain pointers to them.
void PlanSceneComponent_c::OnDestroy() {
  qvl::releaseAndClear(m_lineMesh);
  qvl::releaseAndClear(m_previewMesh);
  qvl::releaseAndClear(m_markerMesh);
  qvl::releaseAndClear(m_waypointMesh);
  qvl::releaseAndClear(m_declaration);
  qvl::releaseAndClear(m_materialCopy);
}

// The null checks keep the meshes, declaration and material copy of an earlier call, so calling
// this again does not create a second set over the first.
void PlanSceneComponent_c::Init(Player* unit, Plan* plan, std::uint8_t initValue) {
  if (m_declaration == nullptr) m_declaration = getOverlayVertexDeclaration();
  m_lineMaterial = findOverlayMaterial("PlanLine");
  m_blipMaterial = findOverlayMaterial("PlanLineBlips");
  if (qvl::ResourceSystem_c* resources = qvl::ResourceSystem_c::GetInstance()) {
    if (m_lineMesh == nullptr) m_lineMesh = resources->CreateGeneratedMesh(nullptr);
    if (m_previewMesh == nullptr) m_previewMesh = resources->CreateGeneratedMesh(nullptr);
    if (m_markerMesh == nullptr) m_markerMesh = resources->CreateGeneratedMesh(nullptr);
    if (m_waypointMesh == nullptr) m_waypointMesh = resources->CreateGeneratedMesh(nullptr);
    if (m_materialCopy == nullptr) {
      // The guide rails need their own copy: changing the render states on the material found by
      // name would change it for its other users as well.
      m_materialCopy = resources->CreateMaterial(nullptr);
      if (m_materialCopy != nullptr) {
        if (const qvl::Material_c* overlayLine = findOverlayMaterial("OverlayLine"))
          m_materialCopy->CopyFrom(*overlayLine);
        qvl::MaterialRenderState& state = m_materialCopy->GetRenderState();
        state.zEnable = false;
        state.colourMask = 7;
        m_materialCopy->UpdateTransparency();
      }
    }
  }
  m_initValue = initValue;
  m_plan = plan;
  m_unit = unit;
  m_unitId = unit != nullptr ? unit->getId() : -1;
  m_fadeIn = 1.0f;
  m_displayState = 0;
  m_points.Clear();
  m_firstNewPoint = 0;
  m_pulse = 0.0f;
  m_pulseDirection = 1.0f;
  // The lowest float equals no real camera height, so the first RefreshPoints sees a change and
  // asks for a rebuild.
  m_cameraHeight = -3.4028235e38f;
  // The check keeps a repeated Init from registering the reset handler twice.
  if (!IsRegisteredForReset()) Register();
}

void PlanSceneComponent_c::ShowUnitAndPlan(Player* unit, Plan* plan) {
  const std::int32_t unitId = unit != nullptr ? unit->getId() : -1;
  // Units are compared by id, not by pointer, because a rebuilt world holds a new copy of the same
  // unit; the new pointer is stored below without forcing a rebuild.
  if (unitId != m_unitId) {
    m_unitId = unitId;
    m_rebuild = 1;
    ForgetPoints();
  }
  m_unit = unit;
  if (plan != m_plan) {
    m_plan = plan;
    m_rebuild = 1;
    ForgetPoints();
  }
}

// A count of -1 matches no real count, so the next RefreshPoints sets up its arrays afresh. Not
// being above 0, it also keeps the new plan's waypoints from being taken for added ones.
void PlanSceneComponent_c::ForgetPoints() {
  // The points name the edges of the plan shown before, which may be gone
  // (a seek replaced the world): they are collected again from the new one.
  m_waypointCount = -1;
  m_pointCount = 0;
  m_pointEdges.Clear();
  m_edges.Clear();
}

void PlanSceneComponent_c::PlanColour(float out[4]) const {
  const VorskManager* match = VorskManager::getInstance();
  const Colour4 colour = match != nullptr && m_unit != nullptr ? match->getUnitColour(*m_unit)
                                                               : Colour4{1.0f, 1.0f, 1.0f, 1.0f};
  // The factor scales colour and alpha alike: a selected plan at half fade gets 0.8 * 0.5 = 0.4 on
  // all four channels.
  const float k = planStateAlpha(m_displayState) * currentOverlayFade();
  out[0] = colour.r * k;
  out[1] = colour.g * k;
  out[2] = colour.b * k;
  out[3] = colour.a * k;
}

void PlanSceneComponent_c::FinishMesh(qvl::GeneratedMesh_c* mesh) {
  if (mesh == nullptr) return;
  mesh->End(GetRenderable(), false, qvl::RenderableComponent_c::kLodBits);
}

void PlanSceneComponent_c::Update(float dt) {
  VorskManager* match = VorskManager::getInstance();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  qvl::RenderableComponent_c* renderable = GetRenderable();
  // The unit is found again every frame: a rebuilt world holds copies.
  m_unit = match != nullptr ? dynamic_cast<Player*>(match->getUnitById(m_unitId)) : nullptr;
  // Past this point match is known to be set, since m_unit could only come from it. Both members
  // are dereferenced without further checks by the methods called below.
  if (m_unit == nullptr || m_plan == nullptr) return;
  const PlanOverlayHooks_s& hooks = planOverlayHooks();
  const bool inTutorial = hooks.isInTutorial && hooks.isInTutorial();
  // Returning here leaves the meshes and the visible bit as the last full update set them.
  if ((inTutorial && m_unit->getTeam() != match->activeTeam) || match->hideOverlays) return;
  // The kill camera actively hides the overlay; the first later update that gets past these
  // returns sets the bit again, unless the input overlay is hidden, in which case the bit is left
  // as it is.
  if (view != nullptr && view->GetCameraType() == CAM_KILL) {
    if (renderable != nullptr)
      renderable->SetItemFlags(renderable->GetItemFlags() & ~kVisibleBit);
    return;
  }

  m_blipPhase += dt * 0.4f;
  const InputController_c* input = InputController_c::Instance();
  if (renderable != nullptr && !(input != nullptr && input->GetOverlay().hidden))
    renderable->SetItemFlags(renderable->GetItemFlags() | kVisibleBit);

  // The fade advances by a fixed 0.05 per update, whatever dt is, so a new waypoint takes about 20
  // updates to appear. The line has to be rebuilt on each of them, and the else branch trims any
  // overshoot.
  if (m_fadeIn < 1.0f) {
    m_fadeIn += 0.05f;
    m_rebuild = 1;
  } else {
    m_fadeIn = 1.0f;
  }

  // This and RefreshPoints below can both raise m_rebuild, so they have to run before the flag is
  // tested.
  UpdateDisplayState();

  // The phase either loops within 0 to 2 or stops at 2. From 1.9 with dt 0.1 it reaches 2.2, which
  // becomes 0.2 when looping and 2 otherwise.
  m_slidePhase += dt * 3.0f;
  if (input != nullptr && input->GetNoCameraModeRedirect())
    m_slidePhase -= 2.0f * std::floor(m_slidePhase / 2.0f);
  else if (m_slidePhase > 2.0f)
    m_slidePhase = 2.0f;

  RefreshPoints();
  // Cleared on each pass because DrawPreviews only ever sets it; otherwise the last preview aim
  // would stay active after the pointer or mode moved on.
  m_unit->previewAimActive = 0;
  if (m_rebuild != 0) {
    // Cleared before the call, so a request raised during the rebuild would carry over to the next
    // update.
    m_rebuild = 0;
    RebuildLine();
  }

  if (qvl::TransformComponent_c* transform = GetTransform()) {
    transform->SetPosition(Vector3_s{0.0f, 1.0f, 0.0f});
    transform->AddFlags(qvl::Component_c::kFlagTransformChanged);
  }

  // DrawPreviews has several early returns, so Begin and FinishMesh stay out here, where they are
  // paired whatever it does.
  if (m_previewMesh != nullptr) {
    m_previewMesh->Begin(true);
    m_previewMesh->SetVertexDeclaration(m_declaration, false);
    m_previewMesh->SetSortKey(kSortPreviews);
    DrawPreviews();
    FinishMesh(m_previewMesh);
  }
  if (m_markerMesh != nullptr) {
    m_markerMesh->Begin(true);
    m_markerMesh->SetVertexDeclaration(m_declaration, false);
    DrawOrderMarkers();
    FinishMesh(m_markerMesh);
  }
  if (m_waypointMesh != nullptr) {
    m_waypointMesh->Begin(true);
    m_waypointMesh->SetVertexDeclaration(m_declaration, false);
    m_waypointMesh->SetSortKey(kSortWaypoints);
    DrawWaypointSprites();
    FinishMesh(m_waypointMesh);
  }
}

void PlanSceneComponent_c::UpdateDisplayState() {
  const VorskManager* match = VorskManager::getInstance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  // Without an editor the display state stays as it was.
  if (editor == nullptr) return;
  const Player* current = editor->getCurrent().getUnit();
  PlanSelection& hover = editor->getMouseOver();
  const Player* hovered = hover.getUnit();
  const bool hoverIsEdge = [&hover] {
    hover.validate();
    return hover.kind == PlanSelection::kEdge;
  }();
  int state = m_displayState;
  if (current != nullptr && current->getId() == m_unitId) {
    // A selected plan counts as selected only in display mode 0; in other modes it is drawn plain.
    state = match->planDisplayMode == 0 ? 3 : 0;
    if (hovered != nullptr && hovered->getId() != m_unitId && hovered->alive != 0) {
      // Another living unit under the pointer pushes this plan back to state 2, in any display
      // mode. Two cases keep the state: an enemy hovered in focus mode, and a pointer that is on a
      // plan edge rather than on the unit itself.
      const bool keep = (inputMode() == kModeFocus && m_unit->isOnOtherTeam(hovered)) || hoverIsEdge;
      if (!keep) state = 2;
    }
  } else {
    // An unselected plan is plain unless the pointer is over its unit.
    state = hovered != nullptr && hovered->getId() == m_unitId && !hoverIsEdge ? 1 : 0;
  }
  // This test matters for the change back to 0. Any other state asks for a rebuild on each update
  // below, so only a plain plan gets to keep its line between frames.
  if (state != m_displayState) m_rebuild = 1;
  m_displayState = state;
  if (state != 0) m_rebuild = 1;
}

void PlanSceneComponent_c::RefreshPoints() {
  VorskManager* match = VorskManager::getInstance();
  Plan& plan = *m_plan;
  const std::int32_t count = plan.countWaypointEdges();
  m_waypointAdded = false;
  if (count != m_waypointCount) {
    m_rebuild = 1;
    m_points.Clear();
    m_blocked.Clear();
    m_crouched.Clear();
    m_holdFire.Clear();
    m_edges.Clear();
    m_pointEdges.Clear();
    // The segments from the first added waypoint on fade in as new; after a
    // removal nothing is new.
    if (count > m_waypointCount && m_waypointCount > 0) {
      m_waypointAdded = true;
      // The old count is the index of the first added point: going from 3 waypoints to 4 stores 3.
      m_firstNewPoint = m_waypointCount;
    } else {
      m_firstNewPoint = count;
    }
    // The request is used up by the first change in count after it was made. It cancels the rings
    // and the restarted fade, but leaves m_firstNewPoint as set above.
    if (match->suppressWaypointSpawn) {
      match->suppressWaypointSpawn = false;
      m_waypointAdded = false;
    }
    m_pointCount = 0;
    m_waypointCount = 0;
    if (count > 0) {
      // The sizes leave room past the last point. With 3 waypoints the points fill at most 0 to 2,
      // their repeats 3 to 5, and entry 3 of the flag arrays holds what applies after the last
      // waypoint.
      m_points.SetCount(count + 4);
      m_blocked.SetCount(count + 1);
      m_crouched.SetCount(count + 1);
      m_holdFire.SetCount(count + 1);
      m_pointEdges.SetCount(count + 1);
      // takePoint compares each new value with the stored one before replacing it, so the entries
      // need defined contents from the start.
      for (std::int32_t i = 0; i < count + 4; ++i) m_points[i] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::int32_t i = 0; i <= count; ++i) {
        m_blocked[i] = m_crouched[i] = m_holdFire[i] = 0;
        m_pointEdges[i] = nullptr;
      }
      m_waypointCount = count;
    }
  }

  const float cameraHeight = [] {
    const GameRenderView_c* view = GameRenderView_c::GetInstance();
    const ViewCameras_c* cameras = view != nullptr ? view->GetCameras() : nullptr;
    return cameras != nullptr ? cameras->GetState().position.y : 0.0f;
  }();
  const std::uint8_t matchFlag = match->planLineRebuildFlag ? 1 : 0;
  // The comparison is exact, so the slightest change in camera height rebuilds the line.
  // overlayChanged is consumed here and has to be raised again for the next change.
  if (cameraHeight != m_cameraHeight || matchFlag != m_matchFlagCopy || plan.overlayChanged != 0) {
    m_cameraHeight = cameraHeight;
    m_matchFlagCopy = matchFlag;
    plan.overlayChanged = 0;
    m_rebuild = 1;
  }
  if (count == 0) return;

  const bool walk = &plan == m_unit->getFirstPlan() || match->planDisplayMode != 0;
  // Another team's plan is collected only once playback has passed the start of the turn without
  // hiding plans, or in display mode 2. Otherwise the method returns with the cached points as
  // they are; after a change in count that means none.
  const bool takePoints = m_unit->getTeam() == match->activeTeam ||
                          (match->playbackTime > match->turnStartTime && !match->playbackPlanHiding) ||
                          match->planDisplayMode == 2;
  if (!walk || !takePoints) return;

  const bool loaded = plan.overlayLoaded != 0;
  std::int32_t reached = 0;
  if (loaded) {
    if (const PlanProgress* progress = m_unit->getFirstPlanProgress()) reached = progress->edgeIndex;
  }
  WorldState* world = match->getCurrentWorld();
  // The flags begin with the unit's present state, and any stance other than standing counts as
  // crouched.
  std::uint8_t crouched = m_unit->stance != PlayerMovement::kStanding ? 1 : 0;
  std::uint8_t holdFire = m_unit->iconContinue;
  std::int32_t point = 0;
  std::int32_t runLength = 0;
  m_edges.Clear();

  // Stores the point and its flags; a move or a changed flag rebuilds.
  auto takePoint = [&](float x, float y, WaypointEdge* edge) {
    // Keeps three entries free for the repeats written after the loop. The flag arrays end at the
    // same limit, so this check protects them too; further points are dropped.
    if (point >= m_points.Count() - 3) return;
    const qvl::Vector4_s at{x, kPointHeight, y, 0.0f};
    // The limit is squared, so moves of up to 0.01 map units do not count.
    if (distanceSquared(at, m_points[point]) > 0.0001f) m_rebuild = 1;
    std::uint8_t blocked = 0;
    if (point > 0 && world != nullptr) {
      // Points are taken in order, so the previous entry already holds this frame's position and
      // the test runs between two current ends.
      const qvl::Vector4_s& previous = m_points[point - 1];
      blocked = world->isSegmentClear(previous.x, previous.z, x, y, true) ? 0 : 1;
    }
    if (blocked != m_blocked[point] || crouched != m_crouched[point] ||
        holdFire != m_holdFire[point] || edge != m_pointEdges[point])
      m_rebuild = 1;
    m_points[point] = at;
    m_blocked[point] = blocked;
    m_crouched[point] = crouched;
    m_holdFire[point] = holdFire;
    m_pointEdges[point] = edge;
    ++point;
  };

  bool skipped = false;
  for (std::int32_t e = 0; e < plan.edges.Count(); ++e) {
    WaypointEdge* edge = asWaypointEdge(plan.edges[e]);
    if (edge == nullptr) continue;
    // Edges already passed collapse into one point at the unit's position: with 5 waypoint edges
    // and 2 reached, 4 points remain. Their orders are not carried, since the flags started from
    // the unit's present state.
    if (loaded && e < reached) {
      if (!skipped) {
        const Vec2 position = m_unit->getPosition();
        takePoint(position.x, position.y, nullptr);
        skipped = true;
      }
      continue;
    }
    Waypoint& waypoint = edge->waypoint;
    waypoint.displayNumber = -999;
    if (loaded) {
      // Consecutive edges with time spent beyond their base count down from 0, and the first edge
      // after them gets the length of the run. Three in a row give 0, -1, -2, then 3; an edge
      // outside any run keeps -999.
      if (edge->timeHere - edge->timeHereBase > 0.0f) {
        waypoint.displayNumber = -runLength;
        ++runLength;
      } else if (runLength > 0) {
        waypoint.displayNumber = runLength;
        runLength = 0;
      }
    }
    // A point's flags are those of the segment that reaches it; the
    // waypoint's orders change them from there on.
    m_edges.PushBack(edge);
    takePoint(waypoint.x, waypoint.y, edge);
    if (!edge->stacks.IsEmpty()) {
      // Only the last stack of the edge counts for the flags; earlier ones are ignored.
      for (const Order* order : edge->stacks[edge->stacks.Count() - 1]->orders)
        carryOrderFlags(*order, crouched, holdFire);
    }
  }
  m_pointCount = point;
  // Past the last point: what the stub shows.
  if (crouched != m_crouched[point] || holdFire != m_holdFire[point]) m_rebuild = 1;
  m_crouched[point] = crouched;
  m_holdFire[point] = holdFire;
  // Repeats the last point three times; the test on point avoids reading index -1 when nothing was
  // taken.
  for (std::int32_t i = 0; i < 3 && point > 0; ++i) m_points[point + i] = m_points[point - 1];

  // Runs last because it searches m_edges, which the loop above has just filled. A plan that
  // returned early gets no rings.
  if (m_waypointAdded) SpawnWaypointRings();
}

void PlanSceneComponent_c::SpawnWaypointRings() {
  WaypointEdge* newest = nullptr;
  for (WaypointEdge* edge : m_edges) {
    // The newest waypoint is the one with the highest serial, not the last in the list, since a
    // waypoint may have been added in the middle of the plan.
    if (newest == nullptr || edge->waypoint.serial > newest->waypoint.serial) newest = edge;
  }
  if (newest == nullptr) return;
  // The fade restarts only for a waypoint added at the end of the plan. Update has already
  // advanced the fade by now, so this frame's line starts at exactly 0.
  if (newest == m_edges[m_edges.Count() - 1]) {
    m_fadeIn = 0.0f;
    m_spriteFrame = 0.0f;
  }
  const PlanOverlayHooks_s& hooks = planOverlayHooks();
  if (!hooks.spawnWaypointRing) return;
  const VorskManager* match = VorskManager::getInstance();
  const Colour4 colour = match->getUnitColour(*m_unit);
  const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
  const Vector3_s centre{newest->waypoint.x, kPointHeight, newest->waypoint.y};
  hooks.spawnWaypointRing(centre, rgba, true);
  hooks.spawnWaypointRing(centre, rgba, false);
}

void PlanSceneComponent_c::DrawPreviews() {
  VorskManager* match = VorskManager::getInstance();
  InputController_c* input = InputController_c::Instance();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  if (view == nullptr || editor == nullptr) return;
  // Both flags have to be set to hold the previews back; either one alone does nothing.
  if (match->previewSuppress && input != nullptr && input->previewSuppress) return;
  PlanSelection& current = editor->getCurrent();
  const Order* selectedOrder = current.getOrder();
  if (selectedOrder != nullptr && input != nullptr && input->overlayDrag) {
    // The dragged order's pick box centre stands in for the pointer.
    const Vector3_s centre{selectedOrder->box[0] + selectedOrder->box[2] * 0.5f, 0.0f,
                           selectedOrder->box[1] + selectedOrder->box[3] * 0.5f};
    const qvl::Point2_s screen = view->WorldToScreen(centre);
    // Has to happen before the projection below, which reads this position. It overwrites the
    // view's stored pointer, so later readers of the view see the order's centre as well.
    view->SetLastMouse(screen.x, screen.y);
    input->pressPoint[0] = screen.x;
    input->pressPoint[1] = screen.y;
    input->pressPoint[2] = 0.0f;
  }
  float cursorX = 0.0f, cursorY = 0.0f;
  if (!projectScreenToGround(view->GetLastMouseX(), view->GetLastMouseY(), cursorX, cursorY))
    return;
  const Vec2 selection = current.getPosition();
  const Vector3_s from{selection.x, kPreviewHeight, selection.y};
  const Vector3_s to{cursorX, kPreviewHeight, cursorY};
  const int mode = inputMode();
  const Colour4 unitColour = match->getUnitColour(*m_unit);

  if ((mode == kModeAim || mode == kModeSweep) && (m_displayState == 1 || m_displayState == 3)) {
    if (m_displayState == 3) {
      const float fade = currentOverlayFade();
      const float colour[4] = {unitColour.r * fade, unitColour.g * fade, unitColour.b * fade,
                               unitColour.a * fade};
      const std::int32_t edgeIndex = current.getEdgeIndex();
      // The defaults stay in place when the selection has no edge; the first one makes the aim
      // line start from a standing unit.
      std::uint8_t flags[3] = {1, 0, 0};
      if (edgeIndex >= 0) m_unit->getPlanIconFlags(flags, edgeIndex);
      if (planOverlayMainHUDExpanded())
        DrawAimLine(*m_previewMesh, nullptr, from, to, colour, flags[0] != 0, false);
      // On the first turn a selected unit with no aim faces the pointer.
      if (match->getTurnNumber() == 0 && edgeIndex == 0 && flags[2] == 0) {
        const float heading =
            headingFromVector(Vec2{cursorX - m_unit->getPosition().x, cursorY - m_unit->getPosition().y});
        // fmod keeps the sign of its first argument, so a negative result is lifted by 360: a
        // heading of 90 gives -90, then 270 degrees, or about 4.712 radians.
        float facing = std::fmod(-heading, 360.0f);
        if (facing < 0.0f) facing += 360.0f;
        const float radians = facing * 3.14159265f / 180.0f;
        m_unit->setHeading(heading);
        m_unit->modelYawTarget = radians;
        if (WorldState* last = match->getLastTurnWorld()) {
          // Drawing the preview changes the unit itself here, so its copy in the last turn's world
          // gets the same heading and yaw to keep the two in step.
          if (auto* copy = dynamic_cast<Player*>(last->getUnitById(m_unitId))) {
            copy->setHeading(heading);
            copy->modelYawTarget = radians;
          }
        }
      }
    }
    const Order* hoverOrder = editor->getMouseOver().getOrder();
    const bool aimOrder = selectedOrder != nullptr &&
                          (selectedOrder->typeCode == 3 || selectedOrder->typeCode == 39 ||
                           selectedOrder->typeCode == 52);
    // With an aim order selected, the preview aim is published only while that order is dragged or
    // lies under the pointer. With any other selection it is published at once.
    if (!aimOrder || (input != nullptr && input->overlayDrag) ||
        (selectedOrder != nullptr && selectedOrder == hoverOrder)) {
      const float dx = cursorX - selection.x, dy = cursorY - selection.y;
      m_unit->previewAimX = selection.x;
      m_unit->previewAimY = selection.y;
      // A pointer within 0.01 map units of the selection gives no usable direction, so the heading
      // falls back to 0.
      m_unit->previewAimHeading = dx * dx + dy * dy < 0.0001f ? 0.0f : headingFromVector(Vec2{dx, dy});
      m_unit->previewAimActive = 1;
    }
  }

  if ((mode == kModeCheck || mode == kModeFocus) && m_displayState == 3) {
    Vec2 a = selection;
    Vec2 b{cursorX, cursorY};
    const WorldState* world = match->getCurrentWorld();
    const WallSet* walls = world != nullptr ? world->getWalls() : nullptr;
    const WallGrid* grid = walls != nullptr ? walls->getGrid() : nullptr;
    if (grid != nullptr) {
      // Adds a margin of 50 on each side, hence 100 on the size: bounds from 0 to 200 become -50
      // to 250. A pointer projected far beyond the map then cannot stretch the dashed line without
      // limit. Without a grid the line is not clipped.
      const RectF widened{grid->bounds.x - 50.0f, grid->bounds.y - 50.0f,
                          grid->bounds.width + 100.0f, grid->bounds.height + 100.0f};
      if (!clipToRect(a, b, widened)) return;
    }
    qvl::Material_c* material = findOverlayMaterial("OverlayLine");
    setOverlayMaterialStates(material, kOverlayBlendAlpha, overlayDepthTest(), false);
    m_previewMesh->SetMaterial(material);
    const float colour[4] = {1.0f, 1.0f, 1.0f, unitColour.a};
    drawDashedLine(*m_previewMesh, Vector3_s{a.x, kPreviewHeight, a.y},
                   Vector3_s{b.x, kPreviewHeight, b.y}, Vector3_s{0.0f, 1.0f, 0.0f}, colour, 1.5f,
                   2.0f, 2.0f, true, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}
