/*
 * Finds a timed route across the scenario's slices and turns it into a plan with waypoints and
 * orders. buildPlan runs the stages in a fixed order: checkDeparture sets the delay that expand
 * adds to every travel time, startSearch seeds the open list, and expand then closes one node at a
 * time, with relax and insertOpen keeping the list sorted. Once the goal is closed, its parent
 * links give the route, from which the waypoints are made first, because the orders are placed on
 * the edges these create.
 */
#include "game/ai/RouteRequest.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/ai/Charon.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Geometry.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanSelection.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// The share of the waiting time before departure the time estimates count.
constexpr float kDepartureShare = 0.95f;
// A unit may stay in the open for this share of the enemy's shooting time.
constexpr float kExposureShare = 0.9f;
// A goal cell rated above this holds a throw rating.
constexpr float kThrowRating = 800.0f;
// The spread of the two extra indirect-fire orders across the line of fire.
constexpr float kFireSpread = 30.0f;
// Where along the outgoing edge a move aim is cancelled, from 0 at its start.
constexpr float kCancelFraction = 0.2f;

// Neighbours in search order: the row above, the two beside, the row below.
constexpr int kSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                              {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

std::size_t cellIndex(int column, int row) { return LocalGrid::index(column, row); }

// Places the order on the plan's edge at time -1 (and the fraction along a
// path edge).
void placeOrder(Plan& plan, Order* order, std::int32_t edgeIndex, float fraction) {
  PlanSelection selection;
  selection.setPlan(&plan);
  selection.setEdge(plan.edges[edgeIndex]);
  selection.time = -1.0f;
  selection.fraction = fraction;
  plan.addOrder(order, selection, false);
}

Vec2 startOf(Plan& plan, std::int32_t edgeIndex) {
  const Waypoint& start = plan.edges[edgeIndex]->getStartWaypoint();
  return {start.x, start.y};
}

bool isDevastator(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && data->displayName != nullptr &&
         std::strcmp(data->displayName, "Devastator") == 0;
}

}  // namespace

// The length limit is what the unit can run within the time limit: at 0.1 units per ms, 5200 ms
// allow 520 units. The plan starts empty and is filled by buildPlan.
RouteRequest::RouteRequest(RatingScenario& scenario, Player& unit, CellRef start, CellRef goal,
                           float destinationTime, float timeLimit)
    : m_scenario(scenario),
      m_unit(unit),
      m_plan(std::make_unique<Plan>()),
      m_start(start),
      m_goal(goal),
      m_speed(unit.runSpeedPerTick),
      m_timeLimit(timeLimit),
      m_destinationTime(destinationTime),
      m_maxLength(unit.runSpeedPerTick * timeLimit),
      m_sliceLength(scenario.planner.sliceLength) {
  // A negative slice count is taken as 0, and the count is capped at the slices present, so that
  // indices below m_sliceCount are valid.
  const std::size_t wanted =
      scenario.planner.sliceCount > 0 ? static_cast<std::size_t>(scenario.planner.sliceCount) : 0;
  m_sliceCount = std::min(wanted, scenario.slices.size());
  m_open.reserve(512);
  m_closed.reserve(512);
}

RouteRequest::~RouteRequest() = default;

// Gives up ownership, so a second call returns null.
Plan* RouteRequest::takePlan() { return m_plan.release(); }

// Slices may have different origins, so the cell goes through its global index. With origin
// columns 30 for the first slice and 32 for this one, local column 5 is global 35 and becomes
// column 3 here.
const OccupancyCell* RouteRequest::cellIn(std::size_t slice, int column, int row) const {
  const LocalGrid& first = *m_scenario.slices.front();
  const LocalGrid& grid = *m_scenario.slices[slice];
  const int c = column + first.originColumn() - grid.originColumn();
  const int r = row + first.originRow() - grid.originRow();
  if (!LocalGrid::inRange(c, r)) return nullptr;
  return &grid.at(c, r);
}

// Freedom is read from the last slice in use whatever the time, and a cell outside that slice
// counts as blocked. There must be at least one slice, or the index would wrap; buildPlan checks
// this first.
bool RouteRequest::isFreeCell(int column, int row) const {
  if (!LocalGrid::inRange(column, row)) return false;
  const OccupancyCell* cell = cellIn(m_sliceCount - 1, column, row);
  return cell != nullptr && cell->isFree();
}

