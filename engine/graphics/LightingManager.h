// qvl::LightingManager_c: the renderer's lights. The point lights are
// components of game objects; their pool files them in a grid that
// FindPointLights asks for the lights touching a box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Aabb.h"

namespace qvl {

class PointLight_c;

class LightingManager_c {
 public:
  // Registers the point-light pool.
  LightingManager_c();

  std::int32_t GetActivePointLightCount() const;
  // The point lights whose grid box overlaps the box (touching counts), in
  // creation order. Without any point light the list is left as it is.
  void FindPointLights(const Aabb_c& box, std::vector<const PointLight_c*>& lights) const;
};

}  // namespace qvl
