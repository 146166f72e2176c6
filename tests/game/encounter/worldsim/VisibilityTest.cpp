// Hidden information: what the viewing team sees, and where the unseen units
// stand at a planning turn's start.
#include <gtest/gtest.h>

#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Checks which units and objects a viewing team is shown, and where unseen units are put when a
// planning turn starts. The fixture sets the manager's visibility mode, turn start and clock by
// hand, places units on either side of a wall, calls the world's update for team 1 and reads the
// flags on the units. The wall must be followed by a cleared sight cache, which addDividingWall()
// takes care of. TurnStartTest builds on this fixture with another mode and a game zone. Units
// point to the fixture's unit data, so TearDown empties the world while that data still exists.
class VisibilityTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // Hiding needs both a visibility mode other than 0 and a turn start other than 0. The first
    // test sets one of them to 0 at a time and everything is shown.
    manager->visMode = 1;
    manager->turnStartTime = 3200.0f;
    manager->playbackTime = 1000.0f;
  }
  void TearDown() override {
    world().clearUnits();
    world().clearObjects();
    // The controller is reached through a static Instance(), so its mode would otherwise carry
    // over into the next test.
    InputController_c::Destroy();
    MatchTest::TearDown();
  }

  Player* addUnit(std::int32_t id, std::int32_t team, float x, float y) {
    auto* unit = new Player(&data, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    // This gives the unit its first plan. The parking test relies on it when it expects two plans
    // after a placement plan is added.
    unit->pushPlan(PlanEditor::newPlanAt(x, y));
    world().addUnit(unit);
    return unit;
  }
  // A wall across x = 100 that hides the two halves of the map from each other.
  void addDividingWall() {
    auto* wall = new WallBlock;
    // The box covers x 95 to 105 and y -1000 to 1000, so it cuts the line from a unit at x 0 to
    // one at x 200.
    wall->setBox(RectF{95.0f, -1000.0f, 10.0f, 2000.0f});
    world().getWalls()->addWall(wall);
    // Sight answers remembered for the walls before are stale now.
    LineOfSightCache::instance().clear();
  }
  Trigger* addZone(const char* name, const RectF& rect) {
    auto* zone = new Trigger(name);
    EXPECT_TRUE(zone->setRect(rect));
    manager->getEncounter()->addTrigger(zone);
    return zone;
  }

  PlayerData data;
};

TEST_F(VisibilityTest, WithoutHiddenInformationEverythingIsShown) {
  addDividingWall();
  addUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = addUnit(2, 2, 200.0f, 0.0f);
  enemy->setVisible(false, true);
  for (int visMode : {0, 1}) {
    manager->visMode = visMode;
    manager->turnStartTime = visMode == 0 ? 3200.0f : 0.0f;
    // Hidden again on each pass, so that the result of the first mode cannot pass for that of the
    // second.
    enemy->setVisible(false, true);
    world().updateVisibility(1);
    EXPECT_TRUE(enemy->isVisible()) << visMode;
  }
}

TEST_F(VisibilityTest, AnEnemyLingersFiftyMillisecondsAfterItWasSeen) {
  addDividingWall();
  addUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = addUnit(2, 2, 200.0f, 0.0f);
  // The clock stands at 1000. Last seen at 950 is exactly 50 ms ago and still shown; 949 is 51 ms
  // ago and hidden, so the limit itself is included.
  enemy->setLastSeen(950.0f);
  world().updateVisibility(1);
  EXPECT_TRUE(enemy->isVisible());
  enemy->setLastSeen(949.0f);
  world().updateVisibility(1);
  EXPECT_FALSE(enemy->isVisible());
}

