/*
 * Turns lines, highlights and flat rectangles into quads of four vertices and six indices. The two
 * dashed line functions pack colours and texture corners into a StripStyle_s and hand it to
 * drawStrip, which cuts the line into pieces that emitPiece writes one by one. The fire line first
 * casts a segment through the world, then goes the same way with its end moved to the nearest
 * wall. The blip and the overlay quad allocate and fill their four vertices themselves. No state
 * is kept here between calls; the sprite size is worked out afresh from the current camera.
 */
#include "game/presentation/overlays/OverlayPrimitives.h"

#include <cmath>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/presentation/scene/CameraState.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/scene/ViewCameras.h"

namespace {

using qvl::Vector3_s;

Vector3_s add(const Vector3_s& a, const Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3_s sub(const Vector3_s& a, const Vector3_s& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// The order of the operands sets the sign: (0, 1, 0) x (1, 0, 0) is (0, 0, -1), and swapping the
// two gives (0, 0, 1).
Vector3_s cross(const Vector3_s& a, const Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(const Vector3_s& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Fills all nine floats of the vertex, so nothing the allocated memory held before is left in it.
void setVertex(OverlayVertex_s& vertex, const Vector3_s& position, float u, float v,
               const float colour[4]) {
  vertex.position[0] = position.x;
  vertex.position[1] = position.y;
  vertex.position[2] = position.z;
  vertex.uv[0] = u;
  vertex.uv[1] = v;
  for (int i = 0; i < 4; ++i) vertex.colour[i] = colour[i];
}

// What a strip's quads look like: one colour, or a gradient along the line.
struct StripStyle_s {
  // Both colour pointers are borrowed from the caller's arrays, which must live until the draw
  // call returns.
  const float* colourFrom;
  const float* colourTo;  // null: one colour
  float s0, t0, s1, t1;
};

// The colour of a corner that still has `left` to go to the line's end.
void cornerColour(const StripStyle_s& style, float left, float total, float out[4]) {
  if (style.colourTo == nullptr) {
    for (int i = 0; i < 4; ++i) out[i] = style.colourFrom[i];
    return;
  }
  // k is 1 at the line's start and 0 at its end: on a line of 10, a corner 6 along has 4 left, so
  // k = 0.4 and the colour is 40% colourFrom.
  float k = left / total;
  // Subtracting lengths in floats can put `left` a hair outside 0 to total; without the clamp the
  // colour would overshoot its two ends.
  k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
  for (int i = 0; i < 4; ++i)
    out[i] = style.colourTo[i] + (style.colourFrom[i] - style.colourTo[i]) * k;
}

// One quad from start along the direction for the length; `done` is how far
// start lies from the line's beginning.
void emitPiece(qvl::GeneratedMesh_c& mesh, const Vector3_s& start, const Vector3_s& direction,
               const Vector3_s& side, float pieceLength, float done, float total,
               const StripStyle_s& style, float s0, float t0, float s1, float t1) {
  // When the mesh gives no room, this piece alone is left out; drawStrip still tries the ones
  // after it.
  auto* vertices = static_cast<OverlayVertex_s*>(mesh.Allocate(4, 6));
  if (vertices == nullptr) return;
  const Vector3_s end = add(start, scale(direction, pieceLength));
  float startColour[4];
  float endColour[4];
  cornerColour(style, total - done, total, startColour);
  cornerColour(style, total - done - pieceLength, total, endColour);
  setVertex(vertices[0], sub(start, side), s0, t0, startColour);
  setVertex(vertices[1], sub(end, side), s1, t0, endColour);
  setVertex(vertices[2], add(end, side), s1, t1, endColour);
  setVertex(vertices[3], add(start, side), s0, t1, startColour);
  mesh.AddQuadIndices(0, 1, 2, 3);
}

void drawStrip(qvl::GeneratedMesh_c& mesh, const Vector3_s& from, const Vector3_s& to,
               const Vector3_s& up, float width, float dash, float gap, bool drawRemainder,
               const StripStyle_s& style) {
  const Vector3_s delta = sub(to, from);
  const float total = length(delta);
  // Written as a negation so that a NaN length is turned away too, before the division by total
  // below.
  if (!(total > 0.0f)) return;
  const bool solid = dash == 0.0f || gap == 0.0f;
  // Only a dashed line can be shorter than its dash; a solid one is always
  // drawn from end to end.
  if (!solid && total < dash) return;
  if (solid) {
    dash = total;
    gap = 0.0f;
  }
  const Vector3_s direction = scale(delta, 1.0f / total);
  Vector3_s side;
  // A line parallel to `up` has a zero cross product, which safeNormaliseVec3 passes through, so
  // the strip then has no width.
  safeNormaliseVec3(side, cross(up, direction));
  side = scale(side, width * 0.5f);
  // The bounds grow by the two ends of the centre line; the half width to either side is not
  // counted in.
  const qvl::Vector4_s ends[2] = {{from.x, from.y, from.z, 1.0f}, {to.x, to.y, to.z, 1.0f}};
  mesh.AddBoundsPoints(ends, 2);

  if (solid) {
    emitPiece(mesh, from, direction, side, total, 0.0f, total, style, style.s0, style.t0,
              style.s1, style.t1);
    return;
  }
  float done = 0.0f;
  float left = total;
  // Ends because dash + gap is above zero: zeros went the solid way, and negative values must not
  // be passed in. With a length of 10, a dash of 3 and a gap of 3, one dash is drawn at 0 to 3,
  // then 4 is left, which is not more than 6.
  while (left > dash + gap) {
    emitPiece(mesh, add(from, scale(direction, done)), direction, side, dash, done, total, style,
              style.s0, style.t0, style.s1, style.t1);
    done += dash + gap;
    left -= dash + gap;
  }
  // Up to a whole period can be left here, so the piece is cut to one dash: in the example above
  // it covers 6 to 9. Leftovers of 0.001 or less would be invisible slivers and are dropped.
  if (left > 0.001f && drawRemainder) {
    emitPiece(mesh, add(from, scale(direction, done)), direction, side, left < dash ? left : dash,
              done, total, style, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}

}  // namespace

qvl::VertexDeclaration_c* getOverlayVertexDeclaration() {
  qvl::ResourceInterface_c* resources = qvl::GraphicsSystem_c::GetResourceInterface();
  if (resources == nullptr) return nullptr;
  // The order and the float counts must follow OverlayVertex_s: 3 + 2 + 4 floats are its 36 bytes.
  const qvl::VertexElementRecord_s elements[] = {
      {qvl::kUsagePosition, 0, qvl::kElementFloat, 3},
      {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
      {qvl::kUsageColour, 0, qvl::kElementFloat, 4},
  };
  return resources->GetVertexDeclaration(3, elements);
}

// Touches the colours alone, so it can run before or after the positions are filled; a count of
// zero or less writes nothing.
void fillOverlayColours(OverlayVertex_s* vertices, std::int32_t count, const float colour[4]) {
  for (std::int32_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) vertices[i].colour[c] = colour[c];
  }
}

void fillOverlayPositions(OverlayVertex_s* vertices, const float* points, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // The points are packed without padding: vertex 2 reads floats 6, 7 and 8.
    for (int c = 0; c < 3; ++c) vertices[i].position[c] = points[i * 3 + c];
  }
}

void safeNormaliseVec3(qvl::Vector3_s& out, const qvl::Vector3_s& vector) {
  const float squared = vector.x * vector.x + vector.y * vector.y + vector.z * vector.z;
  // The limit is on the squared length, so vectors shorter than about 0.0032 come back unchanged
  // and the division never meets zero. Callers must therefore not count on a unit length. `out`
  // may be the same object as `vector`, as the result is complete before it is stored.
  if (squared > 0.00001f) {
    const float inverse = 1.0f / std::sqrt(squared);
    out = scale(vector, inverse);
  } else {
    out = vector;
  }
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extend the line beyond
// them.
void lerpVec3(qvl::Vector3_s& out, float t, const qvl::Vector3_s& a, const qvl::Vector3_s& b) {
  out = add(a, scale(sub(b, a), t));
}

float overlaySpriteSizeFor(float viewportHeight, float fieldOfView, float cameraHeight) {
  float perUnit = (viewportHeight * 0.5f) / (std::tan(fieldOfView * 0.5f) * cameraHeight);
  // The negated test also catches NaN. With a viewport of 1080 and a field of view of 90 degrees
  // (passed in radians), a camera height of 540 gives 1 and a size of 14; a height of 1080 gives
  // 0.5, raised to 0.8, and a size of 17.5.
  if (!(perUnit >= 0.8f)) perUnit = 0.8f;
  if (perUnit > 1.2f) perUnit = 1.2f;
  return 14.0f / perUnit;
}

float overlaySpriteSize() {
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  const ViewCameras_c* cameras = view != nullptr ? view->GetCameras() : nullptr;
  if (cameras == nullptr) return 14.0f;
  const CameraState_s& state = cameras->GetState();
  return overlaySpriteSizeFor(static_cast<float>(view->GetHeight()), state.fov, state.position.y);
}

void drawDashedLine(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                    const qvl::Vector3_s& to, const qvl::Vector3_s& up, const float colour[4],
                    float width, float dash, float gap, bool drawRemainder, float s0, float t0,
                    float s1, float t1) {
  // The null second colour makes cornerColour copy the first one to every corner.
  drawStrip(mesh, from, to, up, width, dash, gap, drawRemainder,
            StripStyle_s{colour, nullptr, s0, t0, s1, t1});
}

void drawGradientDashedLine(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                            const qvl::Vector3_s& to, const qvl::Vector3_s& up,
                            const float colourFrom[4], const float colourTo[4], float width,
                            float dash, float gap, bool drawRemainder) {
  drawStrip(mesh, from, to, up, width, dash, gap, drawRemainder,
            StripStyle_s{colourFrom, colourTo, 0.0f, 0.0f, 0.0f, 0.0f});
}

void drawLineBlip(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from, const qvl::Vector3_s& to,
                  float halfWidth, float length, float t, float overlayFade) {
  // The start is held at 0 and the end at 1: with length 0.4, t = -0.1 covers 0 to 0.1 and t = 0.9
  // covers 0.9 to 1.
  const float begin = t > 0.0f ? t : 0.0f;
  const float endT = t + length * 0.5f;
  const float end = endT < 1.0f ? endT : 1.0f;
  Vector3_s direction;
  safeNormaliseVec3(direction, sub(to, from));
  // The direction turned by a quarter in the ground plane, so the highlight lies flat for a level
  // segment.
  const Vector3_s side = scale(Vector3_s{-direction.z, 0.0f, direction.x}, halfWidth);
  const Vector3_s lift{0.0f, 1.3f, 0.0f};
  Vector3_s a;
  Vector3_s b;
  lerpVec3(a, begin, from, to);
  lerpVec3(b, end, from, to);
  a = add(a, lift);
  b = add(b, lift);
  auto* vertices = static_cast<OverlayVertex_s*>(mesh.Allocate(4, 6));
  if (vertices == nullptr) return;
  const float colour[4] = {1.0f, 1.0f, 1.0f, overlayFade};
  setVertex(vertices[0], sub(a, side), 0.0f, 0.0f, colour);
  setVertex(vertices[1], sub(b, side), 1.0f, 0.0f, colour);
  setVertex(vertices[2], add(b, side), 1.0f, 1.0f, colour);
  setVertex(vertices[3], add(a, side), 0.0f, 1.0f, colour);
  qvl::Vector4_s corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] = {vertices[i].position[0], vertices[i].position[1], vertices[i].position[2], 1.0f};
  mesh.AddBoundsPoints(corners, 4);
  mesh.AddQuadIndices(0, 1, 2, 3);
}

void drawFireLineToObstacle(qvl::GeneratedMesh_c& mesh, WorldState* world,
                            const qvl::Vector3_s& from, const qvl::Vector3_s& to,
                            const float colour[4], bool skipLowWalls) {
  Vector3_s end{to.x, from.y, to.z};
  if (world != nullptr) {
    world->castSegment(from.x, from.z, to.x, to.z, nullptr, true, false, -1.0f);
    // Hits are compared by t and need not come sorted: after 0.7, a hit at 0.3 replaces it.
    // Objects that are not wall blocks fail the cast and do not stop the line.
    float nearest = 2.0f;
    for (const RayHit& hit : world->getHitBuffer()) {
      const auto* wall = dynamic_cast<const WallBlock*>(hit.object);
      if (wall == nullptr || (skipLowWalls && wall->isLowWall())) continue;
      if (hit.t < nearest) {
        nearest = hit.t;
        // The world is flat, so the hit point's y is the scene's z; the height stays that of the
        // start.
        end = Vector3_s{hit.point.x, from.y, hit.point.y};
      }
    }
  }
  drawDashedLine(mesh, from, end, Vector3_s{0.0f, 1.0f, 0.0f}, colour, 1.5f, 2.0f, 2.0f, true,
                 0.0f, 0.0f, 1.0f, 1.0f);
}

void drawOverlayQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& centre,
                     const qvl::Vector3_s& a1, const qvl::Vector3_s& a2, float u0, float v0,
                     float u1, float v1, const float colour[4]) {
  auto* vertices = static_cast<OverlayVertex_s*>(mesh.Allocate(4, 6));
  if (vertices == nullptr) return;
  // a1 and a2 are half extents: (10, 0, 0) and (0, 0, 10) give a quad 20 by 20, with u running
  // along a1 and v along a2. The corners go round the edge in order, as AddQuadIndices gets them
  // as 0, 1, 2, 3.
  setVertex(vertices[0], sub(sub(centre, a1), a2), u0, v0, colour);
  setVertex(vertices[1], sub(add(centre, a1), a2), u1, v0, colour);
  setVertex(vertices[2], add(add(centre, a1), a2), u1, v1, colour);
  setVertex(vertices[3], add(sub(centre, a1), a2), u0, v1, colour);
  qvl::Vector4_s corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] = {vertices[i].position[0], vertices[i].position[1], vertices[i].position[2], 1.0f};
  mesh.AddBoundsPoints(corners, 4);
  mesh.AddQuadIndices(0, 1, 2, 3);
}

void sheetCell(int cell, int columns, int rows, float& u0, float& v0, float& u1, float& v1) {
  // Cell 5 of a sheet of 4 x 2 is column 1, row 1, so u runs from 0.25 to 0.5 and v from 0.5 to 1.
  // The cell must lie in 0 to columns x rows - 1, and neither count may be 0.
  const int column = cell % columns;
  const int row = cell / columns;
  u0 = static_cast<float>(column) / static_cast<float>(columns);
  v0 = static_cast<float>(row) / static_cast<float>(rows);
  u1 = static_cast<float>(column + 1) / static_cast<float>(columns);
  v1 = static_cast<float>(row + 1) / static_cast<float>(rows);
}
