// The unit tick: movement with the placement test, facing, the turning
// penalty, the aiming clock, the zone timers, boxes, hostages, event zones
// and script events, and the facing a unit gets when its world is built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/ai/Charon.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "game/sound/SoundManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The view direction of a heading.
Vec2 directionOf(float degrees) {
  const float radians = degrees * kPi / 180.0f;
  // Heading 0 gives (0, -1) and heading 90 gives (1, 0), so headings grow clockwise from up while
  // y grows downwards. The turning test relies on this matching the tick's own convention.
  return {std::sin(radians), -std::cos(radians)};
}

// Gives the tests one registered datablock and a 1000 x 1000 gameZone. A test writes unit fields
// directly, runs tick() or a single unit's tick, and reads the fields back. Units and walls go
// into the current world, while zones go into the manager's encounter. A test that swaps in a new
// WorldState therefore starts without units and walls but still has its zones, and has to remove
// those by name.
class UnitTickTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    script::InitInterpreter();
    gunner = makeType("TickGunner", false);
    zone = addZone("gameZone", {0.0f, 0.0f, 1000.0f, 1000.0f});
  }
  void TearDown() override {
    // Units are built on these datablocks, so the manager is deleted while the datablocks still
    // exist, and the Sim is shut down last.
    manager->deleteObject();
    for (PlayerData* data : types) data->deleteObject();
    Sim::shutdown();
  }

  // Fills in the numbers from which many of the expected values below are worked out, so changing
  // one here moves those results. The datablock is also remembered in types, which is how TearDown
  // finds it to delete.
  PlayerData* makeType(const char* name, bool hostage) {
    auto* data = new PlayerData;
    data->name = StringTable::insert(name);
    // Speeds are distances per tick, not per second: at 3.0, ten ticks cover 30.
    data->standRunSpeed = 3.0f;
    data->standWalkSpeed = 0.8f;
    data->duckRunSpeed = 1.5f;
    data->proneMoveSpeed = 0.5f;
    // A factor on the standing speed while aiming: 3.0 * 0.5 = 1.5 per tick.
    data->moveAimSlowdown = 0.5f;
    // The turning penalty compares a turn with half of this angle, 35 degrees: a 30-degree turn
    // stays inside it and a 90-degree turn does not.
    data->visAngle = 70.0f;
    data->innerViewCone = 2.0f;
    data->rotTTAAdd = 500;
    data->smallRotTTAAdd = 100;
    data->unawareAdd = 300;
    data->isHostage = hostage;
    EXPECT_TRUE(data->registerObject());
    types.push_back(data);
    return data;
  }
  Trigger* addZone(const char* name, const RectF& rect) {
    auto* trigger = new Trigger(name);
    trigger->setRect(rect);
    manager->getEncounter()->addTrigger(trigger);
    return trigger;
  }
  void addWall(const RectF& rect) {
    auto* wall = new WallBlock;
    wall->setRect(rect);
    world().getWalls()->addWall(wall);
  }
  // Ids are taken from the manager in call order, so a unit added earlier has the smaller id. The
  // side unit test depends on that, and so does the lookup of id 1 in the world copy test.
  Player* addUnit(float x, float y, std::int32_t team, PlayerData* type = nullptr) {
    auto* unit = new Player(type != nullptr ? type : gunner, "");
    unit->setId(manager->takeNextObjectId());
    unit->setTeam(team);
    unit->setPosition(x, y);
    // After the repeated call the previous position is the same point as the current one, so the
    // unit starts without a step behind it. Tests that expect a previous x of 500 before any
    // walking depend on this.
    unit->setPosition(x, y);
    world().addUnit(unit);
    return unit;
  }
  // Sets the walking state directly, without a plan or path. The tick picks these fields up and
  // does the stepping.
  static void moveTowards(Player& unit, float x, float y) {
    unit.moving = 1;
    unit.destX = x;
    unit.destY = y;
  }
  // Ticks every unit of the world, then advances the clock by one tick.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      for (WorldObject* unit : world().getUnits()) unit->tick(world());
      // The clock moves after the units, so every unit in a tick sees the same time and the first
      // tick runs at the time the test set. With playbackTime at 128, the first tick runs at 128
      // and the second at 160.
      manager->playbackTime += 32.0f;
    }
  }
  void set(const char* field, const char* value) { manager->setDataField(field, value); }

  PlayerData* gunner = nullptr;
  Trigger* zone = nullptr;
  std::vector<PlayerData*> types;
};

// Checks a plain walk twice: in mid-stride, where position, previous position and velocity must
// differ by exactly one step, and after arrival, where the velocity drops to zero but the heading
// is kept.
TEST_F(UnitTickTest, AUnitWalksStraightToItsDestinationAndStops) {
  Player* unit = addUnit(100.0f, 100.0f, 1);
  moveTowards(*unit, 300.0f, 100.0f);
  tick(10);
  EXPECT_EQ(unit->getPosition().x, 130.0f);
  EXPECT_EQ(unit->getPreviousPosition().x, 127.0f);
  EXPECT_EQ(unit->getBox().x, 125.0f);
  EXPECT_EQ(unit->getHeading(), 90.0f);
  EXPECT_EQ(unit->velocityX, 3.0f);
  EXPECT_EQ(unit->moved, 1);
  EXPECT_EQ(unit->stillTicks, 0);
  // 66 steps of 3 leave 2, which the 67th covers exactly.
  tick(60);
  EXPECT_EQ(unit->getPosition().x, 300.0f);
  EXPECT_EQ(unit->getPosition().y, 100.0f);
  EXPECT_EQ(unit->velocityX, 0.0f);
  // 70 ticks have run and the 67th was the arrival, so ticks 68, 69 and 70 are the three counted
  // as still.
  EXPECT_EQ(unit->stillTicks, 3);
  EXPECT_EQ(unit->getHeading(), 90.0f);
}

