/*
 * Checks how a request turns a start cell and a goal cell into a plan of waypoints and orders. The
 * fixture builds a grid, copies it into the ten time slices of a scenario and lets each test block
 * or flag cells in those copies. The route search then weighs travel time, waiting and exposure
 * against the flags, and the finished plan gets its orders from the planner's rating arrays. Tests
 * use the route helper when only the plan matters and a request of their own when they also read
 * its length or delay.
 */
#include "game/ai/RouteRequest.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "game/ai/Charon.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Trigger.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// An order of a built plan with the index of its edge.
struct PlacedOrder {
  int edge;
  // Still owned by the plan, so it is valid only as long as the plan is.
  Order* order;
};

// A 41 x 41 cell grid over an 800 x 800 zone and a scenario of ten slices
// centred on the unit's cell (20, 20), so that local cells are global cells.
// The flags are set by hand; the unit runs 3 units a tick (0.09375 a ms,
// 213.33 ms a cell).
class RouteRequestTest : public CombatWorldTest {
 protected:
  static constexpr int kCentre = 20;

  void SetUp() override {
    CombatWorldTest::SetUp();
    // Made once the match manager exists, which takes it as its game zone.
    zone = std::make_unique<Trigger>("gameZone");
    zone->setRect({0, 0, 800, 800});
    grid.build();
    // Cells are 20 units wide, so cell 20 has its centre at 20 x 20 + 10 = 410.
    unit = addUnit(410, 410, 2);
    scenario = std::make_unique<RatingScenario>(planner, grid, world(), unit->getId());
    // The slices have to exist before resetSlices, which only refills those it finds.
    for (int s = 0; s < 10; ++s) scenario->slices.push_back(std::make_unique<LocalGrid>());
    resetSlices();
  }
  // Fresh copies of the grid in every slice: all free, nothing rated.
  void resetSlices() {
    // Copying the grid again also drops the flags and blocks that an earlier case had set.
    for (auto& slice : scenario->slices) slice->centreOn(grid, kCentre, kCentre);
  }

  // Adds the flag to those already set, so a free cell stays free, but replaces the cell's time.
  // Both slice bounds are included. For a losing cell the time is the one after which the unit is
  // shot.
  void setFlag(int column, int row, std::uint8_t flag, float time, int fromSlice = 0,
               int toSlice = 9) {
    for (int s = fromSlice; s <= toSlice; ++s) {
      OccupancyCell& cell = scenario->slices[s]->at(column, row);
      cell.flags |= flag;
      cell.time = time;
    }
  }
  // Blocks the cell in the slices only. The grid keeps it free, so the request's check of start
  // and goal against the grid still passes.
  void block(int column, int row) {
    for (auto& slice : scenario->slices) slice->at(column, row).flags &= ~OccupancyCell::kFree;
  }
  // Only the listed cells stay free.
  void keepOnly(const std::vector<CellRef>& cells) {
    // First blocks the whole local grid, then frees the listed cells again. Other flags are left
    // alone, so it may be called before or after setFlag.
    for (int c = 0; c < LocalGrid::kSize; ++c) {
      for (int r = 0; r < LocalGrid::kSize; ++r) block(c, r);
    }
    for (auto& slice : scenario->slices) {
      for (const CellRef& cell : cells) slice->at(cell.column, cell.row).flags |= OccupancyCell::kFree;
    }
  }

  // Takes over the plan that routeTo returns. The pointer is null when there is no route.
  std::unique_ptr<Plan> route(CellRef goal, float destinationTime = 0.0f,
                              float timeLimit = 5200.0f) {
    return std::unique_ptr<Plan>(scenario->routeTo(kCentre, kCentre, goal.column, goal.row,
                                                   destinationTime, timeLimit, *unit));
  }
  // The cells of the plan's waypoints, in order.
  static std::vector<CellRef> cellsOf(Plan& plan) {
    std::vector<CellRef> cells;
    // Waypoints begin at the even edges: a straight route of 4 cells has 9 edges, and edges 0, 2,
    // 4, 6 and 8 start at its 5 waypoints. Dividing by the cell width of 20 drops the half cell,
    // so 410 gives column 20.
    for (std::int32_t e = 0; e < plan.edges.Count(); e += 2) {
      const Waypoint& w = plan.edges[e]->getStartWaypoint();
      cells.push_back({static_cast<int>(w.x) / 20, static_cast<int>(w.y) / 20});
    }
    return cells;
  }
  // Lists the orders by edge, then by stack, then by place in the stack. Tests that pick an order
  // by its index rely on this sequence.
  static std::vector<PlacedOrder> ordersOf(Plan& plan) {
    std::vector<PlacedOrder> orders;
    for (std::int32_t e = 0; e < plan.edges.Count(); ++e) {
      for (OrderStack* stack : plan.edges[e]->stacks) {
        for (Order* order : stack->orders) orders.push_back({e, order});
      }
    }
    return orders;
  }
  static std::vector<std::pair<int, int>> codesOf(Plan& plan) {
    std::vector<std::pair<int, int>> codes;
    for (const PlacedOrder& placed : ordersOf(plan)) codes.push_back({placed.edge, placed.order->typeCode});
    return codes;
  }

