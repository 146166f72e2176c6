// The candidate plans of one unit: its cells are rated against each course
// the opponents may take (a scenario per candidate index of theirs), the
// ratings are summed over scenarios and slices, the best cells (and, when
// asked, cover points) become destinations, and routes to the destinations,
// one per cluster of nearby cells, become the plans.
#include <algorithm>

#include "game/ai/CandidateCoverPoints.h"
#include "game/ai/CandidateStartCell.h"
#include "game/ai/Charon.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"

namespace {

constexpr float kSliceLength = 512.0f;
constexpr std::int32_t kSliceCount = 10;
constexpr float kRatedCellTimeLimit = 5200.0f;
constexpr float kCoverPointTimeLimit = 6000.0f;
// Cover points leave this many of the budget's destinations for themselves.
constexpr std::int32_t kCoverPointReserve = 10;
// Destinations closer than this (octile cells) to one that gave a plan are
// skipped, so that the unit's candidates end in different places.
constexpr float kClusterDistance = 6.0f;

std::size_t cellIndex(int column, int row) {
  return LocalGrid::index(column, row);
}

// Every unit in play gets the plan of the scenario: the unit and its
// team-mates hold where they stand, enemies follow their candidate k (or
// stand without a plan when they have none).
void installScenarioPlans(WorldState& world, const Player& unit, const CandidateList& opponents,
                          std::int32_t k) {
  for (WorldObject* object : world.getUnits()) {
    auto* other = dynamic_cast<Player*>(object);
    if (other == nullptr || other->isOutOfPlay()) continue;
    Plan* plan = nullptr;
    if (other->getTeam() == unit.getTeam()) {
      plan = PlanEditor::newPlanAt(other->getPosition().x, other->getPosition().y);
    } else if (const Plan* candidate = pickCandidate(opponents, other->getId(), k)) {
      plan = new Plan;
      candidate->copyInto(*plan);
    }
    other->plans.releaseAll();
    if (plan != nullptr) other->setBasePlan(plan);
  }
}

void insertByRate(std::vector<CandidateDestination>& list, const CandidateDestination& entry) {
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const CandidateDestination& d) { return d.rate < entry.rate; });
  list.insert(at, entry);
}

// The scenario's destinations: each rated cell once, at the earliest slice
// that listed it, best summed rating first.
void collectDestinations(RatingScenario& scenario, const std::array<float, Charon::kCells>& sum,
                         float sliceLength) {
  for (std::size_t s = 0; s < scenario.slices.size(); ++s) {
    for (const CellRef& ref : scenario.slices[s]->rated) {
      const std::size_t i = cellIndex(ref.column, ref.row);
      if (scenario.destinationIndex[i] != -1) continue;
      scenario.destinationIndex[i] = 0;
      insertByRate(scenario.destinations, {0, sliceLength * static_cast<float>(s),
                                           kRatedCellTimeLimit, ref.column, ref.row, sum[i]});
    }
  }
  for (std::size_t d = 0; d < scenario.destinations.size(); ++d) {
    const CandidateDestination& entry = scenario.destinations[d];
    scenario.destinationIndex[cellIndex(entry.column, entry.row)] = static_cast<std::int32_t>(d);
  }
}

}  // namespace

