// The quads every plan overlay, marker, glow and icon is built from, written
// straight into the caller's generated mesh (whose material, vertex
// declaration and sort key the caller has set): the overlay vertex, its
// fillers, solid and dashed line strips, the gradient dashed line, the blip
// that runs along a segment, the zoom-compensated sprite size and the fire
// line that stops at the first wall.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

namespace qvl {
class GeneratedMesh_c;
class VertexDeclaration_c;
}  // namespace qvl
class WorldState;

// The overlay vertex: position, texture coordinate and an RGBA colour of
// floats in 0..1.
struct OverlayVertex_s {
  float position[3];
  float uv[2];
  float colour[4];
};
static_assert(sizeof(OverlayVertex_s) == 36, "the overlay vertex is 36 bytes");

// The shared declaration of the overlay vertex, one reference for the
// caller; null without a graphics system.
qvl::VertexDeclaration_c* getOverlayVertexDeclaration();

void fillOverlayColours(OverlayVertex_s* vertices, std::int32_t count, const float colour[4]);
// points: three floats each.
void fillOverlayPositions(OverlayVertex_s* vertices, const float* points, std::int32_t count);
// A unit-length copy, or the vector itself when it is (nearly) zero.
void safeNormaliseVec3(qvl::Vector3_s& out, const qvl::Vector3_s& vector);
void lerpVec3(qvl::Vector3_s& out, float t, const qvl::Vector3_s& a, const qvl::Vector3_s& b);

// 14 pixels corrected by the ground's pixels per map unit p (clamped to
// 0.8..1.2): p = (viewport height / 2) / (tan(fov / 2) x camera height).
float overlaySpriteSizeFor(float viewportHeight, float fieldOfView, float cameraHeight);
// The same for the game view's current camera and its height in pixels; 14
// without a view or cameras.
float overlaySpriteSize();

// A strip of dashes from `from` to `to`, width wide across the side
// normalise(up x direction). A dash or gap of 0 makes it one solid piece
// from end to end; a dashed line shorter than one dash draws nothing. Full
// dashes (and a solid line) take the texture corners (s0, t0) to (s1, t1);
// with drawRemainder the piece left at the end (at most a dash) is drawn
// too, with the whole texture.
void drawDashedLine(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                    const qvl::Vector3_s& to, const qvl::Vector3_s& up, const float colour[4],
                    float width, float dash, float gap, bool drawRemainder, float s0, float t0,
                    float s1, float t1);
// The same with the colour running from colourFrom to colourTo and no
// texture coordinates.
void drawGradientDashedLine(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                            const qvl::Vector3_s& to, const qvl::Vector3_s& up,
                            const float colourFrom[4], const float colourTo[4], float width,
                            float dash, float gap, bool drawRemainder);
// A white highlight on the segment from t to t + length / 2 (fractions of
// the segment, clipped to it), halfWidth to either side, lifted by 1.3 and
// faded in with the overlays.
void drawLineBlip(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from, const qvl::Vector3_s& to,
                  float halfWidth, float length, float t, float overlayFade);
// The dashed fire line from `from` towards `to`, ending where the segment
// first enters a wall of the world (low walls passed over when
// skipLowWalls); to `to` when nothing is in the way or there is no world.
void drawFireLineToObstacle(qvl::GeneratedMesh_c& mesh, WorldState* world,
                            const qvl::Vector3_s& from, const qvl::Vector3_s& to,
                            const float colour[4], bool skipLowWalls);
// A flat quad of the corners centre - a1 - a2, centre + a1 - a2, centre + a1
// + a2 and centre - a1 + a2, with the texture corners (u0, v0) to (u1, v1),
// in one colour; it grows the mesh's bounds.
void drawOverlayQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& centre,
                     const qvl::Vector3_s& a1, const qvl::Vector3_s& a2, float u0, float v0,
                     float u1, float v1, const float colour[4]);
// The texture corners of a cell of a sheet of columns x rows cells, counted
// along the rows from the top left.
void sheetCell(int cell, int columns, int rows, float& u0, float& v0, float& u1, float& v1);
