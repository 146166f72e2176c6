// The turn-flow modes: the turn replay's marks and its hand-over, the commit
// questions and a failed prime, and the world step keeping turn records at
// the replay's marks.
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/CommitMode.h"
#include "game/match/modes/TurnFlowModes.h"
#include "game/match/modes/TurnReplayMode.h"
#include "game/orders/Plan.h"
#include "game/orders/Waypoint.h"
#include "platform/script/Console.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// The scripts' answers, as the test sets them.
std::string g_primeAnswer = "1";
// The script callbacks are plain functions without access to the fixture, so the answers and the
// call count are globals.
std::string g_waitingAnswer = "0";
int g_primeCalls = 0;

// Stands in for the script's prime, where "1" accepts the commit and "0" refuses it. The returned
// pointer refers to the global string and so stays valid after the return, until the string is
// changed.
const char* guiPrime(SimObject*, int, const char**) {
  ++g_primeCalls;
  return g_primeAnswer.c_str();
}
const char* isWaiting(SimObject*, int, const char**) {
  return g_waitingAnswer.c_str();
}

class TurnFlowTest : public ModeTest {
 protected:
  // The globals keep their values from one test to the next, so they are set back here along with
  // the script commands and the controller.
  void SetUp() override {
    ModeTest::SetUp();
    g_primeAnswer = "1";
    g_waitingAnswer = "0";
    g_primeCalls = 0;
    Con::addCommand(nullptr, "guiPrime", &guiPrime, "()", 1, 1);
    Con::addCommand(nullptr, "IsWaitingForOpponentTurn", &isWaiting, "()", 1, 1);
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    editor->clearSelection();
  }
  // Fetches an installed mode by number without entering it, so a mode can still be questioned
  // after the controller has moved on, as the tests of a failed prime do.
  template <typename Mode>
  Mode& mode(int number) {
    auto* found = dynamic_cast<Mode*>(input().GetModeAt(number));
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // The second turn: the replay covers the first.
  void startSecondTurn() {
    // The manager and the encounter each hold the start time, and both are moved so that they
    // agree.
    manager->turnStartTime = 4992.0f;
    manager->getEncounter()->turnStartTime = 4992.0f;
  }
};

// With no kills the list still closes with a kill mark, at the end time. The three before it are
// plain, at three, two and one spacings before the end, in rising order.
TEST_F(TurnFlowTest, TheReplayMarksTheTurnsLastSecondsWithoutKills) {
  startSecondTurn();
  input().SetMode(ActionModeBase::kTurnReplayMode, 0.0f);
  const auto& marks = mode<TurnReplayMode>(ActionModeBase::kTurnReplayMode).getMarks();
  ASSERT_EQ(marks.size(), 4u);
  const std::int32_t end = static_cast<std::int32_t>(marks.back().timeMs);
  EXPECT_TRUE(marks.back().isKill);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(marks[i].timeMs, end - (3 - i) * TurnReplayMode::kMarkSpacingMs);
    EXPECT_FALSE(marks[i].isKill);
  }
  // A kill seek within 480 ms of a mark adds none; one farther off does.
  auto& replay = mode<TurnReplayMode>(ActionModeBase::kTurnReplayMode);
  // This is 100 ms from the last mark, so it is merged into it; the seek 3000 ms before the end is
  // far enough from the others to become the fifth mark.
  replay.addKillMark(end - 100);
  EXPECT_EQ(replay.getMarks().size(), 4u);
  replay.addKillMark(end - 3000);
  EXPECT_EQ(replay.getMarks().size(), 5u);
  bool isKill = false;
  EXPECT_TRUE(replay.findMark(end - 3000, isKill));
  EXPECT_TRUE(isKill);
  // A mark is found by its exact time: one millisecond later there is no match.
  EXPECT_FALSE(replay.findMark(end - 2999, isKill));
}

TEST_F(TurnFlowTest, WithoutKillsTheReplayHandsOverAfterTheTurnStartAndA750MsWait) {
  startSecondTurn();
  input().SetMode(ActionModeBase::kTurnReplayMode, 0.0f);
  auto& replay = mode<TurnReplayMode>(ActionModeBase::kTurnReplayMode);
  manager->playing = true;
  manager->playbackTime = 4992.0f;
  replay.update();  // the turn start is reached: back to it, and the wait begins
  manager->playing = false;
  // After 700 ms the replay must still be there, and after 800 ms it must be gone, which places
  // the 750 ms wait between the two checks.
  s_now += 700;
  replay.update();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kTurnReplayMode);
  s_now += 100;
  replay.update();
  EXPECT_EQ(input().GetMode(), 15);
}

