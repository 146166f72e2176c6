/*
 * Ties the planner's shared culling setting to its lifetime and builds its occupancy grid on
 * request.
 */
#include "game/ai/Charon.h"

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/WorldState.h"

namespace {
constexpr const char* kCullingName = "Enable AI culling";
constexpr const char* kCullingGroup = "Game";
}  // namespace

Charon::Charon() {
  if (qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance())
    m_cullingVar = config->GetBool(kCullingName, kCullingGroup, false, true, true);
}

Charon::~Charon() {
  // Another planner may have deleted the shared variable already.
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  // The stored pointer is only compared, not dereferenced, until the lookup by name confirms that
  // it is still registered.
  if (config != nullptr && m_cullingVar != nullptr &&
      config->FindVariable(kCullingName, kCullingGroup) == m_cullingVar)
    config->DeleteVariable(m_cullingVar);
}

void Charon::rebuildGrid() {
  // Assigning destroys the previous grid, so pointers taken earlier from getGrid become invalid.
  m_grid = std::make_unique<AIOccupancyGrid>();
  m_grid->build();
}