std::vector<Plan*> Charon::generateCandidates(std::int32_t unitId, WorldState& world,
                                              const CandidateList& opponents, std::int32_t wanted,
                                              std::int32_t budget, std::int32_t scenarioLimit,
                                              bool coverSearch, const UnitObjective& objective) {
  auto* unit = dynamic_cast<Player*>(world.getUnitById(unitId));
  if (unit == nullptr || m_grid == nullptr) return {};

  std::int32_t scenarioCount = 0;
  for (const auto& record : opponents)
    scenarioCount = std::max(scenarioCount, static_cast<std::int32_t>(record->plans.size()));
  scenarioCount = std::min(scenarioCount, scenarioLimit);

  std::vector<std::unique_ptr<RatingScenario>> scenarios;
  for (std::int32_t k = 0; k < scenarioCount; ++k) {
    installScenarioPlans(world, *unit, opponents, k);
    sliceLength = kSliceLength;
    sliceCount = kSliceCount;
    auto scenario = std::make_unique<RatingScenario>(*this, *m_grid, world, unitId);
    rateScenario(*scenario, sliceCount, sliceLength, objective);
    scenarios.push_back(std::move(scenario));
  }
  if (scenarios.empty() || scenarios[0]->slices.empty()) return {};

  const LocalGrid& first = *scenarios[0]->slices[0];
  CellRef start;
  if (!findStartCell(first, unit->getPosition(), start)) return {};

  // The ratings over every scenario and slice, per local cell.
  ratingSum.fill(0.0f);
  ratingMax.fill(0.0f);
  ratingAim.fill(Vec2{});
  ratingBalance.fill(0);
  std::size_t sliceTotal = 0;
  for (const auto& scenario : scenarios) {
    sliceTotal += scenario->slices.size();
    for (const auto& slice : scenario->slices) {
      for (int c = 0; c < LocalGrid::kSize; ++c) {
        for (int r = 0; r < LocalGrid::kSize; ++r) {
          const OccupancyCell& cell = slice->at(c, r);
          const std::size_t i = cellIndex(c, r);
          ratingSum[i] += cell.rate;
          if (cell.rate > ratingMax[i]) {
            ratingMax[i] = cell.rate;
            ratingAim[i] = {cell.aimX, cell.aimY};
          }
          ratingBalance[i] += (cell.flags & OccupancyCell::kWinning) != 0 ? 1 : -1;
        }
      }
    }
  }
  const float nearFactorRange = octileDistance(start.column, start.row, 0, 0);
  for (int c = 0; c < LocalGrid::kSize; ++c) {
    for (int r = 0; r < LocalGrid::kSize; ++r) {
      const std::size_t i = cellIndex(c, r);
      ratingSum[i] /= static_cast<float>(sliceTotal);
      // Without an objective, nearer cells win ties.
      if (objective.stance == 0 && nearFactorRange > 0.0f) {
        const float d = octileDistance(start.column, start.row, c, r);
        ratingSum[i] *= (1.0f - d / nearFactorRange) * 0.005f + 0.995f;
      }
    }
  }

  for (const auto& scenario : scenarios) collectDestinations(*scenario, ratingSum, sliceLength);

  if (coverSearch) {
    RatingScenario& scenario = *scenarios[0];
    const CoverPointSearch cover = findCandidateCoverPoints(world, *unit, objective);
    const OccupancyCell& corner = first.at(0, 0);
    const float half = AIOccupancyGrid::kCellSize * 0.5f;
    const RectF window{corner.centreX - half, corner.centreY - half,
                       AIOccupancyGrid::kCellSize * LocalGrid::kSize,
                       AIOccupancyGrid::kCellSize * LocalGrid::kSize};
    const auto keep = static_cast<std::size_t>(std::max(0, budget - kCoverPointReserve));
    for (const Vec2& p : cover.points) {
      if (scenario.destinations.size() > keep) scenario.destinations.resize(keep);
      if (!window.containsStrictly(p.x, p.y)) continue;
      const CellRef global = m_grid->cellAt(p);
      if (!m_grid->isFree(global.column, global.row)) continue;
      const int c = global.column - first.originColumn();
      const int r = global.row - first.originRow();
      if (!LocalGrid::inRange(c, r)) continue;
      const std::size_t i = cellIndex(c, r);
      if (ratingSum[i] < 0.0f) continue;
      ratingAim[i] = cover.enemyCentre;
      ratingMax[i] = 0.0f;
      scenario.destinations.push_back({0, 0.0f, kCoverPointTimeLimit, c, r, 0.0f});
    }
  }

  // Routes to the destinations, best rate first, one per cluster.
  std::vector<Plan*> plans;
  std::vector<float> rates;
  const int startColumn = first.originColumn() + start.column;
  const int startRow = first.originRow() + start.row;
  for (const auto& scenario : scenarios) {
    std::vector<CellRef> produced;
    const std::size_t tries =
        std::min(scenario->destinations.size(), static_cast<std::size_t>(std::max(0, budget)));
    for (std::size_t d = 0; d < tries && static_cast<std::int32_t>(plans.size()) < wanted; ++d) {
      const CandidateDestination& goal = scenario->destinations[d];
      const bool clustered = std::any_of(produced.begin(), produced.end(), [&](const CellRef& p) {
        return octileDistance(p.column, p.row, goal.column, goal.row) < kClusterDistance;
      });
      if (clustered) continue;
      Plan* plan =
          scenario->routeTo(startColumn, startRow, first.originColumn() + goal.column,
                            first.originRow() + goal.row, goal.time, goal.timeLimit, *unit);
      if (plan == nullptr) continue;
      produced.push_back({goal.column, goal.row});
      const auto at =
          std::find_if(rates.begin(), rates.end(), [&](float rate) { return rate < goal.rate; });
      plans.insert(plans.begin() + (at - rates.begin()), plan);
      rates.insert(at, goal.rate);
    }
  }
  return plans;
}
