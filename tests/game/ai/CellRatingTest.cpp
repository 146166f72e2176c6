// The planner's rating of one unit's cells: the start cell and its fallback,
// the growing window of the slices, face-offs, the objective term, and the
// simulations that leave the live match as it was.
#include <memory>

#include "game/ai/CandidateCoverPoints.h"
#include "game/ai/CandidateStartCell.h"
#include "game/ai/Charon.h"
#include "game/ai/RatedCellPruning.h"
#include "game/ai/RatingScenario.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class CellRatingTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    data->maxRange = 700.0f;
    data->timeBetweenRounds = 150;
    data->standRunSpeed = 3.0f;
    zone = std::make_unique<Trigger>("gameZone");
    zone->setRect({0.0f, 0.0f, 1000.0f, 1000.0f});
    manager->setGameZone(zone.get());
    // Sight answers of other tests' walls.
    LineOfSightCache::instance().clear();
  }
  void TearDown() override {
    charon.reset();
    manager->setGameZone(nullptr);
    zone.reset();
    CombatWorldTest::TearDown();
  }
  // The grid over the walls added so far.
  Charon& planner() {
    charon = std::make_unique<Charon>();
    charon->rebuildGrid();
    return *charon;
  }
  // A slice centred on the cell of the point, rated for the unit.
  LocalGrid rateAround(Player& unit, std::int32_t halfWidth, const UnitObjective& objective,
                       bool lastSlice = false) {
    Charon& c = charon ? *charon : planner();
    LocalGrid slice;
    const CellRef cell = c.getGrid()->cellAt(unit.getPosition());
    slice.centreOn(*c.getGrid(), cell.column, cell.row);
    c.rateSlice(slice, world(), unit, halfWidth, objective, lastSlice, unit.getPosition());
    return slice;
  }
  static int countFree(const LocalGrid& slice) {
    int n = 0;
    for (int c = 0; c < LocalGrid::kSize; ++c)
      for (int r = 0; r < LocalGrid::kSize; ++r) n += slice.at(c, r).isFree() ? 1 : 0;
    return n;
  }

  std::unique_ptr<Trigger> zone;
  std::unique_ptr<Charon> charon;
};

TEST_F(CellRatingTest, TheStartCellIsTheUnitsCellOrTheNearestFreeNeighbour) {
  // The unit stands at (416, 410): local (20, 20) covers 400..420 in x and y.
  struct Case {
    const char* name;
    std::vector<RectF> walls;
    bool found;
    CellRef start;
  };
  const Case cases[] = {
      {"own cell free", {}, true, {20, 20}},
      // The own cell is blocked; the neighbour to the right (centre 430, 410)
      // is the nearest.
      {"own cell blocked", {{402, 402, 6, 6}}, true, {21, 20}},
      // Then up and down are equally near, and up comes first.
      {"own cell and the right-hand column blocked",
       {{402, 402, 6, 6}, {425, 385, 8, 50}},
       true,
       {20, 19}},
      {"all nine blocked",
       {{385, 385, 50, 8}, {385, 405, 50, 8}, {385, 425, 50, 8}},
       false,
       {0, 0}},
  };
  for (const Case& c : cases) {
    for (const RectF& w : c.walls) addWall(w.x, w.y, w.width, w.height);
    Charon& p = planner();
    LocalGrid slice;
    slice.centreOn(*p.getGrid(), 20, 20);
    CellRef start;
    EXPECT_EQ(findStartCell(slice, {416.0f, 410.0f}, start), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(start.column, c.start.column) << c.name;
      EXPECT_EQ(start.row, c.start.row) << c.name;
    }
    manager->setCurrentWorld(new WorldState);
    LineOfSightCache::instance().clear();
  }
}

TEST_F(CellRatingTest, AUnitWithAllCellsBlockedGetsOnlyTheHoldPlan) {
  addWall(385, 385, 50, 8);
  addWall(385, 405, 50, 8);
  addWall(385, 425, 50, 8);
  Player* unit = addUnit(410.0f, 405.0f, 2);
  Player* enemy = addUnit(410.0f, 700.0f, 1);
  Charon& p = planner();
  CandidateList opponents;
  auto record = std::make_unique<UnitCandidates>();
  record->unitId = enemy->getId();
  record->plans.push_back(PlanEditor::newPlanAt(410.0f, 700.0f));
  opponents.push_back(std::move(record));
  CandidateList output;
  p.planUnit({unit}, opponents, world(), 3, 400, 1, true, output);
  ASSERT_EQ(output.size(), 1u);
  EXPECT_EQ(output[0]->unitId, unit->getId());
  ASSERT_EQ(output[0]->plans.size(), 1u);
  const Plan& hold = *output[0]->plans[0];
  ASSERT_EQ(hold.edges.Count(), 1);
  EXPECT_EQ(hold.edges[0]->getStartWaypoint().x, 410.0f);
  EXPECT_EQ(hold.edges[0]->getStartWaypoint().y, 405.0f);
}