TEST_F(VisibilityTest, SeenEnemiesAreRememberedAndAHighCountStays) {
  addUnit(1, 1, 0.0f, 0.0f);
  Player* enemies[3] = {addUnit(2, 2, 200.0f, 0.0f), addUnit(3, 2, 200.0f, 50.0f),
                        addUnit(4, 2, 200.0f, 100.0f)};
  enemies[1]->stance = Player::kDucking;
  world().updateVisibility(1);
  EXPECT_EQ(world().seenEnemyCount, 3);
  EXPECT_TRUE(enemies[1]->isSeen());
  EXPECT_FLOAT_EQ(enemies[1]->getLastSeenTime(), 1000.0f);
  EXPECT_EQ(enemies[1]->lastSeenStance, Player::kDucking);
  EXPECT_FLOAT_EQ(enemies[1]->getLastSeenPosition().y, 50.0f);

  // Walled off later: the count of three stays, a lower count starts again.
  addDividingWall();
  // The enemies were last seen at 1000. Moving the clock on by a full second takes them past the
  // 50 ms in which they would still be shown.
  manager->playbackTime = 2000.0f;
  world().updateVisibility(1);
  EXPECT_EQ(world().seenEnemyCount, 3);
  EXPECT_FALSE(enemies[0]->isVisible());
  // With nobody in sight, 3 was kept, but 2 gives way to the new count of 0.
  world().seenEnemyCount = 2;
  world().updateVisibility(1);
  EXPECT_EQ(world().seenEnemyCount, 0);
}

TEST_F(VisibilityTest, HackedZonesAndAlwaysSeenObjectsShowThroughWalls) {
  addDividingWall();
  addUnit(1, 1, 0.0f, 0.0f);
  Player* enemy = addUnit(2, 2, 200.0f, 0.0f);
  Trigger* hacked = addZone("hackedRoom", RectF{150.0f, -50.0f, 100.0f, 100.0f});
  // The list is indexed by the team that gains the view, here team 1. The zone covers x 150 to 250
  // and y -50 to 50 and so holds the enemy at (200, 0) behind the wall.
  world().hackedZones[1].push_back(hacked);
  auto* noise = new WorldObject;
  noise->setTeam(2);
  noise->setPosition(500.0f, 500.0f);
  // The object stands at (500, 500), behind the wall and outside the hacked zone, so this flag is
  // what gets it seen.
  noise->setVisibilityTracked(true);
  world().getObjects().push_back(noise);

  world().updateVisibility(1);
  EXPECT_TRUE(enemy->isVisible());
  EXPECT_TRUE(world().isInHackedZone(1, *enemy));
  EXPECT_FLOAT_EQ(noise->getLastSeenTime(), 1000.0f);
  EXPECT_TRUE(noise->isVisible());
  // Only 32 ms pass, so the object would still be visible through lingering. The test therefore
  // checks the last seen time, which has to move on as well.
  manager->playbackTime = 1032.0f;
  world().updateVisibility(1);
  EXPECT_FLOAT_EQ(noise->getLastSeenTime(), 1032.0f);

  world().forgetHackedZones();
  EXPECT_FALSE(world().isInHackedZone(1, *enemy));
}

// Planning-turn setup: the clock stands exactly on the turn start, the input mode is 15, and team
// 1 has one unit west of the wall, so units placed further east are out of its sight.
class TurnStartTest : public VisibilityTest {
 protected:
  void SetUp() override {
    VisibilityTest::SetUp();
    manager->visMode = 2;
    manager->turnStartTime = 3200.0f;
    manager->playbackTime = 3200.0f;
    InputController_c::Create()->SetMode(15, 0.0f);
    gameZone = addZone("gameZone", RectF{0.0f, 0.0f, 400.0f, 400.0f});
    addDividingWall();
    addUnit(1, 1, 20.0f, 20.0f);
  }
  Trigger* gameZone = nullptr;
};

