#include "engine/graphics/LightingManager.h"

#include "engine/components/ComponentSystem.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"

namespace qvl {

namespace {

constexpr int kLightPoolBlock = 64;

}  // namespace

LightingManager_c::LightingManager_c() {
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->RegisterPool("PointLight_c", &PointLightingComponentPool_c::Instance(),
                             kLightPoolBlock, true);
  }
}

std::int32_t LightingManager_c::GetActivePointLightCount() const {
  return PointLightingComponentPool_c::Instance().GetActiveCount();
}

void LightingManager_c::FindPointLights(const Aabb_c& box,
                                        std::vector<const PointLight_c*>& lights) const {
  const PointLightingComponentPool_c& pool = PointLightingComponentPool_c::Instance();
  if (pool.GetActiveCount() == 0) return;
  lights.clear();
  pool.Query(box, lights);
  std::size_t kept = 0;
  for (const PointLight_c* light : lights) {
    if (light->gridBounds.Intersects(box)) lights[kept++] = light;
  }
  lights.resize(kept);
}

}  // namespace qvl
