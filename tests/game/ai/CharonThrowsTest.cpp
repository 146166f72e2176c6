/*
 * Checks how the planner finds and rates grenade throws and rocket shots, and that the flights it
 * simulates leave no trace in the world. The fixture switches one shared weapon record between the
 * two projectile types; search and rate then wrap the two planner calls, one yielding a throw
 * vector, the other filling an occupancy cell. Expected ratings start from 1000 and lose points
 * for the miss distance and for the way to the cell. World hashes taken before and after a search
 * show that nothing was changed.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/thread/JobManager.h"
#include "game/ai/Charon.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/ai/ThrowJob.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

constexpr int kRocket = 1;
constexpr int kGrenade = 2;

class CharonThrowsTest : public CombatWorldTest {
 protected:
  // The console entries are registered before the base SetUp runs. The weapon record belongs to
  // the base fixture, so useGrenades writes to it last.
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    CombatWorldTest::SetUp();
    useGrenades();
  }
  // Grenades are the default of each test. Units read the shared record when they are rated, so a
  // switch also changes units that are already placed.
  void useGrenades() {
    data->projectileType = kGrenade;
    data->weaponArg1 = 80.0f;    // blast radius
    data->weaponArg2 = 1800.0f;  // flight time
    data->weaponArg3 = 380.0f;   // throw scale
  }
  // The first weapon argument changes its meaning with the projectile type: here it is a minimum
  // distance, no longer a blast radius. The other two keep the values that useGrenades gave them.
  void useRockets() {
    data->projectileType = kRocket;
    data->weaponArg1 = 70.0f;  // impacts nearer than this do not count
  }
  struct Throw {
    bool found = false;
    Vec2 vector;
    float miss = 0.0f;
  };
  // The planner writes the vector and the miss through references, so both mean something only
  // when found is true.
  Throw search(Player& thrower, Player& target) {
    Throw result;
    result.found = charon.findGrenadeThrow(thrower, target, world(), result.vector, result.miss);
    return result;
  }
  // The cell is centred on the unit, so the distance from start to that centre is the whole way
  // the unit is taken to have moved. Passing the unit's own position means no move at all.
  OccupancyCell rate(Player& unit, Player& enemy, Vec2 start) {
    OccupancyCell cell;
    cell.centreX = unit.getPosition().x;
    cell.centreY = unit.getPosition().y;
    charon.rateThrow(cell, unit, enemy, world(), start);
    return cell;
  }

  Charon charon;
};

TEST_F(CharonThrowsTest, AGrenadeReachesNoFartherThanItsBlastRadiusBeyond400) {
  struct Case {
    float distance;
    int targetTeam;
    bool found;
  };
  // The limit is 400 + 80 = 480 units, so 470 is in reach and 481 is not. The last case is well
  // within reach but shares the thrower's team.
  const Case cases[] = {
      {300.0f, 1, true}, {470.0f, 1, true}, {481.0f, 1, false}, {300.0f, 2, false}};
  for (const Case& c : cases) {
    // Without this the units of the previous case would stay in the world and could take part in
    // the next flight.
    world().clearUnits();
    Player* thrower = addUnit(100.0f, 300.0f, 2);
    Player* target = addUnit(100.0f + c.distance, 300.0f, c.targetTeam);
    const Throw result = search(*thrower, *target);
    EXPECT_EQ(result.found, c.found) << c.distance << " team " << c.targetTeam;
    if (result.found) {
      EXPECT_GT(result.vector.x, 0.0f);
      EXPECT_NEAR(result.vector.y, 0.0f, 0.01f);
    }
  }
}

// The thrower stands 51 units from its target, inside its own blast radius;
// the one throw that lands there bounces off a wall above. It is taken only
// when a wall stands between the thrower and the blast.
TEST_F(CharonThrowsTest, AThrowThatLandsWithinTheThrowersBlastNeedsAShelteringWall) {
  // The wall spans x 115 to 130 and y 40 to 45, above both units, and serves only as the surface
  // to bounce off. The units are sqrt(50 x 50 + 10 x 10) = 51 apart, less than the blast radius of
  // 80.
  addWall(115.0f, 40.0f, 15.0f, 5.0f);
  Player* thrower = addUnit(100.0f, 100.0f, 2);
  Player* target = addUnit(150.0f, 110.0f, 1);
  EXPECT_FALSE(search(*thrower, *target).found) << "no shelter";

  // This wall spans x 120 to 125 and y 60 to 140, so it crosses the line from the thrower at (100,
  // 100) to the target at (150, 110) and shields the thrower from the blast.
  addWall(120.0f, 60.0f, 5.0f, 80.0f);
  const Throw sheltered = search(*thrower, *target);
  ASSERT_TRUE(sheltered.found) << "sheltered";
  const float length = std::hypot(sheltered.vector.x, sheltered.vector.y);
  ASSERT_GT(length, 0.0f);
  // Thrown at heading 22.5 towards the wall above, to bounce down onto the target.
  EXPECT_NEAR(sheltered.vector.x / length, std::sin(22.5f * 3.14159265f / 180.0f), 1e-4f);
  // Headings count from straight up and y grows downwards, hence sine for x and minus cosine for
  // y: the unit vector is about (0.383, -0.924). Dividing by the length leaves the strength of the
  // throw out of the check.
  EXPECT_NEAR(sheltered.vector.y / length, -std::cos(22.5f * 3.14159265f / 180.0f), 1e-4f);
}

TEST_F(CharonThrowsTest, AnImpactWhoseBlastAWallBlocksCountsFarther) {
  useRockets();
  struct Case {
    const char* name;
    std::vector<RectF> walls;
    float rate;
    Vec2 aim;
  };
  // With the unit at x 100 and the enemy at x 450, the open line gives 1195. Behind the wall the
  // squared distance of 50 x 50 is stretched by 5/3, so the impact counts as 64.5 units away and
  // the rating is about 1135.5. The near wall stands 30 units off, under the minimum of 70, so no
  // impact counts.
  const Case cases[] = {
      // The shot at the enemy strikes its box, 5 units from its centre.
      {"open line", {}, 1000.0f + 200.0f - 5.0f, {450.0f, 300.0f}},
      // It strikes the wall 50 units before the enemy, whose blast the wall keeps off.
      {"wall before the enemy",
       {{400.0f, 0.0f, 10.0f, 600.0f}},
       1000.0f + 200.0f - std::sqrt(2500.0f * 1.6666666f),
       {450.0f, 300.0f}},
      // Every shot strikes a wall within the unit's minimum distance.
      {"wall too near", {{130.0f, 0.0f, 10.0f, 600.0f}}, 0.0f, {-1.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    world().clearUnits();
    // Walls outlast clearUnits, so each case has to clear them separately before it adds its own.
    world().getWalls()->clearAndNotify();
    for (const RectF& wall : c.walls) addWall(wall.x, wall.y, wall.width, wall.height);
    Player* unit = addUnit(100.0f, 300.0f, 2);
    Player* enemy = addUnit(450.0f, 300.0f, 1);
    const OccupancyCell cell = rate(*unit, *enemy, unit->getPosition());
    EXPECT_NEAR(cell.rate, c.rate, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(cell.aimX, c.aim.x) << c.name;
    EXPECT_FLOAT_EQ(cell.aimY, c.aim.y) << c.name;
    EXPECT_EQ(cell.time, 0.0f) << c.name;
  }
}

TEST_F(CharonThrowsTest, MovingToTheCellCostsUpTo580OfAnImpactRatingAnd80OfAThrow) {
  struct Case {
    int projectile;
    float moved;
    float cost;
  };
  // A rocket unit pays 0.4 a unit for the first 200 units, then 5/3 a unit up to 500: at 350 that
  // is 80 + 150 x 5/3 = 330, at 500 it is 580. A grenadier pays 0.16 a unit up to 500, which is
  // 80. Beyond 500 neither cost grows.
  const Case cases[] = {{kRocket, 0.0f, 0.0f},     {kRocket, 100.0f, 40.0f},
                        {kRocket, 200.0f, 80.0f},  {kRocket, 350.0f, 330.0f},
                        {kRocket, 500.0f, 580.0f}, {kRocket, 900.0f, 580.0f},
                        {kGrenade, 0.0f, 0.0f},    {kGrenade, 250.0f, 40.0f},
                        {kGrenade, 500.0f, 80.0f}, {kGrenade, 900.0f, 80.0f}};
  Player* unit = addUnit(100.0f, 300.0f, 2);
  Player* enemy = addUnit(400.0f, 300.0f, 1);
  for (const Case& c : cases) {
    if (c.projectile == kRocket)
      useRockets();
    else
      useGrenades();
    // The rating without a move is taken anew for each case, since it depends on the projectile
    // type. Only the difference is compared, so the test does not rest on the shot's own rating.
    const float still = rate(*unit, *enemy, unit->getPosition()).rate;
    ASSERT_GT(still, 1000.0f);
    const OccupancyCell moved = rate(*unit, *enemy, {100.0f, 300.0f + c.moved});
    EXPECT_NEAR(still - moved.rate, c.cost, 1e-3f) << c.projectile << " moved " << c.moved;
  }
}

TEST_F(CharonThrowsTest, AThrowRatingReplacesOnlyAnUnratedOrLowerCell) {
  Player* unit = addUnit(100.0f, 300.0f, 2);
  Player* enemy = addUnit(400.0f, 300.0f, 1);
  const OccupancyCell thrown = rate(*unit, *enemy, unit->getPosition());
  ASSERT_GT(thrown.rate, 1000.0f);
  EXPECT_EQ(thrown.time, 0.0f);

  struct Case {
    float rate;
    bool replaced;
  };
  // A throw rates above 1000 here, so it replaces 0, -1 and 0.9 but not 5000. The odd time of 1234
  // shows whether the cell was written: a replaced cell gets time 0, a kept one still holds 1234.
  const Case cases[] = {{0.0f, true}, {-1.0f, true}, {0.9f, true}, {5000.0f, false}};
  for (const Case& c : cases) {
    OccupancyCell cell;
    cell.rate = c.rate;
    cell.time = 1234.0f;
    charon.rateThrow(cell, *unit, *enemy, world(), unit->getPosition());
    EXPECT_EQ(cell.rate, c.replaced ? thrown.rate : c.rate) << c.rate;
    EXPECT_EQ(cell.time, c.replaced ? 0.0f : 1234.0f) << c.rate;
  }

  // A grenadier of the other team gets no throw rating; an impact unit with no
  // impact point leaves a losing cell losing.
  unit->setTeam(3);
  EXPECT_EQ(rate(*unit, *enemy, unit->getPosition()).rate, 0.0f);
  useRockets();
  // The wall begins 20 units from the unit, inside the rocket's minimum distance of 70, so no shot
  // has an impact that counts.
  addWall(120.0f, 0.0f, 10.0f, 600.0f);
  OccupancyCell losing;
  losing.rate = -1.0f;
  losing.time = 700.0f;
  charon.rateThrow(losing, *unit, *enemy, world(), unit->getPosition());
  EXPECT_EQ(losing.rate, -1.0f);
  EXPECT_EQ(losing.time, 700.0f);
}

TEST_F(CharonThrowsTest, SimulatedLandingsFlyInTheirOwnWorldAndLeaveItAsItWas) {
  Player* thrower = addUnit(100.0f, 300.0f, 2);
  const Vec2 open = simulateThrowLanding(*thrower, world(), 300.0f, 0.0f);
  EXPECT_GT(open.x, 300.0f);
  EXPECT_NEAR(open.y, 300.0f, 0.01f);

  // A world of the planner's own, with a wall the current world lacks.
  WorldState planned;
  // The wall is handed to the planned world's wall set, and the test does not delete it.
  auto* wall = new WallBlock(false);
  wall->setRect({200.0f, 0.0f, 10.0f, 600.0f});
  planned.getWalls()->addWall(wall);
  const std::uint64_t hash = planned.simulationHash();
  const std::uint64_t currentHash = world().simulationHash();
  // Object ids are part of what has to stay untouched: a simulated grenade that used one up would
  // shift the ids of objects made later in the match.
  const std::int32_t nextId = manager->getNextObjectId();
  const Vec2 blocked = simulateThrowLanding(*thrower, planned, 300.0f, 0.0f);
  // The same throw that passed x 300 in the open now stops short of the wall at x 200, so the
  // flight used the world it was given and not the current one.
  EXPECT_LT(blocked.x, 200.0f);
  EXPECT_EQ(planned.simulationHash(), hash);
  EXPECT_EQ(world().simulationHash(), currentHash);
  EXPECT_EQ(manager->getNextObjectId(), nextId);
  EXPECT_TRUE(planned.getObjects().empty());
  EXPECT_TRUE(world().getObjects().empty());
}

// The refinement's flights give the same throws without a job manager, with
// one of no workers and with 4 workers, and the search leaves the world as it
// was.
TEST_F(CharonThrowsTest, RefinementIsTheSameOnZeroAndFourWorkers) {
  addWall(300.0f, 150.0f, 10.0f, 200.0f);
  addWall(150.0f, 420.0f, 250.0f, 10.0f);
  addWall(420.0f, 200.0f, 60.0f, 10.0f, true);
  struct Pair {
    Vec2 thrower;
    Vec2 target;
  };
  const Pair pairs[] = {{{100, 300}, {400, 300}}, {{200, 200}, {350, 380}},
                        {{250, 300}, {330, 250}}, {{120, 380}, {380, 470}},
                        {{450, 150}, {450, 260}}, {{100, 100}, {480, 120}}};
  std::vector<std::pair<Player*, Player*>> units;
  for (const Pair& p : pairs)
    units.emplace_back(addUnit(p.thrower.x, p.thrower.y, 2), addUnit(p.target.x, p.target.y, 1));
  auto searchAll = [&] {
    std::vector<Throw> results;
    for (auto& [thrower, target] : units) results.push_back(search(*thrower, *target));
    return results;
  };
  const std::uint64_t before = world().simulationHash();
  // The reference has to come from a search without a job manager, so none may exist yet.
  ASSERT_EQ(qvl::JobManager_c::GetInstance(), nullptr);
  const std::vector<Throw> reference = searchAll();
  int found = 0;
  for (const Throw& t : reference) found += t.found ? 1 : 0;
  // At least four of the six pairs must have a throw, or the comparisons below would have little
  // to compare.
  EXPECT_GE(found, 4);

  for (const int workers : {0, 4}) {
    // The manager is destroyed at the end of each round, before the next one is created with
    // another worker count.
    std::unique_ptr<qvl::JobManager_c> jobs(qvl::JobManager_c::CreateWithWorkers(workers));
    ASSERT_EQ(jobs->GetWorkerCount(), workers);
    // Three runs give differing thread timing a chance to show. The floats are compared exactly,
    // because the result may not depend on the order in which flights finish.
    for (int run = 0; run < 3; ++run) {
      const std::vector<Throw> pooled = searchAll();
      ASSERT_EQ(pooled.size(), reference.size());
      for (std::size_t i = 0; i < pooled.size(); ++i) {
        EXPECT_EQ(pooled[i].found, reference[i].found) << workers << " workers, pair " << i;
        if (!reference[i].found) continue;
        EXPECT_EQ(pooled[i].vector.x, reference[i].vector.x) << workers << " workers, pair " << i;
        EXPECT_EQ(pooled[i].vector.y, reference[i].vector.y) << workers << " workers, pair " << i;
        EXPECT_EQ(pooled[i].miss, reference[i].miss) << workers << " workers, pair " << i;
      }
    }
  }
  EXPECT_EQ(world().simulationHash(), before);
  EXPECT_TRUE(world().getObjects().empty());
}

TEST_F(CharonThrowsTest, TestGrenadeThrowsTheSecondUnitAtTheFirstAndKeepsNothing) {
  // The first call runs with no units in the world and has to return without harm. Only the second
  // has a thrower and a target.
  Con::executef("testGrenade");
  addUnit(400.0f, 300.0f, 1);
  addUnit(100.0f, 300.0f, 2);
  const std::uint64_t before = world().simulationHash();
  Con::executef("testGrenade");
  EXPECT_EQ(world().simulationHash(), before);
  EXPECT_TRUE(world().getObjects().empty());
}

}  // namespace
