/*
 * Gives effects their matrix builders, their bulk writers for zone vertices and a builder for
 * solid or dashed strips. The matrices are for row vectors: rows 0 to 2 hold where the x, y and z
 * axes go, and row 3 the translation. The strip builder works out one direction and one sideways
 * vector for the whole line, then has each piece written into the mesh as a quad of its own.
 */
#include "game/presentation/effects/EffectOperations.h"

#include <cmath>
#include <new>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxHandle.h"

namespace {

using qvl::Vector3_s;

Vector3_s add(const Vector3_s& a, const Vector3_s& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3_s sub(const Vector3_s& a, const Vector3_s& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3_s scale(const Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

void setZoneVertex(ZoneVertex_s& vertex, const Vector3_s& position, float u, float v,
                   const float colour[4]) {
  vertex.position[0] = position.x;
  vertex.position[1] = position.y;
  vertex.position[2] = position.z;
  vertex.uv[0] = u;
  vertex.uv[1] = v;
  // The spare floats are cleared too, so that nothing left in the mesh's memory reaches the
  // vertex.
  vertex.spare[0] = vertex.spare[1] = vertex.spare[2] = 0.0f;
  for (int i = 0; i < 4; ++i) vertex.colour[i] = colour[i];
}

// One quad from p along the direction for the length, side being half the
// width across.
void emitStripQuad(qvl::GeneratedMesh_c& mesh, const Vector3_s& p, const Vector3_s& direction,
                   const Vector3_s& side, float length, const float colour[4], float s0, float t0,
                   float s1, float t1) {
  // Four corners and six indices make two triangles. When the mesh gives no room, this quad is
  // dropped and the strip goes on.
  auto* vertices = static_cast<ZoneVertex_s*>(mesh.Allocate(4, 6));
  if (vertices == nullptr) return;
  const Vector3_s end = add(p, scale(direction, length));
  // s runs against the direction: s0 is at the far end and s1 at p, while t0 is on the minus side
  // and t1 on the plus side.
  setZoneVertex(vertices[0], sub(end, side), s0, t0, colour);
  setZoneVertex(vertices[1], sub(p, side), s1, t0, colour);
  setZoneVertex(vertices[2], add(p, side), s1, t1, colour);
  setZoneVertex(vertices[3], add(end, side), s0, t1, colour);
  mesh.AddQuadIndices(0, 1, 2, 3);
}

}  // namespace

// Leaves row 3 alone, so a translation already in the matrix survives; the two builders below
// overwrite the whole matrix and zero that row.
void setAffineRotation(qvl::AffineMatrix_s& matrix, const qvl::Matrix33_s& rotation) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) matrix.m[row][column] = rotation.m[row][column];
  }
}

void makeRotationY(qvl::AffineMatrix_s& matrix, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // A quarter turn sends the x axis to (0, 0, -1) and the z axis to (1, 0, 0).
  matrix = qvl::AffineMatrix_s{{{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}, {0.0f, 0.0f, 0.0f}}};
}

void makeScaleMatrix(qvl::AffineMatrix_s& matrix, const qvl::Vector3_s& scale) {
  matrix = qvl::AffineMatrix_s{
      {{scale.x, 0.0f, 0.0f}, {0.0f, scale.y, 0.0f}, {0.0f, 0.0f, scale.z}, {0.0f, 0.0f, 0.0f}}};
}

// Expects a unit quaternion, as nothing is normalised here. A quarter turn about y, (0, 0.7071, 0,
// 0.7071), gives a first row of (0, 0, -1), the same as makeRotationY.
void buildRotationFromQuaternion(qvl::Matrix33_s& matrix, const qvl::Quaternion_s& q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  matrix.m[0][0] = 1.0f - 2.0f * (yy + zz);
  matrix.m[0][1] = 2.0f * (xy + wz);
  matrix.m[0][2] = 2.0f * (xz - wy);
  matrix.m[1][0] = 2.0f * (xy - wz);
  matrix.m[1][1] = 1.0f - 2.0f * (xx + zz);
  matrix.m[1][2] = 2.0f * (yz + wx);
  matrix.m[2][0] = 2.0f * (xz + wy);
  matrix.m[2][1] = 2.0f * (yz - wx);
  matrix.m[2][2] = 1.0f - 2.0f * (xx + yy);
}