// The mode is asked without being entered, since the answer depends on the manager's state alone.
TEST_F(TurnFlowTest, TheReplayEndsInTheFreeViewInACampaignAndInTheOutcomeAfterTheMatch) {
  auto& replay = mode<TurnReplayMode>(ActionModeBase::kTurnReplayMode);
  EXPECT_EQ(replay.nextModeAfterReplay(), 15);
  manager->setGameOver(true);
  EXPECT_EQ(replay.nextModeAfterReplay(), ActionModeBase::kOutcomeMode);
  // The game is still over here, so the match type outranks it: the answer is the free view and
  // not the outcome.
  manager->setMatchType(1);
  EXPECT_EQ(replay.nextModeAfterReplay(), ActionModeBase::kFreeViewMode);
}

TEST_F(TurnFlowTest, TheWorldStepKeepsATurnRecordAtAReplayMark) {
  startSecondTurn();
  input().SetMode(ActionModeBase::kTurnReplayMode, 0.0f);
  const auto& marks = mode<TurnReplayMode>(ActionModeBase::kTurnReplayMode).getMarks();
  ASSERT_FALSE(marks.empty());
  const std::size_t before = manager->getTurnRecords().count();
  // Half a millisecond past the mark still counts as being on it, while the later step at 1.5 ms
  // past does not.
  manager->playbackTime = static_cast<float>(marks.front().timeMs) + 0.5f;
  world().step();
  EXPECT_EQ(manager->getTurnRecords().count(), before + 1);
  world().step();  // the same time again: no second record
  EXPECT_EQ(manager->getTurnRecords().count(), before + 1);
  manager->playbackTime += 1.0f;
  world().step();
  EXPECT_EQ(manager->getTurnRecords().count(), before + 1);
  // Outside the turn replay the marks are not asked (leaving clears them).
  const std::int32_t lastMark = marks.back().timeMs;
  // The last mark's time was copied before this switch, because marks refers to the mode's own
  // list, which is empty afterwards.
  input().SetMode(15, 0.0f);
  manager->playbackTime = static_cast<float>(lastMark);
  world().step();
  EXPECT_EQ(manager->getTurnRecords().count(), before + 1);
}

// The question is chosen on entry, so the mode is entered anew after each change: with no orders,
// with orders for unit 0, then for units 0 and 1. The last gives the plain question though unit 2
// has none, so that unit is not counted.
TEST_F(TurnFlowTest, TheCommitQuestionSaysWhetherNoneOrSomeUnitsHaveOrders) {
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  g_primeAnswer = "0";  // keeps the commit mode's answer from moving on
  input().SetMode(ActionModeBase::kCommitMode, 0.0f);
  EXPECT_STREQ(mode<CommitMode>(ActionModeBase::kCommitMode).getQuestion(),
               CommitMode::kAskNoOrders);
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  ASSERT_TRUE(editor->addWaypointHere(300.0f, 100.0f, Waypoint::kNormal));
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  input().SetMode(ActionModeBase::kCommitMode, 0.0f);
  EXPECT_STREQ(mode<CommitMode>(ActionModeBase::kCommitMode).getQuestion(),
               CommitMode::kAskSomeOrders);
  ASSERT_TRUE(editor->selectUnit(unit(1), false));
  ASSERT_TRUE(editor->addWaypointHere(300.0f, 300.0f, Waypoint::kNormal));
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  input().SetMode(ActionModeBase::kCommitMode, 0.0f);
  EXPECT_STREQ(mode<CommitMode>(ActionModeBase::kCommitMode).getQuestion(), CommitMode::kAskCommit);
}

// The prime runs on entry and is called once. Its refusal is handled within the same switch, so
// the controller is already back in the Path mode when SetMode returns.
TEST_F(TurnFlowTest, AFailedPrimeGoesBackToPlanning) {
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  g_primeAnswer = "0";
  input().SetMode(ActionModeBase::kCommitMode, 0.0f);
  EXPECT_EQ(g_primeCalls, 1);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_TRUE(manager->isInPlanningPhase());
  EXPECT_FALSE(mode<CommitMode>(ActionModeBase::kCommitMode).wasPrimedHere());
}

