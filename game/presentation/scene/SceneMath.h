// The small operations the presentation shares beside the engine's matrix
// and vector ones: boxes, colours, the screen viewport, filling generated
// vertices (nine floats each: x, y, z, u, v, r, g, b, a) from indexed
// tables, a two-second progress and sprite-sheet cells.
#pragma once

#include <cstdint>

#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {
struct Viewport;
}  // namespace qvl

// The floats of one generated vertex.
constexpr int kSceneVertexFloats = 9;

// (max - min) / 2 on each axis.
qvl::Vector3_s boxHalfExtents(const qvl::Aabb_c& box);
// Moves each face in by d / 2.
void shrinkBox(qvl::Aabb_c& box, float d);
// The length of the half-extent vector.
float boxRadius(const qvl::Aabb_c& box);
// a + (b - a) t on the four channels (RGBA).
void lerpColour(const float a[4], const float b[4], float t, float out[4]);
// The median of the three values, so a range given upside down still gives
// one of its ends.
float clampMedian(float value, float low, float high);
// The screen's viewport: (0, width, 0, height, depth 0 to 1).
qvl::Viewport screenViewport(int width, int height);
// For each of n vertices: its x, y, z from the first three floats of the
// four-float point at its index; its u, v from the first two of the entry;
// its r, g, b, a from the four floats of the entry.
void gatherVertexPositions(float* vertices, const float* points, const std::uint16_t* indices,
                           int n);
void gatherVertexTexCoords(float* vertices, const float* entries, const std::uint16_t* indices,
                           int n);
void gatherVertexColours(float* vertices, const float* entries, const std::uint16_t* indices,
                         int n);

// A progress over two seconds from a start time (milliseconds).
struct TwoSecondProgress_s {
  std::uint32_t startMs = 0;
  float progress = 0.0f;
};
// 1 once the progress has reached 1; otherwise, when the time differs from
// the start, (now - start) / 2000 (not held below 1 here).
float twoSecondProgress(TwoSecondProgress_s& record, std::uint32_t nowMs);
// Gives the quad's four vertices the texture corners of cell c of a sheet
// of a columns and b rows: (u0, v0), (u1, v0), (u1, v1), (u0, v1).
void setSpriteSheetCell(float* quad, int columns, int rows, int cell);