void copyHandles(const qvl::VfxHandle_c* source, std::int32_t count, void* destination) {
  auto* out = static_cast<qvl::VfxHandle_c*>(destination);
  // Constructs the copies in place, so the destination must be raw, aligned storage for count
  // handles; live handles there would be overwritten without being destroyed. Whoever owns the
  // storage must destroy the copies.
  for (std::int32_t i = 0; i < count; ++i) new (out + i) qvl::VfxHandle_c(source[i]);
}

void writeZoneColours(ZoneVertex_s* vertices, std::int32_t count, const float colour[4]) {
  for (std::int32_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) vertices[i].colour[c] = colour[c];
  }
}

void writeZonePositions(ZoneVertex_s* vertices, const qvl::Vector4_s* points, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    vertices[i].position[0] = points[i].x;
    vertices[i].position[1] = points[i].y;
    vertices[i].position[2] = points[i].z;
  }
}

void writeZonePositionsIndexed(ZoneVertex_s* vertices, const qvl::Vector4_s* points,
                               const std::int32_t* indices, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    // Lets several vertices share a point: indices {2, 0, 2} put point 2 in vertices 0 and 2. Each
    // index must lie within the points array.
    const qvl::Vector4_s& point = points[indices[i]];
    vertices[i].position[0] = point.x;
    vertices[i].position[1] = point.y;
    vertices[i].position[2] = point.z;
  }
}

void buildDashedStrip(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                      const qvl::Vector3_s& to, const qvl::Vector3_s& up, const float colour[4],
                      float width, float dash, float gap, bool drawRemainder, float s0, float t0,
                      float s1, float t1) {
  const Vector3_s delta = sub(to, from);
  const float total = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // Written as a negation so that a NaN length is turned away along with zero, before the division
  // by the length below.
  if (!(total > 0.0f)) return;
  // A zero dash or gap means one quad for the whole line, so the texture spans it once instead of
  // once per dash.
  const bool solid = dash == 0.0f || gap == 0.0f;
  // Only a dashed strip can be shorter than its dash; a solid one is always
  // drawn from end to end.
  if (!solid && total < dash) return;
  if (solid) {
    dash = total;
    gap = 0.0f;
  }
  const Vector3_s direction = scale(delta, 1.0f / total);
  Vector3_s side{direction.y * up.z - direction.z * up.y, direction.z * up.x - direction.x * up.z,
                 direction.x * up.y - direction.y * up.x};
  const float sideLength = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
  // When the line runs along up, the cross product is zero; it is then left at zero, which gives a
  // strip without width instead of a division by zero.
  if (sideLength > 0.0f) side = scale(side, 1.0f / sideLength);
  side = scale(side, width * 0.5f);
  const qvl::Vector4_s ends[2] = {{from.x, from.y, from.z, 1.0f}, {to.x, to.y, to.z, 1.0f}};
  // The bounds get the line's two ends only, not the half width to either side.
  mesh.AddBoundsPoints(ends, 2);

  if (solid) {
    emitStripQuad(mesh, from, direction, side, total, colour, s0, t0, s1, t1);
    return;
  }
  float done = 0.0f;
  float left = total;
  // With a total of 10, a dash of 3 and a gap of 1, dashes start at 0 and 4 and 2 is left over.
  // The test is strict, so with a total of 8 the second dash falls to the remainder step. The loop
  // needs a positive dash + gap to come to an end.
  while (dash + gap < left) {
    emitStripQuad(mesh, add(from, scale(direction, done)), direction, side, dash, colour, s0, t0,
                  s1, t1);
    done += dash + gap;
    left -= dash + gap;
  }
  // The remainder starts where the next dash would and is at most one dash long: 2 in the case of
  // 10, 3 in that of 8. Slivers up to 0.001 are skipped. It shows the whole 0 to 1 texture, not
  // the caller's coordinates.
  if (left > 0.001f && drawRemainder) {
    emitStripQuad(mesh, add(from, scale(direction, done)), direction, side,
                  left < dash ? left : dash, colour, 0.0f, 0.0f, 1.0f, 1.0f);
  }
}