TEST_F(TurnStartTest, UnseenUnitsParkInRowsThatStayInsideTheGameZoneWidth) {
  ASSERT_EQ(manager->getGameZone(), gameZone);
  // Parking starts at x 150 and must stay below 400 - 150: three per row.
  Player* units[5];
  for (int i = 0; i < 5; ++i) units[i] = addUnit(10 + i, 2, 300.0f, 50.0f * i + 20.0f);
  world().applyTurnStartVisibility(1);
  EXPECT_TRUE(world().turnStartVisibilityApplied);
  // Spots are 40 apart. After 150, 190 and 230 the next would be 270, past the limit of 250, so
  // the fourth unit opens a new row at y -90. The rows lie above the zone, whose top edge is y 0.
  const float expected[5][2] = {
      {150.0f, -50.0f}, {190.0f, -50.0f}, {230.0f, -50.0f}, {150.0f, -90.0f}, {190.0f, -90.0f}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(units[i]->getPosition().x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(units[i]->getPosition().y, expected[i][1]) << i;
    EXPECT_EQ(units[i]->parked, 1);
    EXPECT_TRUE(units[i]->isVisible());
    // One plan from addUnit and one placement plan, which becomes the current plan and is found in
    // the manager by the unit's id.
    EXPECT_EQ(units[i]->plans.count(), 2);
    ASSERT_NE(manager->findPlacementPlan(10 + i), nullptr);
    EXPECT_EQ(units[i]->getCurrentPlan(), manager->findPlacementPlan(10 + i));
  }
}

TEST_F(TurnStartTest, HostagesFillTheirZoneRowByRowThenShareItsFirstSpot) {
  // A local type dies when the test body ends, before TearDown empties the world, so its units
  // have to be cleared inside the body.
  PlayerData hostage;
  hostage.isHostage = true;
  addZone("hostageZone", RectF{200.0f, 100.0f, 70.0f, 40.0f});
  std::vector<Player*> hostages;
  for (int i = 0; i < 8; ++i) {
    auto* unit = new Player(&hostage, StringTable::empty());
    unit->setId(30 + i);
    unit->setTeam(2);
    unit->setPosition(390.0f, 390.0f);
    unit->pushPlan(PlanEditor::newPlanAt(390.0f, 390.0f));
    world().addUnit(unit);
    hostages.push_back(unit);
  }
  world().applyTurnStartVisibility(1);
  // The first spot lies 20 in from the zone's corner (200, 100) and the others follow in steps of
  // 30. Three columns and two rows give six spots; the seventh and eighth unit both go to (220,
  // 120).
  const float expected[8][2] = {{220, 120}, {250, 120}, {280, 120}, {220, 150},
                                {250, 150}, {280, 150}, {220, 120}, {220, 120}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(hostages[i]->getPosition().x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(hostages[i]->getPosition().y, expected[i][1]) << i;
  }
  world().clearUnits();  // before their unit type goes
}

TEST_F(TurnStartTest, ASeenUnitStandsWhereItWasLastSeen) {
  Player* enemy = addUnit(20, 2, 300.0f, 300.0f);
  enemy->setSeen(true);
  enemy->setLastSeenPosition(Vec2{250.0f, 260.0f});
  enemy->setLastSeenHeading(90.0f);
  enemy->lastSeenStance = Player::kDucking;
  // Clock and turn start move together, which keeps them equal as SetUp left them. The enemy
  // really stands at (300, 300) but is put at the remembered spot, with the remembered heading and
  // stance.
  manager->turnStartTime = 6400.0f;
  manager->playbackTime = 6400.0f;
  world().applyTurnStartVisibility(1);
  EXPECT_FLOAT_EQ(enemy->getPosition().x, 250.0f);
  EXPECT_FLOAT_EQ(enemy->getPosition().y, 260.0f);
  EXPECT_FLOAT_EQ(enemy->getHeading(), 90.0f);
  EXPECT_EQ(enemy->stance, Player::kDucking);
}

TEST_F(TurnStartTest, NothingMovesOutsideThePlanningModes) {
  Player* enemy = addUnit(20, 2, 300.0f, 300.0f);
  // Mode 3 replaces the 15 from SetUp. The flag staying false shows that the call leaves early and
  // does not count the turn start as handled.
  InputController_c::Instance()->SetMode(3, 0.0f);
  world().applyTurnStartVisibility(1);
  EXPECT_FALSE(world().turnStartVisibilityApplied);
  EXPECT_FLOAT_EQ(enemy->getPosition().x, 300.0f);
}

}  // namespace