  std::unique_ptr<Trigger> zone;
  AIOccupancyGrid grid;
  Charon planner;
  Player* unit = nullptr;
  // Declared last and so destroyed first, before the planner and the grid it was built on.
  std::unique_ptr<RatingScenario> scenario;
};

TEST_F(RouteRequestTest, AStraightRouteHasAWaypointPerCellAndItsLength) {
  std::unique_ptr<Plan> plan = route({23, 20});
  ASSERT_NE(plan, nullptr);
  // The unit stands on its cell's centre, so its own waypoint is the first cell's.
  EXPECT_EQ(cellsOf(*plan),
            (std::vector<CellRef>{{20, 20}, {21, 20}, {22, 20}, {23, 20}}));
  RouteRequest request(*scenario, *unit, {20, 20}, {23, 20}, 0.0f, 5200.0f);
  ASSERT_TRUE(request.buildPlan());
  EXPECT_FLOAT_EQ(request.getPathLength(), 60.0f);
  // The longest run is speed times limit: 0.09375 x 5200 = 487.5 units. The path itself is three
  // cells of 20.
  EXPECT_FLOAT_EQ(request.getMaxLength(), 0.09375f * 5200.0f);
  // takePlan hands the plan to the caller, who has to delete it.
  delete request.takePlan();
}

TEST_F(RouteRequestTest, ACellThatIsNotFreeInTheGridIsRefused) {
  // Only the grid changes here. The slices were copied in SetUp and still hold the cell as free,
  // so the refusal comes from the grid itself.
  grid.cell(23, 20)->flags &= ~OccupancyCell::kFree;
  EXPECT_EQ(route({23, 20}), nullptr);
  // The goal is freed again so that the second refusal can only come from the start cell.
  grid.cell(23, 20)->flags |= OccupancyCell::kFree;
  grid.cell(20, 20)->flags &= ~OccupancyCell::kFree;
  EXPECT_EQ(route({23, 20}), nullptr);
}

TEST_F(RouteRequestTest, AGoalBeyondTheRunOfTheTimeLimitIsNotReached) {
  // 19 cells (380 units) lie within a run of 487.5 units, not of 140.6.
  EXPECT_NE(route({20, 20 + 19}), nullptr);
  EXPECT_EQ(route({20, 20 + 19}, 0.0f, 1500.0f), nullptr);
}

TEST_F(RouteRequestTest, TheDepartureWaitsNinetyFivePercentAndALosingStartRefuses) {
  // Four cells: 853.33 ms of travel; a destination at 2000 ms leaves a delay
  // of 0.95 x 1146.67 = 1089.33 ms, two whole slices of waiting.
  struct Case {
    const char* name;
    int fromSlice;
    int toSlice;
    float shootingTime;
    bool routed;
  };
  // Only slices 0 and 1 fall into the wait. Losing in both refuses a unit shot after 1000 ms but
  // not after 1200 ms, and losing in the first alone refuses at 500 ms but not at 600 ms. From
  // slice 2 on the unit has left, so even 100 ms does no harm.
  const Case cases[] = {
      {"never losing", -1, -1, 0.0f, true},
      {"losing while it waits, shot in time", 0, 1, 1000.0f, false},
      {"losing while it waits, shot too late", 0, 1, 1200.0f, true},
      {"losing only after it left", 2, 9, 100.0f, true},
      {"losing in the first slice alone", 0, 0, 600.0f, true},
      {"losing in the first slice, shot at once", 0, 0, 500.0f, false},
  };
  for (const Case& c : cases) {
    resetSlices();
    if (c.fromSlice >= 0) setFlag(20, 20, OccupancyCell::kLosing, c.shootingTime, c.fromSlice, c.toSlice);
    RouteRequest request(*scenario, *unit, {20, 20}, {24, 20}, 2000.0f, 5200.0f);
    EXPECT_EQ(request.buildPlan(), c.routed) << c.name;
    // The delay is checked for refused routes too, because it is worked out before the start cell
    // is judged.
    EXPECT_NEAR(request.getDepartureDelay(), (2000.0f - 80.0f / 0.09375f) * 0.95f, 1e-3f) << c.name;
    delete request.takePlan();
  }
}