// A cell outside the slice counts as not losing.
bool RouteRequest::isLosing(std::size_t slice, int column, int row) const {
  const OccupancyCell* cell = cellIn(slice, column, row);
  return cell != nullptr && (cell->flags & OccupancyCell::kLosing) != 0;
}

// With 512 ms slices, 1300 ms falls in slice 2. The negated test also sends a NaN to slice 0, and
// the comparison is made in float so that a huge time is never cast.
std::size_t RouteRequest::sliceAt(float time) const {
  const float slice = std::floor(time / m_sliceLength);
  const float last = static_cast<float>(m_sliceCount - 1);
  if (!(slice > 0.0f)) return 0;
  return slice < last ? static_cast<std::size_t>(slice) : m_sliceCount - 1;
}

// Estimates the travel time without obstacles and lets the unit wait for most of the time left
// over. For 10 straight cells at 0.1 units per ms the travel is 2000 ms; with a destination time
// of 3000 ms the delay is 950 ms. A unit that has no time to spare leaves at once, with no delay.
bool RouteRequest::checkDeparture() {
  const float travel =
      octileDistance(m_start.column, m_start.row, m_goal.column, m_goal.row) *
      kOrthogonalStep / m_speed;
  if (!(travel < m_destinationTime)) return true;
  m_delay = (m_destinationTime - travel) * kDepartureShare;
  // Only the slices before the one of departure are checked: a delay of 950 ms falls in slice 1,
  // so slice 0 alone counts as waiting.
  const std::size_t waited = sliceAt(m_delay);
  float exposure = 0.0f;
  for (std::size_t s = 0; s < waited; ++s) {
    const OccupancyCell* cell = cellIn(s, m_start.column, m_start.row);
    if (cell != nullptr && (cell->flags & OccupancyCell::kLosing) != 0) {
      exposure += m_sliceLength;
      // With a shooting time of 1000 ms the limit is 900: one losing slice adds 512 and passes, a
      // second in a row makes 1024 and refuses the destination.
      if (exposure > kExposureShare * cell->time) return false;
    } else {
      // Only an unbroken run of losing slices counts.
      exposure = 0.0f;
    }
  }
  return true;
}

void RouteRequest::startSearch() {
  // Clearing the states is enough to reset the search: a node's old contents are overwritten when
  // its cell is first opened. The start node has exposure and deadline 0, which passes the
  // exposure test in expand.
  m_states.fill(NodeState::kNone);
  m_open.clear();
  m_closed.clear();
  RouteNode& start = m_nodes[cellIndex(m_start.column, m_start.row)];
  start = RouteNode{};
  start.column = m_start.column;
  start.row = m_start.row;
  m_states[cellIndex(m_start.column, m_start.row)] = NodeState::kOpen;
  m_open.push_back(&start);
}

// Keeps the open list in ascending order of g + h, so that expand can take the front. Among equal
// sums the new node goes last. A node's g and h must not change while it is listed, or the binary
// search would fail.
void RouteRequest::insertOpen(RouteNode* node) {
  const float f = node->g + node->h;
  auto at = std::upper_bound(m_open.begin(), m_open.end(), f,
                             [](float value, const RouteNode* other) {
                               return value < other->g + other->h;
                             });
  m_open.insert(at, node);
  m_states[cellIndex(node->column, node->row)] = NodeState::kOpen;
}

void RouteRequest::relax(RouteNode& node, int column, int row, float step,
                         std::size_t slice) {
  RouteNode& next = m_nodes[cellIndex(column, row)];
  const bool existing = m_states[cellIndex(column, row)] == NodeState::kOpen;
  // Taken out before its g can change, and put back below even if the new way is no shorter.
  if (existing) m_open.erase(std::find(m_open.begin(), m_open.end(), &next));

  const float g = node.g + step;
  float exposure = node.exposure;
  float deadline = node.deadline;
  // The slice is that of the moment the unit leaves the parent node, not of its arrival here.
  const OccupancyCell* cell = cellIn(slice, column, row);
  const std::uint8_t flags = cell != nullptr ? cell->flags : 0;
  if ((flags & OccupancyCell::kLosing) != 0) {
    // Each losing cell replaces the deadline with its own shooting time, while the exposure goes
    // on adding up over the run.
    deadline = cell->time;
    exposure += step / m_speed;
  } else if (node.exposure > 0.0f && (flags & OccupancyCell::kEngaged) != 0) {
    // An engaged cell prolongs a run of exposure but never begins one. At 0.1 units per ms an
    // orthogonal step of 20 adds 200 ms.
    exposure += step / m_speed;
  } else {
    exposure = 0.0f;
  }

  if (!existing) {
    next.column = column;
    next.row = row;
    next.parent = &node;
    next.spare = 0;
    next.g = g;
    next.h = octileDistance(column, row, m_goal.column, m_goal.row) * kOrthogonalStep;
    next.exposure = exposure;
    next.deadline = deadline;
  } else if (g < next.g) {
    next.parent = &node;
    next.g = g;
    next.exposure = exposure;
    next.deadline = deadline;
  }
  insertOpen(&next);
}

