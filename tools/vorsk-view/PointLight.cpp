/*
 * Makes a point light component on a new object owned by the caller's list, so the returned
 * pointer is good only while that entry lives.
 */
#include "tools/vorsk-view/PointLight.h"

#include "engine/components/Object.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"

namespace vorsk_view {

qvl::PointLight_c* addPointLight(std::vector<std::unique_ptr<qvl::Object_c>>& lights,
                                 const qvl::Vector3_s& position, const qvl::Vector4_s& colour,
                                 float innerRadius, float radius) {
  lights.push_back(std::make_unique<qvl::Object_c>());
  auto* light = static_cast<qvl::PointLight_c*>(
      lights.back()->AddComponent(qvl::PointLightingComponentPool_c::Instance().GetTypeId()));
  if (!light) return nullptr;
  light->SetPosition(position);
  light->innerRadius = innerRadius;
  light->radius = radius;
  // The reciprocal of the fading band's width: radii of 100 and 300 give 1/200, or 0.005. The
  // radius must be greater than innerRadius, as equal values would divide by zero.
  light->falloffScale = 1.0f / (light->radius - light->innerRadius);
  light->colour[0] = colour.x;
  light->colour[1] = colour.y;
  light->colour[2] = colour.z;
  light->colour[3] = colour.w;
  return light;
}

}  // namespace vorsk_view