TEST_F(CellRatingTest, TheRatedWindowGrowsWithTheSlice) {
  struct Case {
    std::int32_t halfWidth;
    int side;
  };
  const Case cases[] = {{2, 5}, {6, 13}, {11, 23}};
  Player* unit = addUnit(410.0f, 410.0f, 2);
  for (const Case& c : cases) {
    const LocalGrid slice = rateAround(*unit, c.halfWidth, {0, nullptr, nullptr});
    EXPECT_EQ(countFree(slice), c.side * c.side) << c.halfWidth;
    for (int col = 0; col < LocalGrid::kSize; ++col) {
      for (int row = 0; row < LocalGrid::kSize; ++row) {
        if (std::abs(col - 20) > c.halfWidth || std::abs(row - 20) > c.halfWidth) {
          EXPECT_EQ(slice.at(col, row).rate, 0.0f);
        }
      }
    }
  }
}

TEST_F(CellRatingTest, AScenarioRatesTenSlicesFromFiveByFiveToTwentyThree) {
  Player* unit = addUnit(410.0f, 410.0f, 2);
  addUnit(430.0f, 410.0f, 2);  // a team-mate, left out of the rating
  addUnit(410.0f, 900.0f, 1);
  Charon& p = planner();
  RatingScenario scenario(p, *p.getGrid(), world(), unit->getId());
  p.rateScenario(scenario, 10, 512.0f, {0, nullptr, nullptr});
  ASSERT_EQ(scenario.slices.size(), 10u);
  EXPECT_EQ(countFree(*scenario.slices[0]), 25);
  EXPECT_EQ(countFree(*scenario.slices[9]), 23 * 23);
  for (std::size_t s = 0; s < 10; ++s) {
    for (const CellRef& ref : scenario.slices[s]->rated) {
      EXPECT_LE(std::abs(ref.column - 20), static_cast<int>(s) + 2);
      EXPECT_LE(std::abs(ref.row - 20), static_cast<int>(s) + 2);
    }
  }
}

TEST_F(CellRatingTest, ACellNoEnemyCanSeeKeepsRateZeroBeforeTheObjective) {
  // A full wall across the map between the unit and the enemy.
  addWall(0, 500, 1000, 10);
  Player* unit = addUnit(410.0f, 410.0f, 2);
  addUnit(410.0f, 700.0f, 1);
  auto target = std::make_unique<Trigger>("targetZone", true);
  target->setRect({310.0f, 0.0f, 200.0f, 100.0f});
  // The zone's centre (410, 50) lies 360 above the unit; the cell two rows
  // up comes 40 nearer, the cell two rows down goes 40 farther. The run
  // distance is 3 / 32 x 5000.
  const float approach = 40.0f / (3.0f * 0.03125f * 5000.0f);
  struct Case {
    const char* name;
    UnitObjective objective;
    float above;
    float below;
  };
  const Case cases[] = {
      {"no objective", {0, nullptr, nullptr}, 0.0f, 0.0f},
      {"penetrate", {1, target.get(), nullptr}, 2.5f * approach, -0.9f},
      {"defend, standing beyond the zone's reach", {2, target.get(), nullptr}, approach, -0.1f},
  };
  for (const Case& c : cases) {
    const LocalGrid slice = rateAround(*unit, 2, c.objective);
    const OccupancyCell& above = slice.at(20, 18);
    const OccupancyCell& below = slice.at(20, 22);
    EXPECT_EQ(above.flags & OccupancyCell::kEngaged, 0) << c.name;
    EXPECT_NEAR(above.rate, c.above, 1e-5f) << c.name;
    EXPECT_NEAR(below.rate, c.below, 1e-5f) << c.name;
    // Listed only when the objective made the rate positive.
    EXPECT_EQ(slice.rated.empty(), c.above == 0.0f) << c.name;
    EXPECT_EQ((above.flags & OccupancyCell::kObjectiveApplied) != 0, c.above != 0.0f) << c.name;
  }
}