// Closes the front node and opens or updates its neighbours. False ends the whole search, while
// true without a goal only means that another step is due.
bool RouteRequest::expand(RouteNode*& goal) {
  goal = nullptr;
  if (m_open.empty()) return false;
  RouteNode* node = m_open.front();
  m_open.erase(m_open.begin());
  m_closed.push_back(node);
  m_states[cellIndex(node->column, node->row)] = NodeState::kClosed;
  // The goal counts when it is taken from the list, not when it is opened, so a shorter way can
  // still replace the first one found.
  if (node->column == m_goal.column && node->row == m_goal.row) {
    goal = node;
    return true;
  }

  const float f = node->g + node->h;
  // The front node has the smallest estimate, so once it is over a limit every other open node is
  // too and the search can stop.
  if (f > m_maxLength || f / m_speed + m_delay > m_timeLimit) return false;

  // A node at length 100, with 0.1 units per ms and a delay of 950 ms, is reached at 1950 ms,
  // which is slice 3 of 512 ms.
  const std::size_t slice = sliceAt(node->g / m_speed + m_delay);

  // Ends this branch only; the other open nodes go on. With a deadline of 1000 ms, 800 ms of
  // exposure may continue and 1000 ms may not.
  if (!(node->exposure <= kExposureShare * node->deadline)) return true;
  for (const auto& step : kSteps) {
    const int column = node->column + step[0];
    const int row = node->row + step[1];
    if (!isFreeCell(column, row)) continue;
    const bool diagonal = step[0] != 0 && step[1] != 0;
    // Both cells beside a diagonal step must be free, so that the route cuts no blocked corner.
    if (diagonal && (!isFreeCell(column, node->row) || !isFreeCell(node->column, row))) continue;
    if (column == m_goal.column && row == m_goal.row) {
      // The last step must start outside danger. The losing test is needed besides the exposure,
      // because the start node has exposure 0 even on a losing cell.
      if (node->exposure > 0.0f || isLosing(slice, node->column, node->row)) continue;
      if (diagonal && (isLosing(slice, column, node->row) || isLosing(slice, node->column, row)))
        continue;
    }
    // A closed cell is never reopened, so each cell is expanded at most once and the search must
    // end.
    if (m_states[cellIndex(column, row)] == NodeState::kClosed) continue;
    relax(*node, column, row, diagonal ? kDiagonalStep : kOrthogonalStep, slice);
  }
  return true;
}

bool RouteRequest::buildPlan() {
  // The speed and the slice length are divisors, and the negated comparisons refuse NaN as well as
  // zero and negative values.
  if (m_sliceCount == 0 || !(m_speed > 0.0f) || !std::isfinite(m_speed) ||
      !(m_sliceLength > 0.0f))
    return false;
  if (!LocalGrid::inRange(m_start.column, m_start.row) ||
      !LocalGrid::inRange(m_goal.column, m_goal.row))
    return false;
  if (!checkDeparture()) return false;

  startSearch();
  RouteNode* goal = nullptr;
  while (goal == nullptr) {
    if (!expand(goal)) return false;
  }

  std::vector<CellRef> route;
  // Parent links lead from the goal back to the start, hence the reversal.
  for (const RouteNode* node = goal; node != nullptr; node = node->parent)
    route.push_back({node->column, node->row});
  std::reverse(route.begin(), route.end());

  addWaypoints(route);
  // addOrders uses edge 0 and the last edge, so it needs at least one.
  if (m_plan->edges.IsEmpty()) return false;
  addOrders(route);
  m_pathLength = goal->g;
  return true;
}