// Each row changes one influence on the 3.0 running step. The view penalty is subtracted (3 - 2 =
// 1) and the result is held at 0.1 or more (3 - 5 becomes 0.1). Aiming halves the standing step
// but leaves the prone 0.5 alone. The override needs both its flag and a side unit, and a side
// unit with blockedTime running moves at 0.35 of its speed: 3 * 0.35 = 1.05.
TEST_F(UnitTickTest, TheStepLengthFollowsStanceAimAndSideUnitRules) {
  const struct {
    const char* name;
    std::int32_t stance;
    bool walking;
    float fovSpeedPenalty;
    std::int32_t aimMode;
    std::int32_t sideUnit;
    bool speedOverride;
    std::int32_t blockedTime;
    float step;
  } cases[] = {
      {"running", Player::kStanding, false, 0.0f, 0, 0, false, 0, 3.0f},
      {"walking", Player::kStanding, true, 0.0f, 0, 0, false, 0, 0.8f},
      {"ducking", Player::kDucking, false, 0.0f, 0, 0, false, 0, 1.5f},
      {"prone", Player::kProne, false, 0.0f, 0, 0, false, 0, 0.5f},
      {"wide view", Player::kStanding, false, 2.0f, 0, 0, false, 0, 1.0f},
      {"view wider than the speed", Player::kStanding, false, 5.0f, 0, 0, false, 0, 0.1f},
      {"aiming", Player::kStanding, false, 0.0f, 1, 0, false, 0, 1.5f},
      {"aiming prone", Player::kProne, false, 0.0f, 1, 0, false, 0, 0.5f},
      {"side unit override", Player::kStanding, false, 0.0f, 0, 1, true, 0, 5.0f},
      {"override without side", Player::kStanding, false, 0.0f, 0, 0, true, 0, 3.0f},
      {"slowed side unit", Player::kStanding, false, 0.0f, 0, 1, false, 800, 1.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().clearUnits();
    Player* unit = addUnit(100.0f, 100.0f, 1);
    unit->setStance(c.stance);
    unit->walking = c.walking ? 1 : 0;
    unit->fovSpeedPenalty = c.fovSpeedPenalty;
    unit->setAim(c.aimMode, 400.0f, 100.0f, false);
    unit->sideUnit = c.sideUnit;
    unit->useSpeedOverride = c.speedOverride ? 1 : 0;
    // Set in every row, so the two rows that turn the flag on differ only in sideUnit, and the
    // other rows show that the value alone does nothing.
    unit->speedOverride = 5.0f;
    unit->blockedTime = c.blockedTime;
    moveTowards(*unit, 300.0f, 100.0f);
    tick();
    EXPECT_FLOAT_EQ(unit->getPosition().x, 100.0f + c.step);
  }
}

TEST_F(UnitTickTest, AnAimingUnitFacesItsAimWhileItMoves) {
  Player* unit = addUnit(100.0f, 100.0f, 1);
  // Aiming halves the step: the unit faces the point from where it arrives.
  unit->setAim(Player::kAimAtPoint, 101.5f, 0.0f, false);
  moveTowards(*unit, 300.0f, 100.0f);
  tick();
  EXPECT_EQ(unit->getPosition().x, 101.5f);
  EXPECT_EQ(unit->getHeading(), 0.0f);
  // In this mode the two numbers are a direction and not a place: (0, 1) points down, which is
  // heading 180 wherever the unit stands.
  unit->setAim(Player::kAimAlongDirection, 0.0f, 1.0f, false);
  tick();
  EXPECT_EQ(unit->getHeading(), 180.0f);
}

// Without movement or aim the turn target is reached within a single tick, and turning alone does
// not count as having moved.
TEST_F(UnitTickTest, AUnitStandingStillTurnsToTheHeadingItsPlanGave) {
  Player* unit = addUnit(100.0f, 100.0f, 1);
  unit->turning = 1;
  unit->turnTarget = 45.0f;
  tick();
  EXPECT_EQ(unit->getHeading(), 45.0f);
  EXPECT_EQ(unit->getPosition().x, 100.0f);
  EXPECT_EQ(unit->moved, 0);
}

TEST_F(UnitTickTest, ABlockedPathStopsTheUnitWhereThePlacementTestStillPasses) {
  Con::setBoolVariable("$clip", false);
  // The callback joins both arguments into one string, so a single comparison checks the point
  // that was refused and the number passed with it.
  ASSERT_TRUE(script::Evaluate("function wallClipCheckFail(%p, %n) { $clip = %p @ \"/\" @ %n; }",
                               "clip.cs"));
  set("wallClipCheck", "1");
  const struct {
    const char* name;
    bool wall;
    float stopX;
    const char* clip;
  } cases[] = {
      // 142 is exactly 8 from the wall, 145 nearer.
      {"wall", true, 142.0f, "145 100/1"},
      // The other unit's box starts at 125: 118 is nearer than 8.
      {"unit", false, 115.0f, "118 100/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().clearUnits();
    // The new world drops the wall of the previous row; clearing the units alone would leave it
    // standing in the way of the unit row.
    manager->setCurrentWorld(new WorldState);
    if (c.wall) addWall({150.0f, 50.0f, 8.0f, 100.0f});
    Player* unit = addUnit(100.0f, 100.0f, 1);
    if (!c.wall) addUnit(130.0f, 100.0f, 2);
    moveTowards(*unit, 300.0f, 100.0f);
    tick(30);
    EXPECT_EQ(unit->getPosition().x, c.stopX);
    // This flag records that the unit has moved at some point and stays set after the stop,
    // whereas stillTicks counts the ticks since. In the wall row 14 of the 30 ticks are steps: 100
    // + 14 * 3 = 142.
    EXPECT_EQ(unit->moved, 1);
    EXPECT_EQ(unit->stillTicks > 0, true);
    // The point reported is the refused one, a step beyond where the unit stands: 145 against a
    // stop at 142, and 118 against 115.
    EXPECT_STREQ(Con::getVariable("$clip"), c.clip);
  }
}

// The callback needs two things at once: a unit of side 1 and wallClipCheck switched on. Each half
// of the test supplies one of them and withholds the other, while the wall stops the unit in the
// same place both times.
TEST_F(UnitTickTest, NoClipCallbackForTheOtherSideOrWithTheCheckOff) {
  Con::setVariable("$clip", "none");
  ASSERT_TRUE(script::Evaluate("function wallClipCheckFail(%p, %n) { $clip = %p; }", "clip.cs"));
  addWall({150.0f, 50.0f, 8.0f, 100.0f});
  Player* enemy = addUnit(100.0f, 100.0f, 2);
  moveTowards(*enemy, 300.0f, 100.0f);
  set("wallClipCheck", "1");
  tick(30);
  set("wallClipCheck", "0");
  // The unit is already against the wall at 142, so changing its team here tests the switched-off
  // check without a new approach.
  enemy->setTeam(1);
  tick(2);
  EXPECT_EQ(enemy->getPosition().x, 142.0f);
  EXPECT_STREQ(Con::getVariable("$clip"), "none");
}

TEST_F(UnitTickTest, AUnitStopsAtTheGameZoneEdge) {
  Player* unit = addUnit(985.0f, 500.0f, 1);
  moveTowards(*unit, 1100.0f, 500.0f);
  // Five free steps would reach 1000. The unit gets one step, from 985 to 988, and the refused
  // step to 991 is not shortened to fit.
  tick(5);
  // The 16 x 16 placement box around 991 reaches past 1000.
  EXPECT_EQ(unit->getPosition().x, 988.0f);
}

// A side unit is not stopped by the wall that halts an ordinary unit at 142. It is hidden while it
// overlaps the wall, which spans x 150 to 158. The flag is set at 148, before the centre reaches
// 150, so it goes by the unit's extent and not by its centre.
TEST_F(UnitTickTest, ASideUnitWalksThroughWallsHiddenWhileInside) {
  addWall({150.0f, 50.0f, 8.0f, 100.0f});
  Player* unit = addUnit(100.0f, 100.0f, 1);
  unit->sideUnit = 1;
  moveTowards(*unit, 300.0f, 100.0f);
  tick(15);
  EXPECT_EQ(unit->getPosition().x, 145.0f);
  EXPECT_EQ(unit->hidden, 0);
  tick();
  EXPECT_EQ(unit->getPosition().x, 148.0f);
  EXPECT_EQ(unit->hidden, 1);
  tick(14);
  EXPECT_EQ(unit->getPosition().x, 190.0f);
  EXPECT_EQ(unit->hidden, 0);
}

// Of two side units walking close together only the one with the larger id is slowed. If both were
// slowed alike, the gap between them would never open.
TEST_F(UnitTickTest, ASideUnitSlowsDownBehindATeamMateWithASmallerId) {
  Player* leader = addUnit(100.0f, 200.0f, 1);
  Player* follower = addUnit(100.0f, 215.0f, 1);
  leader->sideUnit = 1;
  follower->sideUnit = 1;
  moveTowards(*leader, 300.0f, 200.0f);
  moveTowards(*follower, 300.0f, 215.0f);
  tick();
  EXPECT_EQ(leader->blockedTime, 0);
  EXPECT_EQ(follower->blockedTime, 800);
  tick();
  EXPECT_EQ(follower->blockedTime, 768);
  // The first tick still took the full step of 3 and started the 800 ms. The second tick takes the
  // slowed step of 1.05 and counts the time down to 768 without starting it again.
  EXPECT_FLOAT_EQ(follower->getPosition().x, 103.0f + 1.05f);
}

// A fresh unit faces 0, so the turn in each row equals its new heading. Past half the 70-degree
// view the cost is rotTTAAdd, between innerViewCone and that it is smallRotTTAAdd, and a turn of 1
// degree is free. The last three rows show the cases in which even a 90-degree turn costs nothing.
TEST_F(UnitTickTest, TurningCostsAimingTimeByHowFarTheUnitTurned) {
  const struct {
    const char* name;
    float turn;
    float time;
    bool target;
    bool skip;
    float added;
  } cases[] = {
      {"wide turn", 90.0f, 320.0f, false, false, 500.0f},
      {"turn past the inner cone", 10.0f, 320.0f, false, false, 100.0f},
      {"turn inside half the view", 30.0f, 320.0f, false, false, 100.0f},
      {"small turn", 1.0f, 320.0f, false, false, 0.0f},
      {"first ticks of playback", 90.0f, 64.0f, false, false, 0.0f},
      {"with a target", 90.0f, 320.0f, true, false, 0.0f},
      {"penalty skipped once", 90.0f, 320.0f, false, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().clearUnits();
    manager->playbackTime = c.time;
    Player* unit = addUnit(500.0f, 500.0f, 1);
    // An engaging unit keeps a target it sees.
    if (c.target) {
      unit->sightReaction = 1;
      unit->targetId = addUnit(500.0f, 200.0f, 2)->getId();
    }
    unit->noRotationPenalty = c.skip ? 1 : 0;
    unit->timeToAim = 5000.0f;
    const Vec2 direction = directionOf(c.turn);
    unit->setAim(Player::kAimAlongDirection, direction.x, direction.y, false);
    // Only this unit is ticked, so the target does not act and the clock stays at the row's time,
    // which the early playback row depends on.
    unit->tick(world());
    EXPECT_NEAR(unit->getHeading(), c.turn, 1e-3f);
    // The clock also falls by its usual 32 in the same tick, so a wide turn ends at 5000 + 500 -
    // 32 = 5468.
    EXPECT_EQ(unit->timeToAim, 5000.0f + c.added - 32.0f);
    // The skip lasts for one tick: the tick clears it, so the next turn is charged again.
    EXPECT_EQ(unit->noRotationPenalty, 0);
  }
}

// Covers how timeToAim approaches timeToAimFloor and when aimedTime starts to count. The clock is
// never left below the floor, and aimedTime grows by 32 in each tick that ends on it, including
// the tick that lands there.
TEST_F(UnitTickTest, TheAimClockFallsTowardsItsFloor) {
  // A unit standing still: the floor is the datablock's 400.
  const struct {
    float before;
    float after;
    float aimedTime;
  } cases[] = {
      {5400.0f, 5368.0f, 0.0f},    // falls by one tick
      {420.0f, 400.0f, 32.0f},     // lands on the floor
      {400.0f, 400.0f, 32.0f},     // stays there
      {100.0f, 400.0f, 32.0f},     // raised to the floor
      {12000.0f, 10000.0f, 0.0f},  // cut to maxTTA without the tick's fall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    world().clearUnits();
    Player* unit = addUnit(500.0f, 500.0f, 1);
    unit->timeToAim = c.before;
    unit->tick(world());
    EXPECT_EQ(unit->timeToAimFloor, 400.0f);
    EXPECT_EQ(unit->timeToAim, c.after);
    EXPECT_EQ(unit->aimedTime, c.aimedTime);
  }
  world().clearUnits();
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->timeToAim = 5400.0f;
  // 156 ticks take off 156 * 32 = 4992, leaving 408, which is still above the floor. The next tick
  // would give 376 and is held at 400, and that same tick is the first one counted as aimed.
  for (int i = 0; i < 156; ++i) unit->tick(world());
  EXPECT_EQ(unit->timeToAim, 408.0f);
  EXPECT_EQ(unit->aimedTime, 0.0f);
  unit->tick(world());
  EXPECT_EQ(unit->timeToAim, 400.0f);
  EXPECT_EQ(unit->aimedTime, 32.0f);
  unit->tick(world());
  EXPECT_EQ(unit->aimedTime, 64.0f);
}

// The floor is rebuilt in the tick from the unit's state at that moment. The standing row is the
// base of 400, and the unaware row adds unawareAdd: 400 + 300 = 700. A 180-degree view adds 150.
// Side 2 gets 750 more, but only in single player, as the last row shows with the same team and a
// floor of 400.
TEST_F(UnitTickTest, TheAimFloorAddsStanceMovementAwarenessViewAndOpponentTerms) {
  const struct {
    const char* name;
    std::int32_t team;
    bool singlePlayer;
    std::int32_t stance;
    bool moving;
    bool walking;
    bool aiming;
    bool unaware;
    float fov;
    float floor;
  } cases[] = {
      {"standing still", 1, true, Player::kStanding, false, false, false, false, 70.0f, 400.0f},
      {"unaware", 1, true, Player::kStanding, false, false, false, true, 70.0f, 700.0f},
      {"ducking still", 1, true, Player::kDucking, false, false, false, false, 70.0f, 250.0f},
      {"prone still", 1, true, Player::kProne, false, false, false, false, 70.0f, 500.0f},
      {"wide view", 1, true, Player::kStanding, false, false, false, false, 180.0f, 550.0f},
      {"running", 1, true, Player::kStanding, true, false, false, false, 70.0f, 2000.0f},
      {"walking", 1, true, Player::kStanding, true, true, false, false, 70.0f, 1500.0f},
      {"aiming on the move", 1, true, Player::kStanding, true, false, true, false, 70.0f, 1400.0f},
      {"ducking on the move", 1, true, Player::kDucking, true, false, false, false, 70.0f, 1000.0f},
      {"computer side", 2, true, Player::kStanding, false, false, false, false, 70.0f, 1150.0f},
      {"two players", 2, false, Player::kStanding, false, false, false, false, 70.0f, 400.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world().clearUnits();
    manager->setSinglePlayer(c.singlePlayer);
    Player* unit = addUnit(500.0f, 500.0f, c.team);
    unit->setStance(c.stance);
    unit->walking = c.walking ? 1 : 0;
    unit->unaware = c.unaware ? 1 : 0;
    // 70 is the datablock's own visAngle, at which the view adds nothing to the floor.
    unit->setFOV(c.fov);
    if (c.aiming) unit->setAim(Player::kAimAtPoint, 900.0f, 500.0f, false);
    if (c.moving) moveTowards(*unit, 900.0f, 500.0f);
    unit->tick(world());
    EXPECT_FLOAT_EQ(unit->timeToAimFloor, c.floor);
  }
}

// In charge mode only the bid winner's side collects time. Leaving the zone with less than 1000 ms
// loses it all, while from 1000 ms on it is kept and a later visit adds to it.
TEST_F(UnitTickTest, ChargeTimeIsKeptOnlyAfterASecondInTheZone) {
  set("chargeMode", "1");
  set("bidWinner", "1");
  addZone("bidzone", {400.0f, 0.0f, 200.0f, 1000.0f});
  manager->playbackTime = 320.0f;
  Player* brief = addUnit(550.0f, 200.0f, 1);
  Player* other = addUnit(550.0f, 400.0f, 2);
  tick(30);
  // 30 ticks of 32 ms make 960, just short of a second, so the next tick outside sets it back to
  // 0.
  EXPECT_EQ(brief->chargeTime, 960);
  EXPECT_EQ(brief->inZone, 1);
  // The entry time is the clock of the first tick inside, not of the tick after it.
  EXPECT_EQ(brief->zoneEntryTime, 320);
  EXPECT_EQ(other->chargeTime, 0);
  brief->setPosition(700.0f, 200.0f);
  tick();
  EXPECT_EQ(brief->chargeTime, 0);
  EXPECT_EQ(brief->inZone, 0);
  EXPECT_EQ(brief->wasInZone, 1);

  brief->setPosition(550.0f, 200.0f);
  tick(32);
  // 32 ticks make 1024, past the second. The time now survives three ticks outside, and one more
  // tick inside makes it 1056.
  EXPECT_EQ(brief->chargeTime, 1024);
  brief->setPosition(700.0f, 200.0f);
  tick(3);
  EXPECT_EQ(brief->chargeTime, 1024);
  brief->setPosition(550.0f, 200.0f);
  tick();
  EXPECT_EQ(brief->chargeTime, 1056);
}

// In secure mode the roles are reversed: the side that did not win the bid collects the time. Two
// limits apply to it. secureTime is lost on leaving before 3000 ms, while chargeTime keeps its own
// limit of one second.
TEST_F(UnitTickTest, InSecureOnlyTheOtherSideCountsAndKeepsThreeSeconds) {
  set("secureMode", "1");
  set("bidWinner", "1");
  addZone("BidZone1", {400.0f, 400.0f, 200.0f, 200.0f});
  manager->playbackTime = 320.0f;
  Player* winner = addUnit(500.0f, 450.0f, 1);
  Player* brief = addUnit(500.0f, 500.0f, 2);
  Player* stayer = addUnit(500.0f, 550.0f, 2);
  tick(40);
  brief->setPosition(700.0f, 500.0f);
  tick(54);
  EXPECT_EQ(winner->chargeTime, 0);
  EXPECT_EQ(winner->secureTime, 0);
  EXPECT_EQ(brief->secureTime, 0);
  // 40 ticks make 1280 ms, enough to keep chargeTime but not secureTime, so one departure leaves
  // the two counters different.
  EXPECT_EQ(brief->chargeTime, 1280);
  EXPECT_EQ(brief->zoneEntryTime, 320);
  // 40 + 54 = 94 ticks give 3008 ms, the first multiple of 32 past 3000. With one tick less, 2976,
  // leaving the zone would lose the time.
  EXPECT_EQ(stayer->secureTime, 3008);
  stayer->setPosition(700.0f, 550.0f);
  tick(5);
  EXPECT_EQ(stayer->secureTime, 3008);
  EXPECT_EQ(stayer->chargeTime, 3008);
}

TEST_F(UnitTickTest, ABoxIsTakenOnceByAUnitAllowedToTakeIt) {
  addZone("targetBox 2", {100.0f, 100.0f, 50.0f, 50.0f});
  world().setBoxUnlockTime(2, 32.0f);
  set("onlyTeam1GetBoxes", "1");
  // All three units stand inside the box zone, and the enemy is added ahead of the others. Only
  // the team rule keeps it from taking the box.
  Player* enemy = addUnit(125.0f, 120.0f, 2);
  Player* first = addUnit(125.0f, 125.0f, 1);
  Player* second = addUnit(125.0f, 130.0f, 1);
  // Nobody takes it before 150 ms of playback.
  manager->playbackTime = 128.0f;
  tick();
  EXPECT_TRUE(first->collectedBoxIds.IsEmpty());
  EXPECT_FALSE(world().isBoxClaimed(2));
  tick();
  EXPECT_TRUE(enemy->collectedBoxIds.IsEmpty());
  ASSERT_EQ(first->collectedBoxIds.Count(), 1);
  EXPECT_EQ(first->collectedBoxIds[0], 2);
  EXPECT_TRUE(second->collectedBoxIds.IsEmpty());
  // The claim carries the time of the tick that took the box: the clock was 128 in the first tick
  // and 160 in the second.
  EXPECT_TRUE(world().isBoxClaimedBy(2, 160.0f));
  EXPECT_TRUE(manager->needsRedraw);
  // Standing on in the zone must not collect the same box again.
  tick(3);
  EXPECT_EQ(first->collectedBoxIds.Count(), 1);
}

// The box number comes from the zone's name, and a further 1 after it marks a box that cannot be
// taken this way. An unlock time of 0 means the box stays locked, not that it is open from the
// start. The canGetBoxes flag lifts the side 1 restriction for that one unit.
TEST_F(UnitTickTest, BoxesWaitForTheirUnlockAndRespectTheTakingRules) {
  const struct {
    const char* name;
    const char* zoneName;
    float unlockTime;
    bool onlyTeam1;
    std::int32_t team;
    bool canGetBoxes;
    bool taken;
  } cases[] = {
      {"unlocked", "targetBox 0", 32.0f, false, 2, false, true},
      {"not unlocked yet", "targetBox 0", 900.0f, false, 2, false, false},
      {"never unlocked", "targetBox 0", 0.0f, false, 2, false, false},
      {"collected at start", "targetBox 0 1", 32.0f, false, 1, false, false},
      {"only side 1 may", "targetBox 0", 32.0f, true, 2, false, false},
      {"allowed by order", "targetBox 0", 32.0f, true, 2, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Zones outlive the world swap below, and the previous row may have used either name, so both
    // are removed. A zone left over would offer a box the row does not expect.
    manager->getEncounter()->removeTriggerByName("targetBox 0");
    manager->getEncounter()->removeTriggerByName("targetBox 0 1");
    manager->setCurrentWorld(new WorldState);
    addZone(c.zoneName, {100.0f, 100.0f, 50.0f, 50.0f});
    // Unlock times belong to the world, so this has to follow the swap to a new one.
    world().setBoxUnlockTime(0, c.unlockTime);
    set("onlyTeam1GetBoxes", c.onlyTeam1 ? "1" : "0");
    manager->playbackTime = 320.0f;
    Player* unit = addUnit(125.0f, 125.0f, c.team);
    unit->canGetBoxes = c.canGetBoxes ? 1 : 0;
    tick();
    EXPECT_EQ(unit->collectedBoxIds.Count(), c.taken ? 1 : 0);
  }
}

// A sink that only counts the units shown leaving play.
class LeavingSink : public WorldEffectSink {
 public:
  void spawnWallImpactSmoke(qvl::VfxHandle_c&, const qvl::Vector3_s&, const qvl::Vector3_s&, float,
                            const MatchClock&) override {}
  void spawnCutDebris(qvl::VfxHandle_c&, const WallSmoulder&, const MatchClock&) override {}
  void spawnExplosion(qvl::VfxHandle_c&, const Explosion&, const MatchClock&) override {}
  void spawnMuzzleFlash(qvl::VfxHandle_c&, const MuzzleFlash&, const MatchClock&) override {}
  void spawnBulletTrail(qvl::VfxHandle_c&, const BulletTracer&, const MatchClock&) override {}
  void spawnUnitImpact(qvl::VfxHandle_c&, const UnitImpact&, bool, const MatchClock&) override {}
  void spawnBloodPool(qvl::VfxHandle_c&, const BloodPool&, const MatchClock&) override {}
  void spawnThrownModel(qvl::VfxHandle_c&, const Grenade&, const MatchClock&) override {}
  void spawnRocketModel(qvl::VfxHandle_c&, const Shot&, const MatchClock&) override {}
  void spawnThrownTrail(qvl::VfxHandle_c&, const ThrownObjectTrail&, const MatchClock&) override {}
  void spawnRocketTrail(qvl::VfxHandle_c&, const ShotTrail&, const MatchClock&) override {}
  // Keeps the id and not the pointer, because a rescued unit is queued for deletion and the list
  // is read after the tick.
  void spawnLeavingHighlight(Player& unit) override { leaving.push_back(unit.getId()); }
  std::vector<std::int32_t> leaving;
};

TEST_F(UnitTickTest, ARescuedHostageIsShownLeavingOnlyWhileTheMatchIsWatched) {
  PlayerData* hostage = makeType("TickHostage", true);
  addZone("exit1", {100.0f, 100.0f, 100.0f, 100.0f});
  LeavingSink sink;
  // The sink is a local object, so it has to be detached again before the test returns.
  WorldEffectSink::attach(&sink);
  addUnit(150.0f, 150.0f, 1, hostage);
  tick();
  EXPECT_TRUE(sink.leaving.empty()) << "a silent run shows nothing";
  // Removes the first hostage, so that only the second can be reported once the match is watched.
  manager->flushDeletedObjects();
  manager->trackFirstPlayback = true;
  Player* watched = addUnit(150.0f, 150.0f, 1, hostage);
  tick();
  EXPECT_EQ(sink.leaving, std::vector<std::int32_t>{watched->getId()});
  manager->trackFirstPlayback = false;
  WorldEffectSink::detach(&sink);
}

// The first hostage stands where two exits overlap and must still count once. The soldier stands
// there too and is left alone, because its datablock is not a hostage. The hostage in the cell is
// freed by leaving the cell, even without an exit, and stays freed when it walks back in.
TEST_F(UnitTickTest, AHostageInAnExitZoneIsRescuedOnce) {
  PlayerData* hostage = makeType("TickHostage", true);
  addZone("exit1", {100.0f, 100.0f, 100.0f, 100.0f});
  addZone("exit2", {120.0f, 120.0f, 100.0f, 100.0f});
  addZone("hostageCell", {400.0f, 400.0f, 100.0f, 100.0f});
  Player* rescued = addUnit(150.0f, 150.0f, 1, hostage);
  Player* held = addUnit(450.0f, 450.0f, 1, hostage);
  Player* soldier = addUnit(160.0f, 160.0f, 1);
  PlanEditor::Selection selection;
  selection.unit = rescued;
  // The hostage is selected so that the test can see the rescue clear the selection. Otherwise the
  // editor would go on pointing at a unit that is about to be deleted.
  VorskManager::getPlanEditor()->select(selection);
  tick();
  EXPECT_EQ(world().hostagesRescued, 1);
  // The deletion is only queued, which is why the rescued unit can still be read two lines further
  // down.
  EXPECT_EQ(manager->getQueuedDeleteCount(), 1u);
  EXPECT_EQ(VorskManager::getPlanEditor()->getSelectedUnit(), nullptr);
  EXPECT_EQ(rescued->hostageFreed, 1);
  EXPECT_EQ(held->hostageFreed, 0);
  EXPECT_EQ(soldier->hostageFreed, 0);
  held->setPosition(600.0f, 600.0f);
  tick();
  EXPECT_EQ(held->hostageFreed, 1);
  held->setPosition(450.0f, 450.0f);
  tick();
  EXPECT_EQ(held->hostageFreed, 1);
}

// The zone's name carries its settings: the event number, the earliest time and who sets it off. 0
// stands for any unit, 2 for team 2 and 3 for side units. At a clock of 320 a start time of 100
// has passed and one of 400 has not.
TEST_F(UnitTickTest, TriggerEventZonesFireTheirEventForTheTeamsTheyName) {
  const struct {
    const char* name;
    const char* zoneName;
    std::int32_t team;
    std::int32_t sideUnit;
    bool fires;
  } cases[] = {
      {"any team", "triggerEvent_3_100_0", 1, 0, true},
      {"the other team", "triggerEvent_3_100_2", 1, 0, false},
      {"the unit's team", "triggerEvent_3_100_2", 2, 0, true},
      {"side units", "triggerEvent_3_100_3", 1, 1, true},
      {"side units, not this one", "triggerEvent_3_100_3", 1, 0, false},
      {"before its start time", "triggerEvent_3_400_0", 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fired events are remembered by the world, so each row needs a new one; otherwise event 3
    // would still count as fired.
    manager->setCurrentWorld(new WorldState);
    Trigger* trigger = addZone(c.zoneName, {100.0f, 100.0f, 50.0f, 50.0f});
    addZone("event_3_explode", {600.0f, 600.0f, 10.0f, 10.0f});
    manager->needsRedraw = false;
    manager->playbackTime = 320.0f;
    Player* unit = addUnit(125.0f, 125.0f, c.team);
    unit->sideUnit = c.sideUnit;
    tick();
    EXPECT_EQ(world().isEventFired(3), c.fires);
    EXPECT_EQ(manager->needsRedraw, c.fires);
    EXPECT_FALSE(world().isEventFired(2));
    manager->getEncounter()->removeTriggerByName(trigger->name);
    manager->getEncounter()->removeTriggerByName("event_3_explode");
  }
}

// Event 5 fires with no event_5 zone present, so it is marked without a redraw. Adding that zone
// afterwards changes nothing, because the event is already spent. Event 70 does have its zone, and
// the missing redraw shows that it did not fire.
TEST_F(UnitTickTest, AnEventFiresOnceAndAnEventNumberOutOfRangeNever) {
  addZone("triggerEvent_5_0_0", {100.0f, 100.0f, 50.0f, 50.0f});
  addZone("triggerEvent_70_0_0", {100.0f, 100.0f, 50.0f, 50.0f});
  addZone("event_70", {600.0f, 600.0f, 10.0f, 10.0f});
  addUnit(125.0f, 125.0f, 1);
  tick();
  EXPECT_TRUE(world().isEventFired(5));
  EXPECT_FALSE(manager->needsRedraw);
  addZone("event_5", {600.0f, 600.0f, 10.0f, 10.0f});
  tick();
  EXPECT_FALSE(manager->needsRedraw);
}

TEST_F(UnitTickTest, AZoneTwoUnitsCloseInOnRecordsTheNearestSide2Distance) {
  addZone("targetZone", {400.0f, 400.0f, 200.0f, 200.0f});
  addUnit(530.0f, 540.0f, 2);
  addUnit(500.0f, 510.0f, 1);
  tick();
  // The zone's centre is (500, 500). The side 2 unit is 30 and 40 away from it, 900 + 1600 = 2500.
  // The side 1 unit is nearer, at 100, but is not the one recorded.
  EXPECT_EQ(world().closestTargetDistanceSq, 2500.0f);
}

TEST_F(UnitTickTest, ScriptEventsRunOnceWhenTheirTimeComes) {
  Con::setVariable("$events", "");
  ASSERT_TRUE(
      script::Evaluate("function tickEventA() { $events = $events @ \"A\"; }"
                       "function tickEventB() { $events = $events @ \"B\"; }",
                       "events.cs"));
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->scriptEventNames.PushBack(StringTable::insert("tickEventA"));
  // Names and times are two lists matched by index, so they have to be filled and emptied
  // together. From a clock at 0 the third tick runs at 64 and sets off the first event; the tick
  // at 192 is too early for the second, and the eighth, at 224, runs it.
  unit->scriptEventTimes.PushBack(64.0f);
  unit->scriptEventNames.PushBack(StringTable::insert("tickEventB"));
  unit->scriptEventTimes.PushBack(200.0f);
  tick(3);
  EXPECT_STREQ(Con::getVariable("$events"), "A");
  ASSERT_EQ(unit->scriptEventNames.Count(), 1);
  // The finished event was removed from both lists, which moves the later one to index 0 with its
  // own time.
  EXPECT_EQ(unit->scriptEventTimes[0], 200.0f);
  tick(5);
  EXPECT_STREQ(Con::getVariable("$events"), "AB");
  EXPECT_TRUE(unit->scriptEventTimes.IsEmpty());
}

// A dead unit neither walks, though it was told to, nor runs its aiming clock down: 5500 has no 32
// taken off. The time since it was first seen still grows by a tick, and its icon still follows
// the stance.
TEST_F(UnitTickTest, ADeadUnitOnlyKeepsItsClocksAndIcons) {
  Player* unit = addUnit(100.0f, 100.0f, 1);
  unit->alive = 0;
  unit->timeToAim = 5000.0f;
  unit->setStance(Player::kDucking);
  moveTowards(*unit, 300.0f, 100.0f);
  tick();
  EXPECT_EQ(unit->getPosition().x, 100.0f);
  EXPECT_EQ(unit->timeToAim, 5000.0f + 500.0f);
  EXPECT_EQ(unit->timeSinceFirstSeen, 32);
  EXPECT_EQ(unit->iconStanding, 0);
}

// The model turns the opposite way to the heading, and its yaw is kept within one full turn:
// heading 90 gives 270 degrees, and heading -90 gives 90. Syncing sets the yaw and its target
// together, so no turn is left to play out.
TEST_F(UnitTickTest, SyncingTheModelPutsItsYawOnTheHeading) {
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->setHeading(90.0f);
  unit->syncModelYaw();
  EXPECT_FLOAT_EQ(unit->modelYaw, 1.5f * kPi);
  EXPECT_EQ(unit->modelYawTarget, unit->modelYaw);
  unit->setHeading(-90.0f);
  unit->syncModelYaw();
  EXPECT_FLOAT_EQ(unit->modelYaw, 0.5f * kPi);
  EXPECT_EQ(unit->getPreviousPosition().x, 500.0f);
}

TEST_F(UnitTickTest, ThePlayingBodyTurnsTowardsTheHeadingAtItsRateAndNotWhilePaused) {
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->syncModelYaw();
  unit->setHeading(-90.0f);  // the yaw target is a quarter turn away
  manager->playbackTime = 320.0f;
  manager->playing = false;
  unit->updateModelYaw();
  EXPECT_EQ(unit->modelYaw, 0.0f) << "paused mid-turn, the body keeps its pose";

  manager->playing = true;
  const struct {
    std::int32_t aimMode;
    // Aiming turns the body more slowly, at 12 degrees per update instead of 15.
    float degreesPerTick;
  } cases[] = {{Player::kNoAim, 15.0f}, {1, 12.0f}};
  for (const auto& c : cases) {
    // Syncing at 0 and then changing only the heading leaves a quarter turn open for the updates
    // to close.
    unit->setHeading(0.0f);
    unit->syncModelYaw();
    unit->setHeading(-90.0f);
    unit->aimMode = c.aimMode;
    unit->updateModelYaw();
    EXPECT_NEAR(unit->modelYaw, c.degreesPerTick * kPi / 180.0f, 1e-5f) << c.aimMode;
    EXPECT_FLOAT_EQ(unit->modelYawTarget, 0.5f * kPi);
    // With the update above that makes eleven, more than the six needed at 15 degrees or the eight
    // at 12. The surplus shows that the body stops on the target without passing it.
    for (int i = 0; i < 10; ++i) unit->updateModelYaw();
    EXPECT_FLOAT_EQ(unit->modelYaw, 0.5f * kPi) << "it ends on the target";
  }
  // The shorter way round: from 10 degrees to 350 turns back through 0.
  unit->aimMode = Player::kNoAim;
  unit->setHeading(-10.0f);
  unit->syncModelYaw();
  unit->setHeading(10.0f);
  unit->updateModelYaw();
  // The yaw starts at 10 and the target is 350. The short way is 20 degrees back, and one update
  // covers 15 of them: 10 - 15 = -5, which wraps to 355.
  EXPECT_NEAR(unit->modelYaw, 355.0f * kPi / 180.0f, 1e-4f);

  // A dead armed body keeps its yaw.
  unit->unitClass = 1;
  unit->alive = 0;
  unit->setHeading(90.0f);
  unit->updateModelYaw();
  EXPECT_NEAR(unit->modelYaw, 355.0f * kPi / 180.0f, 1e-4f);
}

// While Charon is not done the call leaves the heading alone. Once it is done, the unit is turned
// and its model is put straight onto the new heading, without a visible turn and without touching
// the previous position.
TEST_F(UnitTickTest, AtAdoptionAUnitFacesOpenSpace) {
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->setHeading(10.0f);
  manager->getCharon()->setDone(false);
  unit->faceOpenSpace(world());
  EXPECT_EQ(unit->getHeading(), 10.0f);

  manager->getCharon()->setDone(true);
  unit->faceOpenSpace(world());
  // The first free point is one 8-degree step past the search's start.
  const float angle = 3.1415927f * 0.017453292f + 0.13962634f;
  EXPECT_NEAR(unit->getHeading(), 180.0f - angle * 180.0f / kPi, 1e-3f);
  EXPECT_NEAR(unit->modelYaw, (180.0f + angle * 180.0f / kPi) * kPi / 180.0f, 1e-4f);
  EXPECT_EQ(unit->modelYaw, unit->modelYawTarget);
  EXPECT_EQ(unit->getPreviousPosition().x, 500.0f);
}

// Each of these fields affects later ticks, so two worlds that differ in one of them must not have
// the same hash. The world copy test compares hashes and could miss a difference in a field left
// out. A new field that lasts from tick to tick belongs in this table too.
TEST_F(UnitTickTest, TheFieldsTheTickCarriesOverFeedTheStateHash) {
  Player* unit = addUnit(500.0f, 500.0f, 1);
  unit->scriptEventNames.PushBack(StringTable::insert("later"));
  // The last change writes to index 0 of the times, so an event has to be there already.
  unit->scriptEventTimes.PushBack(9000.0f);
  const struct {
    const char* what;
    void (*apply)(Player&);
  } changes[] = {
      {"destination", [](Player& u) { u.destX = 7.0f; }},
      {"moving", [](Player& u) { u.moving = 1; }},
      {"turning", [](Player& u) { u.turnTarget = 12.0f; }},
      {"velocity", [](Player& u) { u.velocityY = 1.0f; }},
      {"still ticks", [](Player& u) { u.stillTicks = 4; }},
      {"slowed", [](Player& u) { u.blockedTime = 800; }},
      {"hidden", [](Player& u) { u.hidden = 1; }},
      {"speed override", [](Player& u) { u.speedOverride = 2.0f; }},
      {"turn penalty skip", [](Player& u) { u.noRotationPenalty = 1; }},
      {"stance clock", [](Player& u) { u.timeSinceStanceChange = 32; }},
      {"shot clock", [](Player& u) { u.timeSinceShot = 64.0f; }},
      {"hostage freed", [](Player& u) { u.hostageFreed = 1; }},
      {"script event", [](Player& u) { u.scriptEventTimes[0] = 100.0f; }},
  };
  for (const auto& change : changes) {
    // The changes pile up on the same unit, so the hash is taken again before each one. Each new
    // value also has to differ from what the field holds at that point.
    const std::uint64_t before = world().simulationHash();
    change.apply(*unit);
    EXPECT_NE(world().simulationHash(), before) << change.what;
  }
}

// Escaping takes the unit out of play, not alive and not visible, and adds its boxes to the team's
// score. The onlyLeaveWithBoxes rule decides whether a unit with empty hands may go, and before
// boxStartLimit nobody does: 96 is less than 128 even with two boxes.
TEST_F(UnitTickTest, AUnitEscapesThroughAnExitWithTheBoxesItCarries) {
  Con::setVariable("$escaped", "");
  ASSERT_TRUE(script::Evaluate(
      "function spBoxEscaped(%team, %n, %total) { $escaped = %team SPC %n SPC %total; }",
      "escape.cs"));
  const struct {
    const char* name;
    bool onlyWithBoxes;
    std::int32_t boxes;
    float time;
    bool escapes;
  } cases[] = {
      {"with boxes", true, 2, 320.0f, true},
      {"without boxes, anyone may leave", false, 0, 320.0f, true},
      {"without boxes, only carriers may leave", true, 0, 320.0f, false},
      {"before the box start limit", false, 2, 96.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->setCurrentWorld(new WorldState);
    Con::setVariable("$escaped", "");
    addZone("disputeExit", {100.0f, 100.0f, 50.0f, 50.0f});
    set("boxStartLimit", "128");
    set("onlyLeaveWithBoxes", c.onlyWithBoxes ? "1" : "0");
    manager->onLoadRunThrough = true;
    manager->playbackTime = c.time;
    Player* unit = addUnit(125.0f, 125.0f, 1);
    for (std::int32_t box = 0; box < c.boxes; ++box) unit->collectedBoxIds.PushBack(box);
    tick();
    EXPECT_EQ(unit->alive, c.escapes ? 0 : 1);
    EXPECT_EQ(unit->isVisible(), !c.escapes);
    EXPECT_EQ(world().teamScores[1], c.escapes ? static_cast<float>(c.boxes) : 0.0f);
    // The callback gets the team, the boxes carried out now and the team's total. Each row starts
    // in a new world with no score, so the last two numbers are equal. An escape without boxes
    // still calls it, with 1 0 0.
    EXPECT_EQ(std::string(Con::getVariable("$escaped")),
              c.escapes ? "1 " + std::to_string(c.boxes) + " " + std::to_string(c.boxes) : "");
    manager->getEncounter()->removeTriggerByName("disputeExit");
  }
}

TEST_F(UnitTickTest, TheLastBoxesOutUnlockATrophyOnTheTurnsFirstPlayback) {
  GameAwardSystem_c* awards = GameAwardSystem_c::Create();
  addZone("disputeExit", {100.0f, 100.0f, 50.0f, 50.0f});
  // Two zones put two boxes in play. The score already counts one as out and the unit carries the
  // other, so this escape makes it two of two.
  addZone("targetBox 0", {600.0f, 600.0f, 20.0f, 20.0f});
  addZone("targetBox 1", {700.0f, 600.0f, 20.0f, 20.0f});
  world().teamScores[1] = 1.0f;
  manager->trackFirstPlayback = true;
  manager->turnStartTime = 4992.0f;
  manager->playbackTime = 320.0f;
  Player* unit = addUnit(125.0f, 125.0f, 1);
  unit->collectedBoxIds.PushBack(1);
  tick();
  EXPECT_EQ(world().teamScores[1], 2.0f);
  ASSERT_EQ(awards->GetUnlockedTrophies().size(), 1u);
  EXPECT_EQ(awards->GetUnlockedTrophies()[0], 5);
  delete static_cast<qvl::EngineSystem_c*>(awards);
}

// At the start of a turn, a unit with a target applies the orders waiting at the end of the path
// it is on, without having walked there. The same plan at mid-turn, or without a target, leaves
// the unit's lists as they were.
TEST_F(UnitTickTest, AtATurnStartAUnitWithATargetTakesTheListsOfTheOrdersAhead) {
  const struct {
    const char* name;
    float time;
    bool target;
    bool taken;
  } cases[] = {
      {"turn start", 4992.0f + 32.0f, true, true},
      {"first turn", 64.0f, true, true},
      {"mid-turn", 4992.0f + 160.0f, true, false},
      {"no target", 4992.0f + 32.0f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->setCurrentWorld(new WorldState);
    manager->turnStartTime = 4992.0f;
    manager->turnEndTime = 9984.0f;
    manager->playbackTime = c.time;
    Plan* plan = new Plan;
    auto* start = new WaypointEdge;
    start->waypoint.setPosition(100.0f, 100.0f, Waypoint::kNormal);
    auto* path = new PathEdge;
    path->start.setPosition(100.0f, 100.0f, Waypoint::kNormal);
    path->end.setPosition(300.0f, 100.0f, Waypoint::kNormal);
    auto* end = new WaypointEdge;
    end->waypoint.setPosition(300.0f, 100.0f, Waypoint::kNormal);
    auto* stack = new OrderStack;
    stack->push(new COSOrder);
    stack->push(new IgnoreEnemyOrder(7));
    stack->push(new IgnoreZoneOrder(StringTable::insert("roomA")));
    // The orders hang on the end waypoint, while the unit's progress stands on the path edge
    // before it, so they are still ahead of the unit.
    end->stacks.PushBack(stack);
    plan->edges.PushBack(start);
    plan->edges.PushBack(path);
    plan->edges.PushBack(end);
    Player* unit = addUnit(150.0f, 100.0f, 1);
    unit->setBasePlan(plan);
    unit->getCurrentPlanProgress()->edgeIndex = 1;
    unit->sightReaction = 1;
    if (c.target) unit->targetId = addUnit(800.0f, 800.0f, 2)->getId();
    unit->tick(world());
    EXPECT_EQ(unit->sightReaction, c.taken ? 0 : 1);
    EXPECT_EQ(unit->ignoredIds.Count(), c.taken ? 1 : 0);
    EXPECT_EQ(unit->ignoreZoneIds.Count(), c.taken ? 1 : 0);
    // The progress is also brought in line with the unit's place: x = 150 on a path from 100 to
    // 300 is 50 / 200 = 0.25.
    EXPECT_EQ(unit->getCurrentPlanProgress()->fraction, c.taken ? 0.25f : 0.0f);
    if (c.taken) {
      EXPECT_EQ(unit->ignoredIds[0], 7);
    }
  }
}

// A run of 60 ticks must give the same hash as 25 ticks, a copy of the world and 35 more. A field
// that copyTo leaves out shows up here if it influences the later ticks and the hash.
TEST_F(UnitTickTest, AWorldCopiedMidWalkPlaysOnAsTheStraightRun) {
  set("secureMode", "1");
  set("bidWinner", "1");
  addZone("BidZone1", {120.0f, 60.0f, 100.0f, 100.0f});
  const auto build = [this]() {
    addWall({150.0f, 50.0f, 8.0f, 100.0f});
    Player* walker = addUnit(100.0f, 100.0f, 2);
    moveTowards(*walker, 300.0f, 100.0f);
    walker->setAim(Player::kAimAtPoint, 300.0f, 300.0f, false);
    walker->timeToAim = 3000.0f;
    Player* leader = addUnit(100.0f, 300.0f, 1);
    Player* follower = addUnit(100.0f, 315.0f, 1);
    for (Player* side : {leader, follower}) {
      side->sideUnit = 1;
      moveTowards(*side, 400.0f, side->getPosition().y);
    }
    follower->setStance(Player::kDucking);
  };
  const auto run = [this](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      // Steps the whole world and not just its units, unlike the fixture's tick().
      world().step();
      manager->playbackTime += 32.0f;
    }
  };
  build();
  run(60);
  const std::uint64_t straight = world().simulationHash();

  manager->setCurrentWorld(new WorldState);
  manager->playbackTime = 0.0f;
  // The second build has to hand out the same ids as the first, since side units are compared by
  // id and a unit is looked up by id below.
  manager->setNextObjectId(1);
  build();
  // Aiming halves the walker's step to 1.5, so after 25 ticks it is at 137.5, inside the zone and
  // still walking. It reaches 142 at tick 28, so the stop at the wall happens in the copy.
  run(25);
  auto* copy = new WorldState;
  world().copyTo(*copy);
  manager->setCurrentWorld(copy);
  run(35);
  EXPECT_EQ(world().simulationHash(), straight);
  const Player* walker = static_cast<const Player*>(world().getUnitById(1));
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->getPosition().x, 142.0f);
  EXPECT_GT(walker->secureTime, 0);
}

// livePlayback alone is not enough for a sound; trackFirstPlayback has to be set as well. Entering
// and leaving the zone each ask for one sound, however many ticks follow.
TEST_F(UnitTickTest, ZoneSoundsAreAskedForOnlyWhileTheMatchIsWatched) {
  SoundManager_c* sounds = SoundManager_c::Create();
  set("chargeMode", "1");
  set("bidWinner", "1");
  addZone("bidzone", {400.0f, 0.0f, 200.0f, 1000.0f});
  manager->livePlayback = true;
  Player* unit = addUnit(550.0f, 200.0f, 1);
  tick();
  EXPECT_EQ(sounds->GetPlayCount(), 0);
  // The silent tick already collected time, so it is set back to 0 to make the next tick count as
  // an entry.
  unit->chargeTime = 0;
  manager->trackFirstPlayback = true;
  tick();
  EXPECT_EQ(sounds->GetPlayCount(), 1);
  EXPECT_EQ(sounds->GetLastEffectId(), qvl::hashString("ZoneOn"));
  // Standing on in the zone, then outside it with time kept, asks for one
  // leave sound, not one per tick.
  tick();
  // More than a second, so the time is kept outside the zone. The three ticks there then show that
  // kept time does not ask for the leave sound again.
  unit->chargeTime = 2000;
  unit->setPosition(700.0f, 200.0f);
  tick(3);
  EXPECT_EQ(sounds->GetPlayCount(), 2);
  EXPECT_EQ(sounds->GetLastEffectId(), qvl::hashString("ZoneOff"));
  SoundManager_c::Destroy();
}

}  // namespace