TEST_F(CellRatingTest, TheFasterSideWinsTheFaceOff) {
  auto slow = new PlayerData;
  slow->name = StringTable::insert("SlowTestUnit");
  ASSERT_TRUE(slow->registerObject());
  slow->maxRange = 700.0f;
  slow->timeBetweenRounds = 5000;
  slow->bulletsBeforeHit = 3;
  data->bulletsBeforeHit = 0;

  Player* unit = addUnit(410.0f, 410.0f, 2);
  auto* enemy = new Player(slow, "");
  enemy->setId(nextId++);
  enemy->setTeam(1);
  enemy->setPosition(410.0f, 700.0f);
  world().addUnit(enemy);
  const LocalGrid winning = rateAround(*unit, 2, {0, nullptr, nullptr});
  const OccupancyCell& cell = winning.at(20, 20);
  EXPECT_GT(cell.rate, 0.0f);
  EXPECT_LE(cell.rate, 1.0f);
  EXPECT_NE(cell.flags & OccupancyCell::kWinning, 0);
  EXPECT_NE(cell.flags & OccupancyCell::kEngaged, 0);
  EXPECT_EQ(cell.aimX, 410.0f);
  EXPECT_EQ(cell.aimY, 700.0f);
  EXPECT_EQ(winning.rated.size(), 25u);

  // The sides swapped: the enemy is the quick one now.
  unit->setTeam(1);
  enemy->setTeam(2);
  const LocalGrid losing = rateAround(*enemy, 2, {0, nullptr, nullptr});
  const OccupancyCell& lost = losing.at(20, 20);
  EXPECT_EQ(lost.rate, -1.0f);
  EXPECT_NE(lost.flags & OccupancyCell::kLosing, 0);
  EXPECT_EQ(lost.aimY, 410.0f);
  EXPECT_TRUE(losing.rated.empty());

  manager->flushDeletedObjects();
  world().clearUnits();
  slow->deleteObject();
}

TEST_F(CellRatingTest, ARatingRatesTheScenarioWorldAndLeavesTheLiveMatchAsItWas) {
  // The live world holds the unit alone; the scenario's world adds the enemy.
  Player* unit = addUnit(410.0f, 410.0f, 2);
  WorldState scenarioWorld;
  world().copyTo(scenarioWorld);
  auto* enemy = new Player(data, "");
  enemy->setId(nextId++);
  enemy->setTeam(1);
  enemy->setPosition(410.0f, 600.0f);
  scenarioWorld.addUnit(enemy);

  manager->playbackTime = 4992.0f;
  manager->turnStartTime = 4992.0f;
  manager->playing = true;
  manager->setCheckEndCons(true);
  const std::int32_t nextObjectId = manager->getNextObjectId();
  WorldState* live = manager->getCurrentWorld();
  const std::uint64_t hash = live->simulationHash();

  Charon& p = planner();
  RatingScenario scenario(p, *p.getGrid(), scenarioWorld, unit->getId());
  p.rateScenario(scenario, 10, 512.0f, {0, nullptr, nullptr});
  ASSERT_EQ(scenario.slices.size(), 10u);
  EXPECT_NE(scenario.slices[0]->at(20, 20).flags & OccupancyCell::kEngaged, 0);

  EXPECT_EQ(manager->getCurrentWorld(), live);
  EXPECT_EQ(live->simulationHash(), hash);
  EXPECT_EQ(manager->playbackTime, 4992.0f);
  EXPECT_TRUE(manager->playing);
  EXPECT_TRUE(manager->getCheckEndCons());
  EXPECT_FALSE(manager->isGameOver());
  EXPECT_FALSE(manager->aiStepping);
  EXPECT_EQ(manager->getNextObjectId(), nextObjectId);
  manager->setCheckEndCons(false);
}

