/*
 * Checks the editing and query calls of the match manager: bid zones, plans, match texts, unit
 * selection, wall blocks, encounter files, colours and the camera box. Most tests place triggers,
 * units or walls in the fixture's world, run a console function with text arguments, and compare
 * the changed objects with what they were before. Plan tests use units whose plans have several
 * waypoints, so a cut shows as a lower edge count. Several tests also pass a bad number or a
 * missing name, to pin that such a call leaves the state as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/Aabb.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class MatchEditTest : public CombatWorldTest {
 protected:
  // A unit at the start of a plan of four waypoints.
  Player* addWalker(float x, float y, int team) {
    Player* unit = addUnit(x, y, team);
    Plan* plan = PlanEditor::newPlanAt(x, y);
    // For x = 10 the added waypoints lie at 60, 110 and 160, on the unit's own y. The unit thus
    // stands at the start of its plan, and a cut there has edges to remove.
    for (int i = 1; i <= 3; ++i) plan->addWaypoint(x + 50.0f * i, y, 0.0f, 0, false);
    unit->pushPlan(plan);
    return unit;
  }
  // The first plan is used without a check, so the unit must already have one, as those from
  // addWalker do.
  static std::int32_t edges(const Player* unit) { return unit->getFirstPlan()->edges.Count(); }
};

TEST_F(MatchEditTest, ABidZoneFlipsUnderThePointAndOnlyOneStaysActiveWhenAsked) {
  Trigger* west = addTrigger("BidZone west", 0.0f, 0.0f, 100.0f, 100.0f);
  Trigger* east = addTrigger("BidZone east", 200.0f, 0.0f, 100.0f, 100.0f);
  ASSERT_TRUE(west->bidZone && east->bidZone);
  Con::executef("flipBidActivation", "50", "50");
  Con::executef("flipBidActivation", "250", "50");
  EXPECT_TRUE(west->bidActivated && east->bidActivated);
  EXPECT_TRUE(manager->needsRedraw);
  // Cleared by hand, so that the next check can tell whether the click on the edge asked for a
  // redraw.
  manager->needsRedraw = false;
  // On an edge: no zone holds the point, nothing changes.
  Con::executef("flipBidActivation", "100", "50");
  EXPECT_FALSE(manager->needsRedraw);
  // Both zones are still on here. If the call merely flipped the zone under the point, east would
  // go off; clearing all zones first is what leaves it on.
  manager->setDataField(StringTable::insert("onlyOneBidZone"), nullptr, "1");
  Con::executef("flipBidActivation", "250", "50");
  // Both went off first; then the zone under the point flips back on.
  EXPECT_FALSE(west->bidActivated);
  EXPECT_TRUE(east->bidActivated);
  manager->clearBidActivations();
  EXPECT_FALSE(west->bidActivated || east->bidActivated);
}

TEST_F(MatchEditTest, TheSelectedUnitsPlanIsCutWhereItStands) {
  Player* walker = addWalker(10.0f, 10.0f, 1);
  const std::int32_t whole = edges(walker);
  // Nothing is selected yet, so the call has no plan to cut and the edge count must stay.
  Con::executef("cutOffAtEI");
  EXPECT_EQ(edges(walker), whole);
  manager->getOwnPlanEditor()->select({walker, walker->getFirstPlan(), nullptr, nullptr});
  Con::executef("cutOffAtEI");
  // Only a drop in the count is pinned, not how many edges a cut at the start leaves.
  EXPECT_LT(edges(walker), whole);
}

TEST_F(MatchEditTest, TheInformationTextsCarryTheirLabels) {
  // Before the scripts set them: no title, and each value not set.
  EXPECT_EQ(manager->getMatchInfoText(0), "");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(manager->getMatchInfoText(i), "NOT SET") << i;
  Con::executef("UpdateISSettings", "Skirmish", "Extermination", "Hunter", "2", "10");
  // The title is stored as given, while the texts after it get a label in front of the value.
  EXPECT_EQ(manager->getMatchInfoText(0), "Skirmish");
  EXPECT_EQ(manager->getMatchInfoText(1), "Game mode: Extermination");
  EXPECT_EQ(manager->getMatchInfoText(4), "Turn limit: 10");
}

TEST_F(MatchEditTest, TheClipCheckReportsTheFirstAliveActiveUnitOutsideTheGameZone) {
  ScriptCallRecorder recorder;
  recorder.listen("wallClipCheckFail");
  ScriptCallRecorder::clear();
  addTrigger("gameZone", 0.0f, 0.0f, 500.0f, 500.0f);
  manager->activeTeam = 1;
  // Neither this unit nor the next may fail the check, although both stand outside the 500 by 500
  // zone: this one is not on the active side, and the next is dead.
  addUnit(900.0f, 100.0f, 2);
  addUnit(700.0f, 100.0f, 1)->alive = 0;
  EXPECT_EQ(std::string(Con::executef("startingPosClipCheck")), "0");
  addUnit(700.0f, 40.0f, 1);
  EXPECT_EQ(std::string(Con::executef("startingPosClipCheck")), "1");
  // Asserted, not just expected, because the next line reads the first recorded call and needs it
  // to exist. The failing unit's position arrives as one text, "700 40".
  ASSERT_EQ(ScriptCallRecorder::count("wallClipCheckFail"), 1u);
  EXPECT_EQ(ScriptCallRecorder::calls("wallClipCheckFail")[0],
            (std::vector<std::string>{"700 40", "2"}));
}

TEST_F(MatchEditTest, StartZonesAndOwnZonesFollowTheSideAndTheWonBids) {
  addTrigger("move1", 0.0f, 0.0f, 100.0f, 100.0f);
  addTrigger("BidZone north", 300.0f, 0.0f, 100.0f, 100.0f);
  EXPECT_TRUE(manager->sideHasStartZone(1));
  EXPECT_FALSE(manager->sideHasStartZone(2));
  Player* bidder = addUnit(350.0f, 50.0f, 2);
  // Standing inside a bid zone is not enough. The zone becomes the unit's own once its side has
  // won the bid and deploying in bid zones is allowed, which the next two lines set.
  EXPECT_FALSE(manager->isUnitInOwnZone(*bidder));
  manager->bidWinner = 2;
  manager->canDeployInBid = true;
  EXPECT_TRUE(manager->sideHasStartZone(2));
  EXPECT_TRUE(manager->isUnitInOwnZone(*bidder));
  EXPECT_TRUE(manager->isUnitInOwnZone(*addUnit(50.0f, 50.0f, 1)));
  // The zone runs from x = 0 to 100, and a point exactly on its edge counts as outside.
  EXPECT_FALSE(manager->isUnitInOwnZone(*addUnit(100.0f, 50.0f, 1)));
  // The prefix is compared without regard to case, so "BIDZONE" finds "BidZone north".
  EXPECT_EQ(manager->countTriggersWithPrefix("BIDZONE"), 1);
  bidder->secondName = StringTable::insert("Scout");
  EXPECT_EQ(manager->findUnitBySecondName("scout", true), bidder);
  // With true as the second argument the search passes over dead units, so the same name now finds
  // nobody.
  bidder->alive = 0;
  EXPECT_EQ(manager->findUnitBySecondName("scout", true), nullptr);
}

TEST_F(MatchEditTest, ASkirmishReadsDarkModeAndBaseSpawningFromItsTexts) {
  Con::executef("UpdateISSettings", "Situation 4", "Dark Extermination", "Hunter", "2", "10");
  EXPECT_TRUE(manager->isDarkMode());
  EXPECT_FALSE(manager->isBaseSpawning());
  // Both answers must turn around, which shows that they follow the latest texts and do not stick
  // from the call before.
  Con::executef("UpdateISSettings", "Skirmish", "Extermination", "Hunter", "2", "10");
  EXPECT_FALSE(manager->isDarkMode());
  EXPECT_TRUE(manager->isBaseSpawning());
}

TEST_F(MatchEditTest, DeleteOppPlansCutsWhatTheActiveSideDoesNotPlan) {
  manager->activeTeam = 1;
  Player* own = addWalker(10.0f, 10.0f, 1);
  Player* enemy = addWalker(10.0f, 100.0f, 2);
  // Both walkers have plans of the same shape, so one count serves as the uncut length for either
  // side.
  const std::int32_t whole = edges(own);
  Con::executef("deleteOppPlans", "0");
  EXPECT_EQ(edges(own), whole);
  EXPECT_LT(edges(enemy), whole);
  Con::executef("deleteOppPlans", "1");
  EXPECT_LT(edges(own), whole) << "keeping its own side, side 1 is cut too";
}

TEST_F(MatchEditTest, UnitsAreSelectedByTheirNumberAmongThePlainOwnUnits) {
  manager->activeTeam = 2;
  addWalker(10.0f, 10.0f, 1);
  Player* side = addWalker(20.0f, 10.0f, 2);
  // Marked as a side unit, it is left out of the numbering. Number 1 is therefore the unit at x =
  // 30 and number 2 the one at x = 40, though this one was added before them.
  side->sideUnit = 1;
  Player* first = addWalker(30.0f, 10.0f, 2);
  Player* second = addWalker(40.0f, 10.0f, 2);
  PlanEditor& editor = *manager->getOwnPlanEditor();
  Con::executef("selectUnitByNumber", "2");
  EXPECT_EQ(editor.getSelectedUnit(), second);
  Con::executef("selectUnitByNumber", "1");
  EXPECT_EQ(editor.getSelectedUnit(), first);
  // Past the end, below the first number and not a number: each leaves the current selection in
  // place instead of clearing it.
  for (const char* none : {"3", "0", "x"}) {
    Con::executef("selectUnitByNumber", none);
    EXPECT_EQ(editor.getSelectedUnit(), first) << none;
  }
}

TEST_F(MatchEditTest, TheCoopPingsAreStoredInThePlanEditor) {
  Con::executef("setCoopPingLocation", "1", "12.5", "40");
  // The flag may be written as a word: "true" is stored as 1, just like "1" in the call above.
  Con::executef("setCoopPingLocation2", "true", "-3", "7");
  const PlanEditor& editor = *manager->getOwnPlanEditor();
  EXPECT_EQ(editor.coopPingActive, 1);
  EXPECT_EQ(editor.coopPingX, 12.5f);
  EXPECT_EQ(editor.coopPingY, 40.0f);
  EXPECT_EQ(editor.coopPing2Active, 1);
  EXPECT_EQ(editor.coopPing2X, -3.0f);
  // The flag argument is valid here and would switch the ping off. One bad coordinate refuses the
  // whole call, so the flag stays 1.
  Con::executef("setCoopPingLocation", "0", "nan", "1");
  EXPECT_EQ(editor.coopPingActive, 1) << "a bad number changes nothing";
  Con::executef("setCoopPingLocation", "0", "1", "1");
  EXPECT_EQ(editor.coopPingActive, 0);
}

// The block (100, 100, 50, 40) dragged by (10, -5) with each handle.
TEST_F(MatchEditTest, EachHandleDragsItsPartOfTheSelectedBlock) {
  // Handles 0 to 3 drag a corner, 4 to 7 a single edge, 9 the whole block, and 8 and 10 nothing.
  // When the origin side is dragged, origin and size change together so that the opposite edge
  // stays put: handle 0 gives x = 110 and width 40, and the right edge is still at 150.
  const struct {
    std::int32_t handle;
    RectF moved;
  } cases[] = {
      {0, {110, 95, 40, 45}},  {1, {100, 95, 60, 45}},   {2, {110, 100, 40, 35}},
      {3, {100, 100, 60, 35}}, {4, {110, 100, 40, 40}},  {5, {100, 95, 50, 45}},
      {6, {100, 100, 60, 40}}, {7, {100, 100, 50, 35}},  {8, {100, 100, 50, 40}},
      {9, {110, 95, 50, 40}},  {10, {100, 100, 50, 40}},
  };
  WallBlock* block = addWall(100.0f, 100.0f, 50.0f, 40.0f);
  manager->setSelectedBlock(block);
  for (const auto& c : cases) {
    // The block is put back for each handle, as the drags would otherwise add up.
    block->setRect({100.0f, 100.0f, 50.0f, 40.0f});
    manager->blockHandle = c.handle;
    manager->moveBlockHandle(10.0f, -5.0f);
    const RectF& got = block->getBox();
    EXPECT_EQ(got.x, c.moved.x) << c.handle;
    EXPECT_EQ(got.y, c.moved.y) << c.handle;
    EXPECT_EQ(got.width, c.moved.width) << c.handle;
    EXPECT_EQ(got.height, c.moved.height) << c.handle;
  }
  // Below 2 units a side stays 2 long, at its old origin.
  block->setRect({100.0f, 100.0f, 50.0f, 40.0f});
  manager->blockHandle = 0;
  // The drag would leave a width of 50 - 60 = -10 and a height of 40 - 45 = -5. Both become 2, and
  // the origin does not follow the drag to (160, 145).
  manager->moveBlockHandle(60.0f, 45.0f);
  EXPECT_EQ(block->getBox().x, 100.0f);
  EXPECT_EQ(block->getBox().width, 2.0f);
  EXPECT_EQ(block->getBox().y, 100.0f);
  EXPECT_EQ(block->getBox().height, 2.0f);
}

TEST_F(MatchEditTest, TerrainIsEditedOnlyWhileTheSwitchIsOnAndBecomesTheTurnStart) {
  WallBlock* block = addWall(100.0f, 100.0f, 50.0f, 40.0f);
  manager->setSelectedBlock(block);
  Con::executef("terrainEditMove", "5", "5");
  EXPECT_EQ(block->getBox().x, 100.0f) << "not while the switch is off";
  Con::executef("setEditingTerrain", "1");
  EXPECT_TRUE(manager->isEditingTerrain());
  EXPECT_TRUE(manager->isPlayingDisabled());
  manager->setSelectedBlock(block);
  // The two handles differ on purpose. With handle 3 the move would stretch the block to a width
  // of 55; with the scripts' handle 9 it shifts to x = 105 and keeps its 50. The editor's own
  // handle must read 3 again afterwards.
  manager->blockHandle = 3;
  manager->scriptBlockHandle = 9;
  Con::executef("terrainEditMove", "5", "5");
  EXPECT_EQ(block->getBox().x, 105.0f) << "the scripts' handle moves the whole block";
  EXPECT_EQ(block->getBox().width, 50.0f);
  EXPECT_EQ(manager->blockHandle, 3);
  // Switching off ends the edit: playing is allowed again, the selection is dropped, and the moved
  // wall appears in the base world.
  Con::executef("setEditingTerrain", "0");
  EXPECT_FALSE(manager->isEditingTerrain());
  EXPECT_FALSE(manager->isPlayingDisabled());
  EXPECT_EQ(manager->getSelectedBlock(), nullptr);
  ASSERT_NE(manager->getBaseWorld(), nullptr);
  // The size is asserted before the first wall is read by index.
  ASSERT_EQ(manager->getBaseWorld()->getWalls()->getWalls().size(), 1u);
  EXPECT_EQ(manager->getBaseWorld()->getWalls()->getWalls()[0]->getBox().x, 105.0f);
}

TEST_F(MatchEditTest, DeformAndExplodeCutTheWalls) {
  addWall(0.0f, 0.0f, 300.0f, 10.0f);
  // The box covers x from 100 to 120 and the wall's full depth of 0 to 10, so pieces from 0 to 100
  // and from 120 to 300 remain.
  Con::executef("deformBox", "100", "-5", "20", "20");
  // The count is taken after the flush, when deleted walls are gone from the world.
  manager->flushDeletedObjects();
  EXPECT_EQ(world().getWalls()->getWalls().size(), 2u) << "split in two";
  Con::executef("explodeHere", "250", "5", "50");
  manager->flushDeletedObjects();
  ASSERT_EQ(world().getExplosions().size(), 1u);
  const auto* blast = static_cast<const Explosion*>(world().getExplosions()[0]);
  EXPECT_EQ(blast->getMaxRadius(), 50.0f);
  EXPECT_EQ(blast->getTeam(), 0);
  // The square of 2 x 30 around (250, 5) is cut: the wall from 220 to 280 goes.
  float covered = 0.0f;
  for (const WallBlock* wall : world().getWalls()->getWalls()) covered += wall->getBox().width;
  // The remaining pieces are 0 to 100, 120 to 220 and 280 to 300, together 220 wide. Summing the
  // widths keeps the check independent of the order of the pieces.
  EXPECT_EQ(covered, 300.0f - 20.0f - 60.0f);
  Con::executef("deformBox", "1", "2", "x", "4");
  EXPECT_EQ(world().getWalls()->getWalls().size(), 3u) << "a bad number cuts nothing";
}

TEST_F(MatchEditTest, MoveZonesAreReversedOnTheNamedOrTheMatchEncounter) {
  Trigger* a = addTrigger("move1a", 0.0f, 0.0f, 10.0f, 10.0f);
  Trigger* b = addTrigger("move2b", 0.0f, 0.0f, 10.0f, 10.0f);
  // The two prefixes trade places and the rest of each name stays: "move1a" becomes "move2a" and
  // "move2b" becomes "move1b". The move1 and move2 flags follow the new names.
  Con::executef("reverseMoveTrigger", "move1", "move2", "4");
  EXPECT_STREQ(a->name, "move2a");
  EXPECT_TRUE(a->move2);
  EXPECT_STREQ(b->name, "move1b");
  EXPECT_TRUE(b->move1);
  // Swapping a second time restores the first names, so the result shows that the match's
  // encounter was used.
  Con::executef("reverseMoveTrigger", "move1", "move2", "4", "NoSuchObject");
  EXPECT_STREQ(a->name, "move1a") << "a name that names no encounter object: the match's";
}

TEST_F(MatchEditTest, TheInitialConfigurationStartsAtZeroWithTimelessZones) {
  Trigger* zone = addTrigger("gameZone", 0.0f, 0.0f, 500.0f, 500.0f);
  // Zone time and turn start are given values other than the expected ones, so that the new file
  // shows they were really reset.
  zone->startTime = 3000.0f;
  manager->getEncounter()->turnStartTime = 9984.0f;
  ASSERT_TRUE(manager->getEncounter()->saveTo("memory:conf/source.enc", false));
  Con::executef("createInitConfFile", "memory:conf/source.enc", "memory:conf/init.enc", "5000",
                "Opening");
  Encounter made;
  ASSERT_TRUE(made.load("memory:conf/init.enc", false, false, true, nullptr));
  EXPECT_STREQ(made.name, "Opening");
  EXPECT_EQ(made.turnStartTime, 0.0f);
  // The requested 5000 is rounded down to 4992.
  EXPECT_EQ(made.turnLength, 4992.0f) << "whole ticks";
  ASSERT_EQ(made.getTriggers().size(), 1u);
  // A start time of -11.1 is what marks a zone as having no time.
  EXPECT_FLOAT_EQ(made.getTriggers()[0]->startTime, -11.1f);
  EXPECT_EQ(zone->startTime, 3000.0f) << "the match's own zone is left alone";
  // When the source cannot be loaded, no target is written, so loading the target must fail as
  // well.
  Con::executef("createInitConfFile", "memory:conf/missing.enc", "memory:conf/none.enc", "5000",
                "None");
  Encounter none;
  EXPECT_FALSE(none.load("memory:conf/none.enc", false, false, true, nullptr));
}

TEST_F(MatchEditTest, SpecialUnitsOfOtherSidesHaveTheirOwnColourWithoutAStyle) {
  manager->activeTeam = 1;
  Player* own = addUnit(0.0f, 0.0f, 1);
  Player* enemy = addUnit(0.0f, 0.0f, 2);
  const Colour4 plainOwn = manager->getUnitColour(*own);
  EXPECT_EQ(plainOwn.r, manager->getUnitClassColour(own).r);
  own->unitClass = 6;
  // On side 1 the class alone does not change the colour; the unit must also be a side unit, as
  // the next line makes it. For the side 2 unit class 6 is enough.
  EXPECT_EQ(manager->getUnitColour(*own).g, plainOwn.g) << "side 1's own plain unit";
  own->sideUnit = 1;
  enemy->unitClass = 6;
  for (const Player* special : {own, enemy}) {
    const Colour4 colour = manager->getUnitColour(*special);
    EXPECT_FLOAT_EQ(colour.r, 0.615f);
    EXPECT_FLOAT_EQ(colour.g, 0.08f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
  }
}

TEST_F(MatchEditTest, CameraSettingsAndTheGameZoneBox) {
  EXPECT_EQ(manager->getZoomedInSnapDistance(), 20.0f);
  EXPECT_EQ(manager->getZoomedOutSnapDistance(), 50.0f);
  EXPECT_EQ(manager->getCursorUnlockFraction(), 0.2f);
  qvl::Aabb_c box;
  // Until a game zone is set there is no box, and the return value is the way to tell.
  EXPECT_FALSE(manager->getGameZoneBox(box));
  manager->setGameZone(addTrigger("gameZone", 10.0f, 20.0f, 300.0f, 200.0f));
  ASSERT_TRUE(manager->getGameZoneBox(box));
  EXPECT_EQ(box.m_min.x, 10.0f);
  // The zone's flat y becomes the box's z, and the box's y is a fixed height from 0 to 100. The
  // far corner is origin plus size: 10 + 300 = 310 and 20 + 200 = 220.
  EXPECT_EQ(box.m_min.y, 0.0f);
  EXPECT_EQ(box.m_min.z, 20.0f);
  EXPECT_EQ(box.m_max.x, 310.0f);
  EXPECT_EQ(box.m_max.y, 100.0f);
  EXPECT_EQ(box.m_max.z, 220.0f);
  // The collision diagnostics only look.
  addWall(100.0f, -10.0f, 10.0f, 20.0f);
  Con::executef(manager, "TestCollision");
  Con::executef("crash2");
  EXPECT_EQ(world().getWalls()->getWalls().size(), 1u);
}

}  // namespace
