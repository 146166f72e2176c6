// Terrain editing and the triggers at a point: every wall edit rebuilds the
// wall grid and forgets remembered sight lines; the first block stays; no
// edit happens outside terrain editing.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/units/LineOfSightCache.h"
#include "platform/script/Console.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Edits walls through the script functions and watches three results: the list of blocks, the wall
// grid with the sight line cache, and the selected block. SetUp turns terrain editing on first,
// since blocks cannot be added without it, and then adds block 0 along the left side. Most tests
// work around x 300, where a block between (100, 200) and (500, 200) cuts the test line. The last
// test leaves the walls alone and checks how triggers at a point are found and deleted.
class TerrainEditingTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    manager->useEncounter(encounter);
    manager->setEditingTerrain(true);
    Con::executef("addTerrain", "0", "0", "8", "400", "0");  // block 0, the border
    recorder.listen("MessageBoxOK");
    ScriptCallRecorder::clear();
  }
  WallSet& walls() { return *world().getWalls(); }
  // A sight line across the level remembered before an edit.
  void rememberSight() { LineOfSightCache::instance().store({100, 200}, {500, 200}, true); }
  // Any stored answer counts, visible or not; kUnknown means that the cache holds nothing for this
  // pair of points.
  bool sightRemembered() {
    return LineOfSightCache::instance().lookup({100, 200}, {500, 200}) !=
           LineOfSightCache::kUnknown;
  }
  // Casts along y 200 from x 100 to 500. Block 0 ends at x 8, so a hit comes from a block that the
  // test has added.
  bool castHits() { return world().castSegment(100, 200, 500, 200, nullptr, true, true, -1.0f); }

  Encounter* encounter = nullptr;
  ScriptCallRecorder recorder;
};

TEST_F(TerrainEditingTest, EveryWallEditRebuildsTheGridAndForgetsSightLines) {
  // The rows form one sequence, each working on the walls left by the row before. Deleting the
  // selected block, for example, depends on the first row, which creates and selects it.
  const struct {
    const char* what;
    std::vector<const char*> call;
    bool hitAfter;
  } cases[] = {
      {"a new block", {"createNewBlock", "290", "100", "20", "200"}, true},
      {"the selected block deleted", {"deleteSelectedBlock"}, false},
      {"terrain added", {"addTerrain", "290", "150", "20", "100", "1"}, true},
      {"terrain deleted at a point", {"deleteTerrainHere", "300", "200"}, false},
      {"terrain added again", {"addTerrain", "290", "150", "20", "100", "0"}, true},
      {"all terrain cleared", {"clearTerrain"}, false},
  };
  for (const auto& c : cases) {
    // The sight line is stored again before each edit, so every row has to forget it by itself.
    rememberSight();
    // The table is const, so data() on its vector would give pointers that cannot be written; the
    // copy gives a plain argument array. Its first entry is the function's name.
    std::vector<const char*> call = c.call;
    Con::execute(static_cast<int>(call.size()), call.data());
    EXPECT_FALSE(sightRemembered()) << c.what;
    EXPECT_NE(walls().getGrid(), nullptr) << c.what;
    EXPECT_EQ(castHits(), c.hitAfter) << c.what;
  }
}

TEST_F(TerrainEditingTest, ADeletedBlockIsNoLongerSelected) {
  Con::executef("createNewBlock", "290", "100", "20", "200");
  ASSERT_NE(manager->getSelectedBlock(), nullptr);
  Con::executef("deleteTerrainHere", "300", "200");
  EXPECT_EQ(manager->getSelectedBlock(), nullptr);
  Con::executef("createNewBlock", "290", "100", "20", "200");
  Con::executef("clearTerrain");
  EXPECT_EQ(manager->getSelectedBlock(), nullptr);
  // Clearing removes block 0 too, unlike deleting at a point, which spares it.
  EXPECT_TRUE(walls().getWalls().empty());
}