void RouteRequest::addWaypoints(const std::vector<CellRef>& route) {
  const LocalGrid& first = *m_scenario.slices.front();
  const OccupancyCell& last = first.at(route.back().column, route.back().row);
  const Vec2 position = m_unit.getPosition();
  // The plan opens at the unit's exact position, which is seldom a cell centre. This waypoint is
  // left out when the unit stands exactly on the centre of the goal cell.
  if (position.x != last.centreX || position.y != last.centreY)
    m_plan->addWaypoint(position.x, position.y, 0.0f, Waypoint::kNormal, false);
  for (const CellRef& point : route) {
    const OccupancyCell& cell = first.at(point.column, point.row);
    m_plan->addWaypoint(cell.centreX, cell.centreY, 0.0f, Waypoint::kNormal, false);
  }
}

// Direct-fire units get aiming and engagement orders along the walk, indirect-fire units only
// orders on the first and last edge. The planner's rating arrays are read with the same local cell
// index as the route.
void RouteRequest::addOrders(const std::vector<CellRef>& route) {
  Plan& plan = *m_plan;
  Charon& planner = m_scenario.planner;
  WorldState& world = m_scenario.world;
  const bool indirectFire = m_unit.hasProjectileType1Or2();
  const std::int32_t edgeCount = plan.edges.Count();
  const std::int32_t lastEdge = edgeCount - 1;
  const std::size_t goalIndex = cellIndex(m_goal.column, m_goal.row);

  if (indirectFire) {
    placeOrder(plan, new StandOrder, 0, 0.0f);
  } else {
    std::size_t p = 0;
    for (std::int32_t e = 0; e < edgeCount && p < route.size(); e += 2, ++p) {
      const std::size_t index = cellIndex(route[p].column, route[p].row);
      if (planner.ratingBalance[index] >= 1) {
        placeOrder(plan, new EOAOrder(false), e, 0.0f);
        const Vec2 aim =
            planner.getGoodMoveAimTarget(m_unit, world, startOf(plan, e), planner.ratingAim[index]);
        placeOrder(plan, new MoveAimOrder2(aim.x, aim.y, false), e, 0.0f);
        // With 9 edges, won cells get a cancel on edges 1, 3 and 5, while the aims set on edges 6
        // and 8 stay. The branch below covers only edges 0 and 2.
        if (e < edgeCount - 4) placeOrder(plan, new CancelMoveAimOrder, e + 1, kCancelFraction);
      } else if (e < edgeCount - 5) {
        // A cell the unit does not win: avoid losing duels and walk on
        // without aiming, except near the end of the walk.
        placeOrder(plan, new EOAOrder(true), e, 0.0f);
        placeOrder(plan, new CancelMoveAimOrder, e, 0.0f);
      }
    }
  }

  placeOrder(plan, new StandOrder, lastEdge, 0.0f);
  if (!indirectFire) {
    placeOrder(plan, new StandOrder, lastEdge, 0.0f);
    const Vec2 aim = planner.getGoodMoveAimTarget(m_unit, world, startOf(plan, lastEdge),
                                                  planner.ratingAim[goalIndex]);
    // The aim is worked out from the start of the last edge but placed earlier, on edge 6 of 9, so
    // that it is set before the unit arrives. Plans of fewer than 3 edges use edge 0.
    placeOrder(plan, new MoveAimOrder2(aim.x, aim.y, false), edgeCount >= 3 ? edgeCount - 3 : 0,
               0.0f);
    return;
  }
  if (planner.ratingMax[goalIndex] > kThrowRating) {
    const Vec2 target = planner.ratingAim[goalIndex];
    placeOrder(plan, new IndirectFireOrder(target.x, target.y), lastEdge, 0.0f);
    // A Devastator gets the one order on the target; other units get two more beside it.
    if (!isDevastator(m_unit)) {
      const Vec2 from = startOf(plan, lastEdge);
      const float dx = target.x - from.x;
      const float dy = target.y - from.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      // Across the line of fire; a target on the spot has no line to cross.
      const Vec2 across = length > 0.0f ? Vec2{dy / length, -dx / length} : Vec2{};
      // From (0, 0) to a target at (300, 0), across is (0, -1), so the extra orders go to (300,
      // 30) and (300, -30).
      placeOrder(plan,
                 new IndirectFireOrder(target.x - kFireSpread * across.x,
                                       target.y - kFireSpread * across.y),
                 lastEdge, 0.0f);
      placeOrder(plan,
                 new IndirectFireOrder(target.x + kFireSpread * across.x,
                                       target.y + kFireSpread * across.y),
                 lastEdge, 0.0f);
    }
  }
  // Placed last, and also when the rating was too low for any fire order.
  placeOrder(plan, new DuckOrder, lastEdge, 0.0f);
}
