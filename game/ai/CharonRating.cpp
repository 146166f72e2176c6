// Rating a scenario: the unit's cells are rated slice by slice while a copy
// of the scenario's world plays the turn on, and cells that would not stay
// good long enough for the unit to win there are pruned afterwards.
#include <cmath>
#include <cstdlib>

#include "game/ai/Charon.h"
#include "game/ai/PlannerWorldScope.h"
#include "game/ai/RatedCellPruning.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/sim/TurnLength.h"
#include "game/units/Player.h"

void Charon::rateScenario(RatingScenario& scenario, std::int32_t slices, float sliceLengthMs,
                          const UnitObjective& objective) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  PlannerWorldScope scope(*manager, scenario.world);
  WorldState& world = scope.world();
  auto* unit = dynamic_cast<Player*>(world.getUnitById(scenario.unitId));
  if (unit == nullptr) return;
  const bool grenadier = unit->hasProjectileType1Or2();

  // The unit is rated alone: its team-mates would hide the cells it could use.
  for (WorldObject* object : world.getUnits()) {
    if (object != unit && object->getTeam() == unit->getTeam()) manager->queueDelete(object);
  }
  manager->flushDeletedObjects();

  const Vec2 start = unit->getPosition();
  const auto ticks = static_cast<std::int32_t>(sliceLengthMs / kTickMs);
  for (std::int32_t s = 0; s < slices; ++s) {
    auto slice = std::make_unique<LocalGrid>();
    const CellRef cell = scenario.grid.cellAt(unit->getPosition());
    slice->centreOn(scenario.grid, cell.column, cell.row);
    rateSlice(*slice, world, *unit, s + 2, objective, s == slices - 1, start);
    scenario.slices.push_back(std::move(slice));
    // The world plays on without the unit, which neither moves nor is shot.
    world.detach(unit);
    manager->aiStepping = true;
    manager->step(ticks, true);
    manager->aiStepping = false;
    world.addUnit(unit);
  }
  pruneRatedCells(scenario, sliceLengthMs, grenadier);
}

void Charon::rateSlice(LocalGrid& slice, WorldState& world, Player& unit, std::int32_t halfWidth,
                       const UnitObjective& objective, bool lastSlice, Vec2 start) {
  slice.rated.clear();
  for (int c = 0; c < LocalGrid::kSize; ++c) {
    for (int r = 0; r < LocalGrid::kSize; ++r) {
      OccupancyCell& cell = slice.at(c, r);
      if (std::abs(c - LocalGrid::kCentre) > halfWidth ||
          std::abs(r - LocalGrid::kCentre) > halfWidth) {
        cell.flags &= static_cast<std::uint8_t>(~OccupancyCell::kFree);
        cell.rate = 0.0f;
        continue;
      }
      if (!cell.isFree()) {
        cell.rate = 0.0f;
        continue;
      }
      rateCell(cell, world, unit, objective, lastSlice, start);
      if (cell.rate > 0.0f) slice.rated.push_back({c, r});
    }
  }
}