TEST_F(TerrainEditingTest, AddTerrainTakesFiveArgumentsAndASixthUnread) {
  // The counts add up over the rows, starting from block 0. Four arguments are refused and leave
  // 1, five give 2, six give 3, and seven are refused again.
  const struct {
    std::vector<const char*> call;
    std::size_t blocksAfter;
  } cases[] = {
      {{"addTerrain", "290", "150", "20", "100"}, 1},
      {{"addTerrain", "290", "150", "20", "100", "1"}, 2},
      {{"addTerrain", "290", "150", "20", "100", "1", "whatever"}, 3},
      {{"addTerrain", "290", "150", "20", "100", "1", "0", "0"}, 3},
  };
  for (const auto& c : cases) {
    std::vector<const char*> call = c.call;
    Con::execute(static_cast<int>(call.size()), call.data());
    EXPECT_EQ(walls().getWalls().size(), c.blocksAfter) << call.size() - 1 << " arguments";
  }
}

TEST_F(TerrainEditingTest, TheFirstBlockIsNeverDeletedAtAPoint) {
  // The point lies inside block 0, which covers x 0 to 8, so a block is found there and kept.
  Con::executef("deleteTerrainHere", "4", "200");
  EXPECT_EQ(walls().getWalls().size(), 1u);
}

TEST_F(TerrainEditingTest, OutsideTerrainEditingTheWallsStayAsTheyAre) {
  manager->setEditingTerrain(false);
  Con::executef("addTerrain", "290", "150", "20", "100", "0");
  Con::executef("createNewBlock", "290", "100", "20", "200");
  Con::executef("clearTerrain");
  // One block proves both refusals: an accepted addition would leave more, and an accepted
  // clearing would leave none.
  EXPECT_EQ(walls().getWalls().size(), 1u);
}

TEST_F(TerrainEditingTest, TriggersAtAPoint) {
  auto* a = new Trigger("north");
  a->setRect({100, 100, 100, 100});
  a->team = 1;
  encounter->addTrigger(a);
  // With "1" as the last argument, other triggers are filtered out: the game zone covers this
  // point as well, yet the single name comes back. With "0" the other side's trigger counts too.
  EXPECT_STREQ(Con::executef("getTriggerHere", "150", "150", "1"), "north");
  EXPECT_STREQ(Con::executef("getTriggerHere", "700", "150", "0"), "no trigs");
  auto* b = new Trigger("theirs");
  b->setRect({120, 120, 100, 100});
  b->team = 2;
  encounter->addTrigger(b);
  EXPECT_STREQ(Con::executef("getTriggerHere", "150", "150", "0"), "many trigs");
  EXPECT_STREQ(Con::executef("getTriggerHere", "150", "150", "1"), "north");
  EXPECT_STREQ(Con::executef("getTriggerHere", "50", "50", "1"), "no trigs");

  // The other side's trigger: nothing deleted, no message.
  const std::size_t count = encounter->getTriggers().size();
  // This point is in the second trigger, which reaches to 220, but outside the first, which ends
  // at 200.
  Con::executef("deleteTriggerHere", "210", "210");
  EXPECT_EQ(encounter->getTriggers().size(), count);
  EXPECT_EQ(ScriptCallRecorder::count("MessageBoxOK"), 0u);
  // An own trigger of an earlier turn: the message, and it stays.
  a->startTime = -4992.0f;
  Con::executef("deleteTriggerHere", "110", "110");
  EXPECT_EQ(encounter->getTriggers().size(), count);
  EXPECT_EQ(ScriptCallRecorder::count("MessageBoxOK"), 1u);
  // A trigger that starts with the current turn may still be deleted.
  a->startTime = manager->turnStartTime;
  Con::executef("deleteTriggerHere", "110", "110");
  EXPECT_EQ(encounter->getTriggers().size(), count - 1);
}

}  // namespace
