// qvl::LightingManager_c: the renderer's lights. The draw operations ask it
// for the point lights that touch an item's box; it answers from the point
// lights of its source, which the point-light components become once they
// exist and which until then is given by whoever owns the lights.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {

struct PointLight_s {
  Vector3_s position{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  // Red, green, blue and intensity.
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class PointLightSource_c {
 public:
  virtual ~PointLightSource_c() = default;
  virtual std::int32_t GetActiveLightCount() const = 0;
  // The lights touching the box, in the source's order.
  virtual void FindLights(const Aabb_c& box, std::vector<const PointLight_s*>& lights) const = 0;
};

class LightingManager_c {
 public:
  // Not owned; null: no point lights.
  void SetPointLightSource(const PointLightSource_c* source) { m_source = source; }
  std::int32_t GetActivePointLightCount() const {
    return m_source ? m_source->GetActiveLightCount() : 0;
  }
  // Empties lights, then adds the point lights touching the box.
  void FindPointLights(const Aabb_c& box, std::vector<const PointLight_s*>& lights) const;

 private:
  const PointLightSource_c* m_source = nullptr;
};

}  // namespace qvl
