#include "engine/graphics/LightingManager.h"

namespace qvl {

void LightingManager_c::FindPointLights(const Aabb_c& box,
                                        std::vector<const PointLight_s*>& lights) const {
  lights.clear();
  if (m_source) m_source->FindLights(box, lights);
}

}  // namespace qvl
