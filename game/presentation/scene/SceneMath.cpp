/*
 * Stateless helpers for boxes, colours, viewports and generated vertices. The three gather
 * functions each fill their own part of the same interleaved nine-float vertices, so they can run
 * in any order; the sprite-sheet function overwrites only the texture coordinates.
 */
#include "game/presentation/scene/SceneMath.h"

#include <cmath>

#include "engine/graphics/RenderInterface.h"

namespace {

// Offsets within a vertex: position at 0 to 2, u and v at 3 and 4, colour at 5 to 8.
constexpr int kU = 3;
constexpr int kR = 5;

}  // namespace

qvl::Vector3_s boxHalfExtents(const qvl::Aabb_c& box) {
  return {(box.m_max.x - box.m_min.x) / 2.0f, (box.m_max.y - box.m_min.y) / 2.0f,
          (box.m_max.z - box.m_min.z) / 2.0f};
}

void shrinkBox(qvl::Aabb_c& box, float d) {
  // Half comes off each side, so an extent loses d in total: 0 to 10 with d = 2 becomes 1 to 9.
  const float half = d / 2.0f;
  box.m_min = {box.m_min.x + half, box.m_min.y + half, box.m_min.z + half};
  box.m_max = {box.m_max.x - half, box.m_max.y - half, box.m_max.z - half};
}

float boxRadius(const qvl::Aabb_c& box) {
  const qvl::Vector3_s half = boxHalfExtents(box);
  return std::sqrt(qvl::dot(half, half));
}

void lerpColour(const float a[4], const float b[4], float t, float out[4]) {
  // t is not clamped, so values outside 0 to 1 extrapolate.
  for (int i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

float clampMedian(float value, float low, float high) {
  // Sorting the ends first makes a reversed range work: value 12 with low 10 and high 0 gives 10.
  const float least = std::fmin(low, high);
  const float greatest = std::fmax(low, high);
  return std::fmax(least, std::fmin(value, greatest));
}

qvl::Viewport screenViewport(int width, int height) {
  qvl::Viewport viewport;
  viewport.left = 0;
  viewport.right = width;
  viewport.top = 0;
  viewport.bottom = height;
  viewport.minZ = 0.0f;
  viewport.maxZ = 1.0f;
  return viewport;
}

void gatherVertexPositions(float* vertices, const float* points, const std::uint16_t* indices,
                           int n) {
  for (int i = 0; i < n; ++i) {
    // Source entries are four floats apart and vertices nine: index 2 for vertex 1 copies points 8
    // to 10 into floats 9 to 11.
    for (int k = 0; k < 3; ++k) vertices[i * kSceneVertexFloats + k] = points[indices[i] * 4 + k];
  }
}

void gatherVertexTexCoords(float* vertices, const float* entries, const std::uint16_t* indices,
                           int n) {
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 2; ++k)
      vertices[i * kSceneVertexFloats + kU + k] = entries[indices[i] * 4 + k];
  }
}

void gatherVertexColours(float* vertices, const float* entries, const std::uint16_t* indices,
                         int n) {
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 4; ++k)
      vertices[i * kSceneVertexFloats + kR + k] = entries[indices[i] * 4 + k];
  }
}

float twoSecondProgress(TwoSecondProgress_s& record, std::uint32_t nowMs) {
  // The stored value latches the end. With start 1000 and now 3500 the first call returns 1.25,
  // and later calls return 1 whatever the time.
  if (record.progress >= 1.0f) return 1.0f;
  if (nowMs != record.startMs)
    record.progress = static_cast<float>(nowMs - record.startMs) / 2000.0f;
  return record.progress;
}

void setSpriteSheetCell(float* quad, int columns, int rows, int cell) {
  if (columns <= 0 || rows <= 0 || cell < 0) return;
  // Cells count along rows from 0: cell 5 of a 4 by 2 sheet is column 1, row 1, giving u 0.25 to
  // 0.5 and v 0.5 to 1.
  const float u0 = static_cast<float>(cell % columns) / static_cast<float>(columns);
  const float v0 = static_cast<float>(cell / columns) / static_cast<float>(rows);
  const float u1 = u0 + 1.0f / static_cast<float>(columns);
  const float v1 = v0 + 1.0f / static_cast<float>(rows);
  const float corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    quad[i * kSceneVertexFloats + kU] = corners[i][0];
    quad[i * kSceneVertexFloats + kU + 1] = corners[i][1];
  }
}
