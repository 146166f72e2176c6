// The face-off log of the selected unit: the target line, first visual only
// between two units aiming at each other and only 64 ms apart or more,
// stance changes, cover, moving and aiming, and the log kept for 3 s.
#include <string>
#include <vector>

#include "game/orders/PlanEditor.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Sets up two enemies that target each other and compares the text lines one of them logs about
// the duel. The starting values give only the target line, so each test changes a few timers or
// flags and sees which lines follow. The log is rebuilt only while its unit is the plan editor's
// selection, which SetUp therefore makes.
class FaceOffLogTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    data->displayName = StringTable::insert("Sniper");
    // A stance change counts as recent against these 500 ms: the 1000 set below gives no line, the
    // 100 used in the tests does.
    data->changeStanceTTA = 500;
    me = addUnit(0.0f, 0.0f, 1);
    them = addUnit(200.0f, 0.0f, 2);
    me->targetId = them->getId();
    them->targetId = me->getId();
    me->timeSinceStanceChange = 1000;
    them->timeSinceStanceChange = 1000;
    PlanEditor::Selection selection;
    selection.unit = me;
    VorskManager::getPlanEditor()->select(selection);
  }
  void TearDown() override {
    // The selection points to a unit of this test, so it is dropped before the base class tears
    // down.
    VorskManager::getPlanEditor()->select(PlanEditor::Selection{});
    CombatWorldTest::TearDown();
  }
  // Not a plain getter: each call runs an update first.
  std::vector<std::string> log() {
    me->updateFaceOffLog();
    std::vector<std::string> lines;
    for (StringTableEntry line : me->faceOffLog) lines.emplace_back(line);
    return lines;
  }
  Player* me = nullptr;
  Player* them = nullptr;
};

TEST_F(FaceOffLogTest, FirstVisualNeedsTwoTicksAndMutualTargets) {
  struct Case {
    std::int32_t mine, theirs;
    bool mutual;
    const char* line;  // nullptr: none
  };
  // The larger time belongs to whoever saw first. 96 - 64 = 32 is one tick and gives no line; 128
  // - 64 = 64 does.
  const Case cases[] = {{96, 64, true, nullptr},
                        {128, 64, true, "+ I HAD FIRST VISUAL"},
                        {64, 128, true, "- HOSTILE HAD FIRST VISUAL"},
                        {128, 64, false, nullptr}};
  for (const Case& c : cases) {
    me->timeSinceFirstSeen = c.mine;
    them->timeSinceFirstSeen = c.theirs;
    them->targetId = c.mutual ? me->getId() : 999;
    const std::vector<std::string> lines = log();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "TARGETING ENEMY SNIPER");
    std::vector<std::string> expected{"TARGETING ENEMY SNIPER"};
    if (c.line != nullptr) expected.emplace_back(c.line);
    EXPECT_EQ(lines, expected) << c.mine << " " << c.theirs;
  }
}

TEST_F(FaceOffLogTest, StanceCoverMovingAndAimingLines) {
  me->timeSinceStanceChange = 100;
  me->targetCover = 0.6f;  // the cover I see my target behind
  them->targetCover = 0.0f;
  me->movedInEngagement = 1;
  them->aimedInEngagement = 1;
  const std::vector<std::string> expected{
      "TARGETING ENEMY SNIPER",          "- I CHANGED STANCE",
      "- HOSTILE HAS SUPERIOR COVER",    "- I MOVED DURING ENGAGEMENT",
      "- HOSTILE STATIONARY DURING ENGAGEMENT", "- HOSTILE WAS AIMING AT ME"};
  EXPECT_EQ(log(), expected);
}

TEST_F(FaceOffLogTest, OnlyTheSelectedUnitLogsAndALostTargetsLogFadesAfterThreeSeconds) {
  them->timeSinceStanceChange = 100;
  EXPECT_EQ(log().size(), 2u);
  VorskManager::getPlanEditor()->select(PlanEditor::Selection{});
  me->targetCover = 0.3f;
  EXPECT_EQ(log().size(), 2u) << "not selected: left as it was";
  me->targetId = 0;
  me->timeSinceFirstSeen = 3000;
  EXPECT_EQ(log().size(), 2u);
  // One tick past the limit, as exactly 3000 still keeps the log. Nothing is selected here, so
  // clearing does not depend on the selection.
  me->timeSinceFirstSeen = 3032;
  EXPECT_TRUE(log().empty());
}

}  // namespace
