// The plan editor's script functions: the checks before a turn is committed
// and the zones the player draws.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Calls the script functions by name, as the game's scripts do, and compares the returned text or
// the encounter's trigger list. SetUp builds a match with one unit at (50, 200) whose plan is just
// its start, and the tests then change the clock, the unit or the plan directly. The three checks
// share one convention: "1" reports a problem and "0" lets the turn go on. Zones are judged by the
// number of triggers before and after the call.
class PlanEditorConsoleTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("Sniper");
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    manager->useEncounter(encounter);
  }
  void TearDown() override {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  Player* unit() { return static_cast<Player*>(world().getUnits()[0]); }

  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
};

TEST_F(PlanEditorConsoleTest, DesyncCheckCountsAFileThatDoesNotLoadAsAMismatch) {
  // The first turn is never checked.
  EXPECT_STREQ(Con::executef("desyncCheck", "memory:none/missing.enc"), "0");
  manager->turnStartTime = manager->playbackTime = 4992.0f;
  EXPECT_STREQ(Con::executef("desyncCheck", "memory:none/missing.enc"), "1");
  EXPECT_STREQ(Con::executef("desyncCheck", ""), "1");
}

TEST_F(PlanEditorConsoleTest, DesyncCheckFindsAPlanEditedAfterTheSave) {
  // The save must come before the clock moves and the plan is edited. The "0" that follows shows
  // that a later turn time is no mismatch by itself; the added waypoint then is one.
  ASSERT_TRUE(encounter->saveTo("memory:editor/desync.enc", false));
  manager->turnStartTime = manager->playbackTime = 4992.0f;
  EXPECT_STREQ(Con::executef("desyncCheck", "memory:editor/desync.enc"), "0");
  unit()->getFirstPlan()->addWaypoint(120.0f, 200.0f, 0.0f, 0, false);
  EXPECT_STREQ(Con::executef("desyncCheck", "memory:editor/desync.enc"), "1");
}

TEST_F(PlanEditorConsoleTest, AHostageMustEndItsPlanStrictlyInsideAnExitZone) {
  data->isHostage = true;
  // With no exit zone at all, a hostage's plan cannot end in one, so the check fails.
  EXPECT_STREQ(Con::executef("hostageSanityCheck"), "1");
  auto* exitZone = new Trigger("exitNorth");
  // The zone covers x 40 to 60 and y 190 to 210. The plan has no waypoints yet, so its end is the
  // unit's start at (50, 200), well inside.
  exitZone->setRect({40.0f, 190.0f, 20.0f, 20.0f});
  encounter->addTrigger(exitZone);
  EXPECT_STREQ(Con::executef("hostageSanityCheck"), "0");
  exitZone->setRect({50.0f, 190.0f, 20.0f, 20.0f});  // the end on the zone's edge
  EXPECT_STREQ(Con::executef("hostageSanityCheck"), "1");
  data->isHostage = false;
  EXPECT_STREQ(Con::executef("hostageSanityCheck"), "0");
}

TEST_F(PlanEditorConsoleTest, OrdersPlacedCheckIsTrueOnTheFirstTurnForAUnitLeftAtItsStart) {
  // Here "1" means that a unit has no orders yet; a single waypoint clears it.
  EXPECT_STREQ(Con::executef("OrdersPlacedSanityCheck"), "1");
  unit()->getFirstPlan()->addWaypoint(120.0f, 200.0f, 0.0f, 0, false);
  EXPECT_STREQ(Con::executef("OrdersPlacedSanityCheck"), "0");
}

TEST_F(PlanEditorConsoleTest, OrdersPlacedCheckCountsOnlyTheActiveCoopPlayersUnits) {
  unit()->coopLocked = 1;
  // The unit has no orders throughout, so the answer shows whether it is counted: "0" while player
  // 1 is active, because the unit is locked to player 2, and "1" once player 2 is active.
  unit()->coopLockId = 2;
  manager->setDataField("activeCoopPlayer", "1");
  EXPECT_STREQ(Con::executef("OrdersPlacedSanityCheck"), "0");
  manager->setDataField("activeCoopPlayer", "2");
  EXPECT_STREQ(Con::executef("OrdersPlacedSanityCheck"), "1");
  // An unlocked unit counts whoever plays.
  unit()->coopLocked = 0;
  manager->setDataField("activeCoopPlayer", "1");
  EXPECT_STREQ(Con::executef("OrdersPlacedSanityCheck"), "1");
}

TEST_F(PlanEditorConsoleTest, ADrawnZoneNarrowerThanFiveIsDiscarded) {
  const std::size_t before = encounter->getTriggers().size();
  // The four numbers are two corners, not a position and a size: 104 - 100 gives a width of 4,
  // which is under the limit.
  Con::executef("doCreateTrigger", "thin", "100", "100", "104", "200");
  EXPECT_EQ(encounter->getTriggers().size(), before);
  manager->activeTeam = 2;
  // The corners are given in reverse, (200, 150) then (100, 100). The rectangle is put in order:
  // origin (100, 100), width 100, height 50. The zone belongs to the active team.
  Con::executef("doCreateTrigger", "wide", "200", "150", "100", "100");
  ASSERT_EQ(encounter->getTriggers().size(), before + 1);
  const Trigger* zone = encounter->getTriggers().back();
  EXPECT_FLOAT_EQ(zone->rect.x, 100.0f);
  EXPECT_FLOAT_EQ(zone->rect.y, 100.0f);
  EXPECT_FLOAT_EQ(zone->rect.width, 100.0f);
  EXPECT_FLOAT_EQ(zone->rect.height, 50.0f);
  EXPECT_EQ(zone->team, 2);
  // Read as 0, the "x" would give a zone 104 wide, so it is the text that is refused here and not
  // the width.
  Con::executef("doCreateTrigger", "bad", "x", "100", "104", "200");
  EXPECT_EQ(encounter->getTriggers().size(), before + 1);
}

TEST_F(PlanEditorConsoleTest, ADrawnZoneTakesASixthArgumentWithoutReadingIt) {
  const std::size_t before = encounter->getTriggers().size();
  Con::executef("doCreateTrigger", "sixth", "10", "20", "60", "90", "anything");
  ASSERT_EQ(encounter->getTriggers().size(), before + 1);
  const Trigger* zone = encounter->getTriggers().back();
  EXPECT_STREQ(zone->name, "sixth");
  EXPECT_FLOAT_EQ(zone->rect.width, 50.0f);
  EXPECT_FLOAT_EQ(zone->rect.height, 70.0f);
  // Four or seven arguments are not a zone.
  Con::executef("doCreateTrigger", "short", "10", "20", "60");
  Con::executef("doCreateTrigger", "long", "10", "20", "60", "90", "1", "2");
  EXPECT_EQ(encounter->getTriggers().size(), before + 1);
}

}  // namespace
