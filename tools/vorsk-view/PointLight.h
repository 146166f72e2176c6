// The point lights of the viewer's scenes, each on an object of its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/MathTypes.h"

namespace qvl {
class Object_c;
class PointLight_c;
}  // namespace qvl

namespace vorsk_view {

// A point light at the position on a new object kept in lights: the colour
// (x, y, z) at the intensity w out to innerRadius, fading to nothing at
// radius. Null when the light pool cannot make one.
qvl::PointLight_c* addPointLight(std::vector<std::unique_ptr<qvl::Object_c>>& lights,
                                 const qvl::Vector3_s& position, const qvl::Vector4_s& colour,
                                 float innerRadius, float radius);

}  // namespace vorsk_view
