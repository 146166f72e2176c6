// BuildCapMesh: the flat mesh that closes the cross-section a slice cut,
// from the outline a section cap builder collected, with a draw item of the
// cap's material and a shadow-casting copy.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/SectionCapBuilder.h"

namespace qvl {

class Material_c;
class Mesh_c;

// May edit the cap's geometry before it is uploaded: its vertices and its
// triangles (three vertex indices each, one vertex per section point).
class CapCustomiser_c {
 public:
  virtual ~CapCustomiser_c() = default;
  virtual void Customise(const SectionCapBuilder_c& builder,
                         const Vector_c<std::uint16_t>& segmentIndices,
                         Vector_c<CapVertex_s>& vertices, Vector_c<std::uint16_t>& triangles) = 0;
};

struct CapMeshSettings_s {
  // Texture coordinates per unit of plane coordinate.
  float textureScale = 1.0f;
  // Required.
  Material_c* material = nullptr;
  CapCustomiser_c* customiser = nullptr;
};

// A new unnamed mesh of "+PositionNormalTangentTexCoord" vertices with one
// reference for the caller; the positions of its vertices are swapped into
// positions. Null, with everything it made released, without a material,
// without a closed outline of at least three segments, when no loop gives
// a triangle, or when the customiser leaves a triangle beyond the vertices.
Mesh_c* BuildCapMesh(const CapMeshSettings_s& settings, SectionCapBuilder_c& builder,
                     Vector_c<Vector3_s>& positions);

}  // namespace qvl