TEST_F(TurnFlowTest, AConfirmedPrimeStaysUntilTheTransitionMovesOn) {
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  input().SetMode(ActionModeBase::kCommitMode, 0.0f);
  EXPECT_EQ(g_primeCalls, 1);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kCommitMode);
  EXPECT_TRUE(mode<CommitMode>(ActionModeBase::kCommitMode).wasPrimedHere());
  EXPECT_EQ(lastSound(), sound("Prime"));
}

// The number of prime calls tells whether the commit got past its zone check: 0 means it was
// refused before the script was asked.
TEST_F(TurnFlowTest, AnEscortedUnitMustEndInAnExitOrStayInTheHostageZones) {
  unit(0)->unitClass = 7;  // the class the commit checks against its zones
  const struct {
    const char* what;
    const char* zone;
    GroundPoint to;
    int primes;
  } cases[] = {
      {"no zone at all", nullptr, {150.0f, 100.0f}, 0},
      {"a waypoint in the exit", "exit", {450.0f, 100.0f}, 1},
      {"no waypoint in the exit", "exit", {150.0f, 100.0f}, 0},
      {"every waypoint in the hostage zone", "hostage", {150.0f, 100.0f}, 1},
      {"a waypoint out of the hostage zone", "hostage", {350.0f, 100.0f}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The encounter is shared by the cases, so both zones are removed first and each case sees its
    // own zone alone.
    for (const char* name : {"exit", "hostage"}) manager->getEncounter()->removeTriggerByName(name);
    if (c.zone != nullptr) {
      auto* zone = new Trigger(c.zone);
      // The exit covers x 400 to 500, so 450 is inside and 150 is not. The hostage zone covers x
      // 50 to 250, so the start at 100 and the waypoint at 150 are inside and 350 is not.
      zone->setRect(std::string(c.zone) == "exit" ? RectF{400.0f, 50.0f, 100.0f, 100.0f}
                                                  : RectF{50.0f, 50.0f, 200.0f, 100.0f});
      manager->getEncounter()->addTrigger(zone);
    }
    // The plan is cut back to its first edge, so each case has the start and one new waypoint.
    Plan& plan = *unit(0)->getFirstPlan();
    while (plan.edges.Count() > 1) plan.deleteLastStep();
    ASSERT_TRUE(plan.addWaypoint(c.to.x, c.to.y, 0.0f, 0, false));
    g_primeCalls = 0;
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
    input().SetMode(ActionModeBase::kCommitMode, 0.0f);
    EXPECT_EQ(g_primeCalls, c.primes);
    // An accepted prime stays in the commit mode, so the mode is left here to let the next case
    // enter it afresh.
    input().SetMode(ActionModeBase::kFreeViewMode, 0.0f);
  }
}

// The next mode is settled on entering mode 15, so each change of the script's answer or the match
// state is followed by a new entry.
TEST_F(TurnFlowTest, TheTurnStartScreenLeadsToPlanningOrWaiting) {
  input().SetMode(15, 0.0f);
  auto& start = mode<TurnStartMode>(15);
  EXPECT_EQ(start.getNextMode(), ActionModeBase::kPathMode);
  start.OnOverlayAnswer(false);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  g_waitingAnswer = "1";
  input().SetMode(15, 0.0f);
  EXPECT_EQ(start.getNextMode(), 14);
  // The script still answers "1" here, so a finished match outranks waiting for the opponent.
  manager->setGameOver(true);
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  input().SetMode(15, 0.0f);
  EXPECT_EQ(start.getNextMode(), ActionModeBase::kReviewMode);
}

TEST_F(TurnFlowTest, ASurrenderLeadsToTheOutcomeOnTheNextUpdate) {
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  manager->setGameSurrendered(true);
  // The surrender is noticed by the current mode's update, not by setting the flag, and the match
  // is over once the switch has happened.
  input().GetCurrentMode()->update();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kOutcomeMode);
  EXPECT_TRUE(manager->isGameOver());
}

}  // namespace
