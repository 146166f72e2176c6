// The waypoint sprites of a plan overlay: one flat hexagon sprite per
// waypoint from the sheet of the camera's level of detail, an added
// highlight on the selected waypoint, and on a waypoint that ends a run of
// waits the wait marker with the run's time in seconds.
#include <cmath>
#include <cstring>

#include "engine/graphics/GeneratedMesh.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "game/presentation/overlays/OverlayMaterialStates.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/units/Player.h"

namespace {

using qvl::Vector3_s;

constexpr int kModeNoCamera = 7;
constexpr int kModeRestart = 11;
// Cells 56 to 63, the last row of the 8 by 8 sheet, belong to minor waypoints; the cells before
// them belong to the others.
constexpr int kPulseFirstCell = 56;
constexpr float kSpriteHeight = 0.1f;
const float kOrange[4] = {1.0f, 0.504f, 0.066f, 1.0f};

Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

int roundToInt(float value) { return static_cast<int>(std::lround(value)); }

// The counter of the highlight's animation, shared by every overlay.
float s_highlightFrame = 0.0f;

}  // namespace

// The upper bounds are strict, so a height of exactly 300 already takes level 1 with the factor
// 0.75. The result indexes the three names of kMaterials and must stay within 0 to 2.
int waypointLevelOfDetail(float cameraHeight, float& alphaFactor) {
  if (cameraHeight < 300.0f) {
    alphaFactor = 0.5f;
    return 0;
  }
  if (cameraHeight < 400.0f) {
    alphaFactor = 0.75f;
    return 1;
  }
  alphaFactor = 1.0f;
  return 2;
}

void PlanSceneComponent_c::DrawWaypointSprites() {
  // Both counters advance per call, not by elapsed time, and before the empty check, so they also
  // run while the plan has no edges. A frame of 56.5 wraps to 0.5, while 56.0 stays and is caught
  // by the cell clamp in DrawWaypointSprite.
  m_spriteFrame += 0.5f;
  if (m_spriteFrame > 56.0f) m_spriteFrame -= 56.0f;
  m_pulse += m_pulseDirection * 0.5f;
  // Leaving the range 0 to 8 turns the direction round and also pulls the value back inside, so
  // that the next call does not turn it again at once: 8.5 becomes 7, and a negative value becomes
  // 0.
  if (m_pulse > 8.0f || m_pulse < 0.0f) {
    m_pulseDirection = -m_pulseDirection;
    m_pulse = m_pulse < 0.0f ? 0.0f : (m_pulse > 7.0f ? 7.0f : m_pulse);
  }
  if (m_edges.IsEmpty()) return;
  m_waypointMesh->SetMaterial(findOverlayMaterial("ColourNoTex"));

  const InputController_c* input = InputController_c::Instance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  const bool redirect = input != nullptr && input->GetNoCameraModeRedirect();
  const int mode = input != nullptr ? input->GetMode() : 0;
  const PlanEdge* selectedEdge = editor != nullptr ? editor->getCurrent().getEdge() : nullptr;
  const Waypoint* selectedWaypoint = editor != nullptr ? editor->getCurrent().getWaypoint() : nullptr;

  float total = 0.0f;
  bool runActive = false;
  bool selected = false;
  for (std::int32_t i = 0; i < m_edges.Count(); ++i) {
    const WaypointEdge& edge = *m_edges[i];
    const Waypoint& waypoint = edge.waypoint;
    // A waypoint in another state leaves runActive and selected as the last normal waypoint set
    // them, so both carry over from edge to edge.
    if (waypoint.state == Waypoint::kNormal) {
      // A waypoint outside a run of waits, or the first of one, starts the
      // count again.
      if (waypoint.displayNumber == -999 || waypoint.displayNumber == 0) total = 0.0f;
      runActive = true;
      selected = redirect && selectedWaypoint == &waypoint;
    }
    // The sprite is drawn before this edge's own wait is added, so the time on a waypoint covers
    // only the edges before it.
    DrawWaypointSprite(edge, Vector3_s{waypoint.x, kSpriteHeight, waypoint.y}, i >= m_firstNewPoint,
                       false, selected, total);
    // The selected edge's own wait is left out, and counting stops here until the next normal
    // waypoint sets runActive again. The total reached so far is kept.
    if (selectedEdge == &edge && (redirect || mode == kModeNoCamera)) {
      runActive = false;
    } else if (runActive) {
      total = addWaitToRun(total, edge.timeHere - edge.timeHereBase);
    }
  }
}