TEST_F(CellRatingTest, CoverPointsStandBesideTheWallsAcrossTheEnemiesSideInGeneratorOrder) {
  // The enemy lies mostly in +x: the search looks at x 400..751, y 48..751
  // (0.75 x the 5-second run of 468.75).
  Player* unit = addUnit(400.0f, 400.0f, 2);
  addUnit(700.0f, 420.0f, 1);
  addWall(500, 300, 8, 100);  // across the axis: kept
  addWall(600, 200, 8, 60);   // kept
  addWall(550, 500, 100, 8);  // along the axis: left out
  addWall(100, 300, 8, 100);  // behind the unit: outside the search
  const std::int32_t seed = 4242;
  Sim::gameRandom().setSeed(seed);
  const CoverPointSearch search = findCandidateCoverPoints(world(), *unit, {3, nullptr, nullptr});
  EXPECT_FLOAT_EQ(search.enemyCentre.x, 700.0f);
  EXPECT_FLOAT_EQ(search.enemyCentre.y, 420.0f);
  // On the unit's side of each wall, 40 in from its edge and 20 beyond its top.
  const Vec2 points[2] = {{468.0f, 280.0f}, {568.0f, 180.0f}};
  // The walls come in list order; the second goes before the first when the
  // second draw is even.
  ParkMillerRandom draws(seed);
  draws.next();
  const bool swapped = static_cast<std::uint32_t>(draws.next()) % 2 == 0;
  ASSERT_EQ(search.points.size(), 2u);
  EXPECT_EQ(search.points[0].x, points[swapped ? 1 : 0].x);
  EXPECT_EQ(search.points[0].y, points[swapped ? 1 : 0].y);
  EXPECT_EQ(search.points[1].x, points[swapped ? 0 : 1].x);
  EXPECT_EQ(Sim::gameRandom().getSeed(), draws.getSeed());
}

TEST_F(CellRatingTest, RatedCellsThatDoNotStayGoodLongEnoughArePruned) {
  // Three slices; the cell (20, 20) is listed in the first with rate 0.5.
  struct Case {
    const char* name;
    float time;
    float laterRates[2];
    std::uint8_t flags;
    bool indirectFire;
    bool listed;
    float rate;
  };
  const Case cases[] = {
      {"good until the unit has won", 600.0f, {0.3f, 0.3f}, 0, false, true, 0.5f},
      {"good for the first later slice only", 400.0f, {0.3f, 0.0f}, 0, false, true, 0.5f},
      {"turns bad before the unit has won", 600.0f, {0.3f, -1.0f}, 0, false, false, 0.0f},
      {"the slices run out first", 2000.0f, {0.3f, 0.3f}, 0, false, true, 0.25f},
      {"indirect fire is not halved", 2000.0f, {0.3f, 0.3f}, 0, true, true, 0.5f},
      {"an objective cell stays",
       600.0f,
       {0.0f, 0.0f},
       OccupancyCell::kObjectiveApplied,
       false,
       true,
       0.5f},
  };
  Charon& p = planner();
  for (const Case& c : cases) {
    RatingScenario scenario(p, *p.getGrid(), world(), 0);
    for (int s = 0; s < 3; ++s) {
      auto slice = std::make_unique<LocalGrid>();
      OccupancyCell& cell = slice->at(20, 20);
      cell.rate = s == 0 ? 0.5f : c.laterRates[s - 1];
      cell.time = c.time;
      cell.flags = c.flags;
      if (cell.rate > 0.0f) slice->rated.push_back({20, 20});
      scenario.slices.push_back(std::move(slice));
    }
    pruneRatedCells(scenario, 512.0f, c.indirectFire);
    EXPECT_EQ(scenario.slices[0]->rated.size(), c.listed ? 1u : 0u) << c.name;
    EXPECT_FLOAT_EQ(scenario.slices[0]->at(20, 20).rate, c.rate) << c.name;
  }
}

TEST_F(CellRatingTest, AGrenadierInAQuickEnemysLineLosesOnlyOnTheLastSlice) {
  auto thrower = new PlayerData;
  thrower->name = StringTable::insert("ThrowerTestUnit");
  ASSERT_TRUE(thrower->registerObject());
  thrower->projectileType = 2;
  auto* unit = new Player(thrower, "");
  unit->setId(nextId++);
  unit->setTeam(2);
  unit->setPosition(410.0f, 410.0f);
  world().addUnit(unit);
  addUnit(410.0f, 700.0f, 1);
  for (const bool last : {false, true}) {
    const LocalGrid slice = rateAround(*unit, 2, {0, nullptr, nullptr}, last);
    const OccupancyCell& cell = slice.at(20, 20);
    EXPECT_NE(cell.flags & OccupancyCell::kEngaged, 0) << last;
    EXPECT_EQ(cell.rate, last ? -1.0f : 0.0f) << last;
    EXPECT_EQ((cell.flags & OccupancyCell::kLosing) != 0, last) << last;
    EXPECT_TRUE(slice.rated.empty()) << last;
  }
  manager->flushDeletedObjects();
  world().clearUnits();
  thrower->deleteObject();
}

}  // namespace
