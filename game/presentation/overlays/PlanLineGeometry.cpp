// The plan line of a plan overlay: one line per segment between consecutive
// plan points, solid or dashed and single or doubled by the unit's fire
// discipline and stance, a stub past the last point, moving blips on a
// selected plan and the two guide rails of the no-camera mode.
#include <cmath>

#include "engine/graphics/GeneratedMesh.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "game/presentation/overlays/OverlayPrimitives.h"
#include "game/presentation/overlays/PlanSceneComponent.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/units/Player.h"

namespace {

using qvl::Vector3_s;

// Multiplying by this turns degrees into radians; dividing by it turns radians into degrees.
constexpr float kDegrees = 3.14159265f / 180.0f;
// The input controller's mode of the no-camera selection.
constexpr int kModeNoCamera = 7;

Vector3_s toVector(const qvl::Vector4_s& p) { return {p.x, p.y, p.z}; }
Vector3_s add(const Vector3_s& a, const Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3_s sub(const Vector3_s& a, const Vector3_s& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(const Vector3_s& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

void lerpColour(const float from[4], const float to[4], float t, float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = from[i] + (to[i] - from[i]) * t;
}

}  // namespace

// How far a segment leaving a hexagonal sprite's centre along the direction
// starts: the distance to the hexagon's edge for a pull-back length.
float hexagonPullBack(const Vector3_s& direction, float pullBack) {
  float a = std::atan2(direction.z, direction.x) / kDegrees;
  // The hexagon repeats every 60 degrees, so the angle is folded into one sector. fmod keeps the
  // sign, hence the correction below: -90 becomes -30, then 30.
  a = std::fmod(a, 60.0f);
  if (a < 0.0f) a += 60.0f;
  // The sine runs over 60 to 120 degrees and stays at or above 0.866, so the division is sound.
  // Along x (a = 0) the result is the full pullBack, a corner; at a = 30 it is 0.866 of it, the
  // middle of a side.
  return 0.866f * pullBack / std::sin((a + 60.0f) * kDegrees);
}

// Pixels per map unit on the ground for the view's camera; 1 without one.
float groundPixelsPerUnit() {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  const ViewCameras_c* cameras = view != nullptr ? view->GetCameras() : nullptr;
  if (cameras == nullptr) return 1.0f;
  const CameraState_s& state = cameras->GetState();
  const float p = (static_cast<float>(view->GetHeight()) * 0.5f) /
                  (std::tan(state.fov * 0.5f) * state.position.y);
  // Callers divide by the result, so a camera at height 0 (an infinite p) or a negative p falls
  // back to 1.
  return std::isfinite(p) && p > 0.0f ? p : 1.0f;
}

// Writes the segments, then the rails, then the blips into one mesh. Once Begin has run, each way
// out goes through FinishMesh, also for an empty plan.
void PlanSceneComponent_c::RebuildLine() {
  if (m_lineMesh == nullptr) return;
  m_lineMesh->Begin(true);
  if (m_pointCount == 0 || m_unit == nullptr) {
    FinishMesh(m_lineMesh);
    return;
  }
  const float p = groundPixelsPerUnit();
  // Sizes are given in pixels and divided by p to keep them constant on screen: at p = 2 the line
  // is 1.5 units wide and a doubled line's halves lie 2.45 units to either side.
  const float lineWidth = 3.0f / p;
  const float offset = 3.5f / p * 1.4f;
  const float spriteRadius = overlaySpriteSize();
  const Vector3_s up{0.0f, 1.0f, 0.0f};
  float segmentColour[4];
  PlanColour(segmentColour);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  m_lineMesh->SetMaterial(m_lineMaterial);
  m_lineMesh->SetVertexDeclaration(m_declaration, false);
  m_lineMesh->SetSortKey(kSortLine);
  m_lineMesh->AddBoundsPoints(m_points.Data(), m_pointCount);

  const std::int32_t n = m_pointCount;
  // How much room the sprite at a point takes; a point without an edge counts as a full-sized one.
  auto radiusAt = [&](std::int32_t point) {
    const WaypointEdge* edge = m_pointEdges[point];
    return edge != nullptr && IsMinorWaypoint(*edge) ? spriteRadius * 0.5f : spriteRadius;
  };
  // Segment i runs from point i - 1 to point i and takes its flags from index i. Index n stands
  // for the stub, so the flag arrays need one entry more than there are points.
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == n && m_crouched[n] == 0 && m_holdFire[n] == 0) continue;
    Vector3_s start = toVector(m_points[i - 1]);
    float startColour[4], endColour[4];
    for (int c = 0; c < 4; ++c) startColour[c] = segmentColour[c];
    // New segments start white and turn to the plan's colour as m_fadeIn goes from 0 to 1; at 0.25
    // they are still three quarters white.
    if (i >= m_firstNewPoint && m_fadeIn < 1.0f) lerpColour(white, segmentColour, m_fadeIn, startColour);
    for (int c = 0; c < 4; ++c) endColour[c] = startColour[c];

    Vector3_s end;
    if (i < n) {
      end = toVector(m_points[i]);
    } else {
      // The stub past the last point, along the last segment that has a
      // length, or along the unit's heading.
      Vector3_s along{0.0f, 0.0f, 0.0f};
      // Walks back over repeated points, whose zero length gives no direction; with a single point
      // the loop does not run at all.
      for (std::int32_t k = n - 1; k > 0; --k) {
        const Vector3_s d = sub(toVector(m_points[k]), toVector(m_points[k - 1]));
        if (length(d) > 0.0f) {
          along = scale(d, 1.0f / length(d));
          break;
        }
      }
      if (length(along) == 0.0f) {
        const float h = m_unit->getHeading() * kDegrees;
        // Heading 0 points along -z and heading 90 along +x.
        along = {std::sin(h), 0.0f, -std::cos(h)};
      }
      end = add(start, scale(along, n < 2 ? 40.0f : 30.0f));
      // The stub fades to a fifth of its opacity at its open end.
      endColour[3] *= 0.2f;
    }
    Vector3_s u;
    safeNormaliseVec3(u, sub(end, start));
    // Pulls the line back to the sprite's edge, less one unit so that it reaches slightly under
    // it. The direction was taken from the untrimmed points. For two identical points u is zero,
    // nothing moves, and the strip of zero length is not drawn.
    start = add(start, scale(u, hexagonPullBack(u, radiusAt(i - 1) - 1.0f)));
    if (i < n) end = sub(end, scale(u, hexagonPullBack(u, radiusAt(i) - 1.0f)));

    const bool dashed = m_blocked[i] != 0 || m_holdFire[i] != 0;
    const Vector3_s side{-u.z, 0.0f, u.x};
    const int lines = m_crouched[i] != 0 ? 2 : 1;
    for (int k = 0; k < lines; ++k) {
      const Vector3_s shift = lines == 2 ? scale(side, k == 0 ? offset : -offset) : Vector3_s{0, 0, 0};
      const Vector3_s a = add(start, shift);
      const Vector3_s b = add(end, shift);
      if (dashed)
        drawGradientDashedLine(*m_lineMesh, b, a, up, endColour, startColour, lineWidth, 3.0f, 3.0f,
                               true);
      else
        drawGradientDashedLine(*m_lineMesh, a, b, up, startColour, endColour, lineWidth, 0.0f, 0.0f,
                               true);
    }
  }

  // Must come before the blips or after them, not between: it switches material and sort key and
  // puts back those of the line.
  DrawGuideRails(p, segmentColour);

  if ((m_displayState == 2 || m_displayState == 3) && n > 1) {
    m_lineMesh->SetMaterial(m_blipMaterial);
    const float fade = currentOverlayFade();
    for (std::int32_t i = 1; i < n; ++i) {
      const Vector3_s a = toVector(m_points[i - 1]);
      const Vector3_s b = toVector(m_points[i]);
      Vector3_s u;
      safeNormaliseVec3(u, sub(b, a));
      const Vector3_s from = add(a, scale(u, 12.0f));
      const Vector3_s to = sub(b, scale(u, 12.0f));
      float segmentLength = length(sub(to, from));
      // Keeps the division below from meeting zero when the two trimmed ends coincide.
      if (segmentLength == 0.0f) segmentLength = 1.0f;
      const float f = (120.0f / p) / segmentLength;
      // f is 120 pixels as a fraction of the segment: at p = 2 and a length of 240 it is 0.25. One
      // turn of the phase then takes t from -0.25 through 0.5 to 1.25, so the blip enters before
      // the start and leaves past the end. The segments share one phase and run in step.
      const float t = (m_blipPhase - std::floor(m_blipPhase)) * (2.0f * f + 1.0f) - f;
      // A doubled line gets a blip on each half, at the same offset as the lines themselves.
      if (m_crouched[i] != 0) {
        const Vector3_s shift = scale(Vector3_s{-u.z, 0.0f, u.x}, offset);
        drawLineBlip(*m_lineMesh, add(from, shift), add(to, shift), 2.5f / p, f, t, fade);
        drawLineBlip(*m_lineMesh, sub(from, shift), sub(to, shift), 2.5f / p, f, t, fade);
      } else {
        drawLineBlip(*m_lineMesh, from, to, 2.5f / p, f, t, fade);
      }
    }
  }
  FinishMesh(m_lineMesh);
}

void PlanSceneComponent_c::DrawGuideRails(float pixelsPerUnit, const float* /*unitColour*/) {
  const InputController_c* input = InputController_c::Instance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (m_displayState != 3 || input == nullptr || editor == nullptr || view == nullptr) return;
  const bool noCameraMode = input->GetMode() == kModeNoCamera;
  if (!noCameraMode && !input->GetNoCameraModeRedirect()) return;
  const Waypoint* waypoint = editor->getCurrent().getWaypoint();
  if (waypoint == nullptr) return;
  const float width = static_cast<float>(view->GetWidth());
  const float height = static_cast<float>(view->GetHeight());
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  // Both rails or none: if either screen point misses the ground, nothing is drawn. On a screen of
  // 1920 x 1080 the points are (288, 885.6) and (1651.2, 885.6).
  if (!projectScreenToGround(0.15f * width, 0.82f * height, ax, ay) ||
      !projectScreenToGround(0.86f * width, 0.82f * height, bx, by))
    return;
  const float railWidth = 5.0f / pixelsPerUnit;
  // Outside the mode itself, when just the redirect is on, the rails are faint at the screen end
  // but still opaque at the waypoint.
  const float alpha = noCameraMode ? 1.0f : 0.15f;
  const float screenEnd[4] = {1.0f, 0.6f, 0.0f, alpha};
  const float waypointEnd[4] = {1.0f, 0.6f, 0.0f, 1.0f};
  // Folds the phase into 0 to 2, so 3.5 becomes 1.5.
  const float slide = m_slidePhase - 2.0f * std::floor(m_slidePhase / 2.0f);
  const Vector3_s target{waypoint->x, 1.0f, waypoint->y};
  m_lineMesh->SetMaterial(m_materialCopy);
  m_lineMesh->SetSortKey(kSortRails);
  for (const Vector3_s& from : {Vector3_s{ax, 1.0f, ay}, Vector3_s{bx, 1.0f, by}}) {
    Vector3_s u;
    safeNormaliseVec3(u, sub(target, from));
    // The start moves by up to four rail widths, which is exactly one dash plus one gap, so the
    // jump back to 0 does not show and the dashes seem to flow towards the waypoint.
    const Vector3_s start = add(from, scale(u, 2.0f * railWidth * slide));
    drawGradientDashedLine(*m_lineMesh, start, target, Vector3_s{0.0f, 1.0f, 0.0f}, screenEnd,
                           waypointEnd, railWidth, 2.0f * railWidth, 2.0f * railWidth, true);
  }
  // RebuildLine goes on writing to this mesh, so the line's sort key and material have to be put
  // back. The early returns above come before either is changed.
  m_lineMesh->SetSortKey(kSortLine);
  m_lineMesh->SetMaterial(m_lineMaterial);
}
