// Geometry operations the effects share with the zone display: affine
// rotation and scale matrices, handle copies, the writers of the zone
// display's 48-byte vertices and its dashed strip.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {
class GeneratedMesh_c;
class VfxHandle_c;
}  // namespace qvl

// The zone display's vertex: position, texture coordinate, three spare
// floats, colour at byte 32.
struct ZoneVertex_s {
  float position[3];
  float uv[2];
  float spare[3];
  float colour[4];
};
static_assert(sizeof(ZoneVertex_s) == 48, "the zone vertex is 48 bytes");

// Copies the 3x3 rotation into the matrix, keeping its translation.
void setAffineRotation(qvl::AffineMatrix_s& matrix, const qvl::Matrix33_s& rotation);
// A rotation by the angle (radians) about the vertical axis.
void makeRotationY(qvl::AffineMatrix_s& matrix, float angle);
void makeScaleMatrix(qvl::AffineMatrix_s& matrix, const qvl::Vector3_s& scale);
// The rotation of a unit quaternion (x, y, z, w).
void buildRotationFromQuaternion(qvl::Matrix33_s& matrix, const qvl::Quaternion_s& q);

// Moves a counted pointer: out takes it, in becomes null.
template <typename T>
void moveHandle(T*& out, T*& in) {
  out = std::exchange(in, nullptr);
}

// Copy-constructs count handles into raw storage.
void copyHandles(const qvl::VfxHandle_c* source, std::int32_t count, void* destination);

void writeZoneColours(ZoneVertex_s* vertices, std::int32_t count, const float colour[4]);
// Positions from four-float points (the fourth value is skipped), directly
// or through an index list.
void writeZonePositions(ZoneVertex_s* vertices, const qvl::Vector4_s* points, std::int32_t count);
void writeZonePositionsIndexed(ZoneVertex_s* vertices, const qvl::Vector4_s* points,
                               const std::int32_t* indices, std::int32_t count);

// The zone display's dashed strip on its 48-byte vertices, with the rules of
// the overlays' dashed line: a dash or gap of 0 draws one solid piece from
// end to end; a dashed line shorter than one dash draws nothing; with
// drawRemainder the piece left at the end is drawn with the whole texture.
void buildDashedStrip(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s& from,
                      const qvl::Vector3_s& to, const qvl::Vector3_s& up, const float colour[4],
                      float width, float dash, float gap, bool drawRemainder, float s0, float t0,
                      float s1, float t1);