TEST_F(RouteRequestTest, NoDelayWhenTheTravelTakesLongerThanTheDestinationTime) {
  // The unit would be shot after 10 ms if it waited. Four cells take 853.33 ms, more than the 800
  // ms asked for, so it leaves at once and the losing start does not count.
  setFlag(20, 20, OccupancyCell::kLosing, 10.0f);
  RouteRequest request(*scenario, *unit, {20, 20}, {24, 20}, 800.0f, 5200.0f);
  EXPECT_TRUE(request.buildPlan());
  EXPECT_EQ(request.getDepartureDelay(), 0.0f);
  delete request.takePlan();
  // A destination time without end waits past every time limit.
  EXPECT_EQ(route({24, 20}, std::numeric_limits<float>::infinity()), nullptr);
}

TEST_F(RouteRequestTest, NoDiagonalStepPassesABlockedOrthogonalCell) {
  struct Case {
    const char* name;
    std::vector<CellRef> blocked;
    std::vector<CellRef> route;
    float length;
  };
  // A diagonal step counts as 28.28, a rounding of 20 x sqrt(2), and the float comparison is tight
  // enough to tell the two apart. Going round one blocked side takes two straight steps, 40 in
  // all.
  const Case cases[] = {
      {"open", {}, {{20, 20}, {21, 21}}, 28.28f},
      {"right blocked", {{21, 20}}, {{20, 20}, {20, 21}, {21, 21}}, 40.0f},
      {"below blocked", {{20, 21}}, {{20, 20}, {21, 20}, {21, 21}}, 40.0f},
  };
  for (const Case& c : cases) {
    resetSlices();
    for (const CellRef& cell : c.blocked) block(cell.column, cell.row);
    RouteRequest request(*scenario, *unit, {20, 20}, {21, 21}, 0.0f, 5200.0f);
    ASSERT_TRUE(request.buildPlan()) << c.name;
    std::unique_ptr<Plan> plan(request.takePlan());
    EXPECT_EQ(cellsOf(*plan), c.route) << c.name;
    EXPECT_FLOAT_EQ(request.getPathLength(), c.length) << c.name;
  }
  resetSlices();
  // Both sides blocked: the way round is long but never cuts a corner.
  block(21, 20);
  block(20, 21);
  std::unique_ptr<Plan> plan = route({21, 21});
  ASSERT_NE(plan, nullptr);
  const std::vector<CellRef> cells = cellsOf(*plan);
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const CellRef a = cells[i - 1];
    const CellRef b = cells[i];
    if (a.column == b.column || a.row == b.row) continue;
    // A diagonal step from a to b passes two cells, one in the column of b and row of a, the other
    // the reverse. Both must be free. Any slice would do, since block acts on all of them.
    EXPECT_TRUE(scenario->slices.back()->at(b.column, a.row).isFree()) << i;
    EXPECT_TRUE(scenario->slices.back()->at(a.column, b.row).isFree()) << i;
  }
}

