// SliceMesh: cuts a static mesh by a plane into a new mesh of the same
// vertex format holding what lies on the plane's kept side, optionally
// feeding the cut outline to a section cap builder.
#pragma once

#include "engine/graphics/SectionCapBuilder.h"

namespace qvl {

class Mesh_c;

struct SliceRequest_s {
  SlicePlane_s plane;
  // Collects the cut outline when given.
  SectionCapBuilder_c* cap = nullptr;
};

// A new unnamed mesh with one reference for the caller, its draw items
// those of the source that kept triangles, over new buffers, their bounds
// cut to what is left. Null, with a debug-log line naming the mesh, for a
// mesh that cannot be sliced (skinned, more than two streams, 65536 indices
// or more, not a 16-bit triangle list) and for a cut that leaves nothing.
Mesh_c* SliceMesh(Mesh_c* mesh, const SliceRequest_s& request);

}  // namespace qvl