void PlanSceneComponent_c::DrawWaypointSprite(const WaypointEdge& edge, const Vector3_s& at,
                                              bool isNew, bool highlight, bool selectedSet,
                                              float waitTotal) {
  const VorskManager* match = VorskManager::getInstance();
  const InputController_c* input = InputController_c::Instance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  const float s = overlaySpriteSize();
  const bool minor = IsMinorWaypoint(edge);
  // Only a1 and a2 shrink for a minor waypoint. n1 and n2 keep the full size, so the wait marker
  // is equally large on both kinds.
  const float half = minor ? s * 0.5f : s;
  const Vector3_s a1{half, 0.0f, 0.0f};
  const Vector3_s a2{0.0f, 0.0f, half};
  const Vector3_s n1{s, 0.0f, 0.0f};
  const Vector3_s n2{0.0f, 0.0f, s};
  const Vector3_s centre{at.x, kSpriteHeight, at.z};

  const bool isSelected = editor != nullptr && editor->getCurrent().getWaypoint() == &edge.waypoint;
  int cell = minor ? kPulseFirstCell : 0;
  if (isSelected) cell = minor ? roundToInt(m_pulse) + kPulseFirstCell : roundToInt(m_spriteFrame);
  // The clamps catch what rounding lets through: a frame of 55.5 rounds to 56 and would show a
  // minor cell, and a pulse of 7.5 rounds to 8 and gives cell 64, one past the end of the sheet.
  if (!minor && cell > 55) cell = 55;
  if (cell > 63) cell = 63;

  float lodAlpha = 1.0f;
  static const char* const kMaterials[3] = {"WaypointLOD0", "WaypointLOD1", "WaypointLOD2"};
  // The call also fills lodAlpha, so it has to come before the colour's alpha is scaled below.
  qvl::Material_c* material = findOverlayMaterial(kMaterials[waypointLevelOfDetail(m_cameraHeight, lodAlpha)]);
  setOverlayMaterialStates(material, kOverlayBlendAlpha, true, false);
  m_waypointMesh->SetMaterial(material);

  const Colour4 unitColour = match->getUnitColour(*m_unit);
  float colour[4] = {unitColour.r, unitColour.g, unitColour.b, unitColour.a};
  float orange[4] = {kOrange[0], kOrange[1], kOrange[2], kOrange[3]};
  // New points fade in from white: a channel of 0.2 at an m_fadeIn of 0.5 is drawn as 1 - 0.8 *
  // 0.5 = 0.6.
  if (isNew && m_fadeIn < 1.0f) {
    for (int c = 0; c < 4; ++c) {
      colour[c] = 1.0f + (colour[c] - 1.0f) * m_fadeIn;
      orange[c] = 1.0f + (orange[c] - 1.0f) * m_fadeIn;
    }
  }
  const float fade = currentOverlayFade();
  for (int c = 0; c < 3; ++c) colour[c] *= fade;
  colour[3] *= fade * lodAlpha;
  if (m_displayState != 3) {
    const float k = planStateAlpha(m_displayState);
    for (int c = 0; c < 4; ++c) {
      colour[c] *= k;
      orange[c] *= k;
    }
    for (int c = 0; c < 3; ++c) orange[c] *= fade;
    orange[3] *= fade * lodAlpha;
  }

  float u0, v0, u1, v1;
  sheetCell(cell, 8, 8, u0, v0, u1, v1);
  drawOverlayQuad(*m_waypointMesh, centre, a1, a2, u0, v0, u1, v1, colour);

  // The plan editor holds no preview waypoint yet, so the selected
  // waypoint is always highlighted outside the restart mode.
  if ((isSelected && !(input != nullptr && input->GetMode() == kModeRestart)) || highlight) {
    // The counter steps once per highlighted sprite, so two of them in one frame run it twice as
    // fast. The reset at 62 keeps the rounded cell at 62 or below, inside the sheet's 64 cells.
    s_highlightFrame += 0.75f;
    if (s_highlightFrame >= 62.0f) s_highlightFrame = 0.0f;
    qvl::Material_c* glow = findOverlayMaterial("SelectedWaypointSprite");
    setOverlayMaterialStates(glow, kOverlayBlendAdditive, true, false);
    m_waypointMesh->SetMaterial(glow);
    // The factor applies to axes that are already halved for a minor waypoint: with s = 10 its
    // highlight axes are 3.5 long, against 14 for the others.
    const float k = minor ? 0.7f : 1.4f;
    const float lit[4] = {colour[0], colour[1], colour[2], colour[3] * 0.8f};
    sheetCell(roundToInt(s_highlightFrame), 8, 8, u0, v0, u1, v1);
    drawOverlayQuad(*m_waypointMesh, centre, scale(a1, k), scale(a2, k), u0, v0, u1, v1, lit);
  }

  if (edge.waypoint.displayNumber > 0) {
    // The markers use a sort key of their own. It is set back at the end of this block, or the
    // next waypoint's sprite would be drawn under the markers' key.
    m_waypointMesh->SetSortKey(kSortMarkers);
    if (selectedSet) {
      qvl::Material_c* ring = findOverlayMaterial("WaitPlanWaitpoint");
      setOverlayMaterialStates(ring, kOverlayBlendAlpha, false, false);
      m_waypointMesh->SetMaterial(ring);
      const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      drawOverlayQuad(*m_waypointMesh, centre, scale(n1, 0.65f), scale(n2, 0.65f), 0.0f, 0.0f, 1.0f,
                      1.0f, white);
    }
    qvl::Material_c* indicator = findOverlayMaterial("WaitPlanIndicator");
    setOverlayMaterialStates(indicator, kOverlayBlendAlpha, overlayDepthTest(), false);
    m_waypointMesh->SetMaterial(indicator);
    drawOverlayQuad(*m_waypointMesh, centre, scale(n1, 1.8f), scale(n2, 1.8f), 0.0f, 0.0f, 1.0f, 1.0f,
                    orange);
    if (waitTotal > 0.0f) {
      qvl::Material_c* digits = findOverlayMaterial("WaitCommandNumbers");
      setOverlayMaterialStates(digits, kOverlayBlendAlpha, overlayDepthTest(), false);
      m_waypointMesh->SetMaterial(digits);
      char text[32];
      formatWaitSeconds(waitTotal, text, sizeof(text));
      const std::size_t count = std::strlen(text);
      for (std::size_t k = 0; k < count; ++k) {
        const char c = text[k];
        // A character that is neither a digit nor the point is skipped but still uses up its
        // place, because the position follows k.
        const int digit = c == '.' ? 10 : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) continue;
        // Later characters lie at smaller x, 8.32 apart. WorldSpaceIconLayout likewise turns a
        // push to the right on screen into a negative x.
        const Vector3_s glyph{centre.x - n1.x - 2.8f * n2.x - 8.32f * static_cast<float>(k),
                              centre.y + 2.0f, centre.z - n1.z - 2.8f * n2.z};
        sheetCell(digit, 8, 2, u0, v0, u1, v1);
        drawOverlayQuad(*m_waypointMesh, glyph, Vector3_s{8.0f, 0.0f, 0.0f},
                        Vector3_s{0.0f, 0.0f, 8.0f}, u0, v0, u1, v1, orange);
      }
    }
    m_waypointMesh->SetSortKey(kSortWaypoints);
  }
}