TEST_F(RouteRequestTest, ExposureBeyondNinetyPercentOfTheShootingTimeStopsTheBranch) {
  // A corridor along row 20; cells 22 to 24 are losing (213.33 ms each, so
  // 640 ms in the open at cell 24), cell 25 is engaged in some cases.
  struct Case {
    const char* name;
    float shootingTime;
    bool engaged;
    bool routed;
  };
  // The limit is 0.9 of the shooting time: 648 for 720 and 630 for 700, against 640 ms in the
  // open. The engaged cell adds a fourth 213.33 ms, making 853.33, which is over 720 but under
  // 900.
  const Case cases[] = {
      {"shot after 720 ms: 640 <= 648", 720.0f, false, true},
      {"shot after 700 ms: 640 > 630", 700.0f, false, false},
      {"engaged beyond: 853 > 720 keeps counting", 800.0f, true, false},
      {"engaged beyond, shot after 1000 ms", 1000.0f, true, true},
  };
  for (const Case& c : cases) {
    resetSlices();
    std::vector<CellRef> corridor;
    for (int column = 20; column <= 28; ++column) corridor.push_back({column, 20});
    // With nothing free beside the corridor there is no way round, so a stopped branch means no
    // plan at all.
    keepOnly(corridor);
    for (int column = 22; column <= 24; ++column) setFlag(column, 20, OccupancyCell::kLosing, c.shootingTime);
    // The engaged cell gets time 0, yet the 1000 ms case passes: the limit is carried over from
    // the losing cells, and the engaged cell only lets the exposure run on.
    if (c.engaged) setFlag(25, 20, OccupancyCell::kEngaged, 0.0f);
    std::unique_ptr<Plan> plan = route({28, 20});
    EXPECT_EQ(plan != nullptr, c.routed) << c.name;
  }
}

TEST_F(RouteRequestTest, TheGoalIsNotEnteredFromALosingCell) {
  keepOnly({{20, 20}, {21, 20}, {22, 20}});
  // Crossing the cell takes about 213 ms, far below 0.9 x 5000, so exposure cannot be the reason
  // for the refusal. What counts is that the last step would start from a losing cell.
  setFlag(21, 20, OccupancyCell::kLosing, 5000.0f);
  EXPECT_EQ(route({22, 20}), nullptr);
  // The same cell losing only after the unit has passed it.
  resetSlices();
  keepOnly({{20, 20}, {21, 20}, {22, 20}});
  // The unit passes the cell while slice 0 still applies, and there it is not losing.
  setFlag(21, 20, OccupancyCell::kLosing, 5000.0f, 1, 9);
  EXPECT_NE(route({22, 20}), nullptr);
}

TEST_F(RouteRequestTest, PlansOfFiveEdgesOrFewerGetNoEOAOrderOnCellsNotWon) {
  // Every balance is 0 (below 1). Straight routes of k cells give 2k + 1 edges.
  struct Case {
    int cells;
    int avoidOrders;
  };
  // A route of k cells gets k - 2 of these orders, and none below that: 2 cells give 5 edges and
  // no order, 3 give 7 edges and one, 4 give 9 edges and two.
  const Case cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}};
  for (const Case& c : cases) {
    std::unique_ptr<Plan> plan = route({20 + c.cells, 20});
    ASSERT_NE(plan, nullptr) << c.cells;
    ASSERT_EQ(plan->edges.Count(), 2 * c.cells + 1);
    int avoid = 0;
    for (const PlacedOrder& placed : ordersOf(*plan)) {
      if (placed.order->typeCode != EOAOrder::kTypeCode) continue;
      EXPECT_TRUE(static_cast<EOAOrder*>(placed.order)->value) << c.cells;
      ++avoid;
    }
    EXPECT_EQ(avoid, c.avoidOrders) << c.cells;
  }
  std::unique_ptr<Plan> plan = route({24, 20});
  // With 9 edges the avoid orders sit on edges 0 and 2 only, each with a cancelled aim. The aim
  // for the goal is given on edge 6, one cell before the end, and the final waypoint holds on edge
  // 8.
  EXPECT_EQ(codesOf(*plan), (std::vector<std::pair<int, int>>{
                                {0, EOAOrder::kTypeCode},
                                {0, CancelMoveAimOrder::kTypeCode},
                                {2, EOAOrder::kTypeCode},
                                {2, CancelMoveAimOrder::kTypeCode},
                                {6, MoveAimOrder2::kTypeCode},
                                {8, StandOrder::kTypeCode},
                                {8, StandOrder::kTypeCode},
                            }));
}

TEST_F(RouteRequestTest, AWonCellAimsOnTheMoveAndTheEndHoldsAndAims) {
  // A balance of 1 is the lowest that makes a cell won. It turns the order's value to false and
  // replaces the cancelled aim by a real one.
  planner.ratingBalance[LocalGrid::index(20, 20)] = 1;
  planner.ratingAim[LocalGrid::index(20, 20)] = {410, 0};
  planner.ratingAim[LocalGrid::index(23, 20)] = {1470, 410};
  std::unique_ptr<Plan> plan = route({23, 20});
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(codesOf(*plan), (std::vector<std::pair<int, int>>{
                                {0, EOAOrder::kTypeCode},
                                {0, MoveAimOrder2::kTypeCode},
                                {1, CancelMoveAimOrder::kTypeCode},
                                {4, MoveAimOrder2::kTypeCode},
                                {6, StandOrder::kTypeCode},
                                {6, StandOrder::kTypeCode},
                            }));
  const std::vector<PlacedOrder> orders = ordersOf(*plan);
  EXPECT_FALSE(static_cast<EOAOrder*>(orders[0].order)->value);
  // No walls: each aim lies 1000 away toward the cell's aim point.
  const auto* onTheWay = static_cast<MoveAimOrder2*>(orders[1].order);
  EXPECT_FLOAT_EQ(onTheWay->targetX, 410.0f);
  EXPECT_FLOAT_EQ(onTheWay->targetY, 410.0f - 1000.0f);
  const auto* atTheEnd = static_cast<MoveAimOrder2*>(orders[3].order);
  // The order sits on edge 4, at cell 22, but its aim is measured from the goal's centre at 23 x
  // 20 + 10 = 470.
  EXPECT_FLOAT_EQ(atTheEnd->targetX, 470.0f + 1000.0f);
  EXPECT_FLOAT_EQ(atTheEnd->targetY, 410.0f);
  // The aim taken at the won cell is cancelled one fifth of the way along the edge that leaves it.
  EXPECT_FLOAT_EQ(plan->edges[1]->stacks[0]->pathFraction, 0.2f);
}

TEST_F(RouteRequestTest, IndirectFireUnitsHoldDuckAndFireOnceOrThreeTimes) {
  struct Case {
    const char* displayName;
    float rating;
    std::vector<Vec2> targets;
  };
  // Fire from the goal (470, 410) at (470, 210): across the line is +-x.
  const Case cases[] = {
      {"Devastator", 900.0f, {{470, 210}}},
      {"Grenadier", 900.0f, {{470, 210}, {500, 210}, {440, 210}}},
      {"Grenadier", 800.0f, {}},
  };
  for (const Case& c : cases) {
    data->projectileType = 2;
    data->displayName = StringTable::insert(c.displayName);
    planner.ratingMax[LocalGrid::index(23, 20)] = c.rating;
    planner.ratingAim[LocalGrid::index(23, 20)] = {470, 210};
    std::unique_ptr<Plan> plan = route({23, 20});
    ASSERT_NE(plan, nullptr);
    // The orders on the last edge have a fixed sequence: hold, then the shots, then duck.
    std::vector<std::pair<int, int>> expected = {{0, StandOrder::kTypeCode},
                                                 {6, StandOrder::kTypeCode}};
    for (std::size_t i = 0; i < c.targets.size(); ++i) expected.push_back({6, IndirectFireOrder::kTypeCode});
    expected.push_back({6, DuckOrder::kTypeCode});
    EXPECT_EQ(codesOf(*plan), expected) << c.displayName << " " << c.rating;
    std::vector<Vec2> targets;
    for (const PlacedOrder& placed : ordersOf(*plan)) {
      if (placed.order->typeCode != IndirectFireOrder::kTypeCode) continue;
      const auto* fire = static_cast<IndirectFireOrder*>(placed.order);
      targets.push_back({fire->targetX, fire->targetY});
    }
    ASSERT_EQ(targets.size(), c.targets.size()) << c.displayName;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // The side targets are computed from the direction of fire, so a small rounding error is
      // allowed.
      EXPECT_NEAR(targets[i].x, c.targets[i].x, 1e-4f) << c.displayName << " " << i;
      EXPECT_NEAR(targets[i].y, c.targets[i].y, 1e-4f) << c.displayName << " " << i;
    }
  }
}

TEST_F(RouteRequestTest, AUnitOffItsCellCentreStartsFromItsOwnPosition) {
  unit->setPosition(403, 415);
  std::unique_ptr<Plan> plan = route({21, 20});
  ASSERT_NE(plan, nullptr);
  // From the centre this one-cell route has 3 edges. The unit's own position adds a waypoint in
  // front, which makes 5.
  ASSERT_EQ(plan->edges.Count(), 5);
  const Waypoint& first = plan->edges[0]->getStartWaypoint();
  EXPECT_FLOAT_EQ(first.x, 403.0f);
  EXPECT_FLOAT_EQ(first.y, 415.0f);
}

}  // namespace
