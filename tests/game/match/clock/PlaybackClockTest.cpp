/*
 * Drives a match manager through its C++ methods, its script fields and its console functions, and
 * checks where the playback time, turn state and snapshots end up. The fixture sets a turn, moves
 * time by tick(), step(), a seek or a run-through, then compares the result with exact floats,
 * which works because the expected playback times are whole multiples of the 32 ms tick. Script
 * callbacks are observed through ScriptCallRecorder, whose listen() has to come before the tick
 * that should call the function. The tests with earlier turns rely on the run-through, which
 * leaves one snapshot per turn for later seeks to start from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/TurnLength.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PlaybackClockTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // The call log is static and outlives a test, so counts from an earlier test in the same
    // process would add to this one's without the clear.
    ScriptCallRecorder::clear();
  }
  // Writes the members directly, so the rounding that a script write of turnEndTime goes through
  // does not happen. A test can therefore set a turn of zero length here.
  void setTurn(float start, float end) {
    manager->turnStartTime = start;
    manager->turnEndTime = end;
  }
  // Runs the per-tick update until playback stops (at most the limit).
  int tickWhilePlaying(int limit) {
    int ticks = 0;
    while (manager->playing && ticks < limit) {
      manager->tick();
      ++ticks;
    }
    // A result equal to the limit means the loop was cut off while the manager was still playing;
    // a smaller one is the number of ticks until it stopped.
    return ticks;
  }
  ScriptCallRecorder recorder;
};

// A length is cut down to whole 32 ms ticks: 5000 / 32 is 156.25, so 156 ticks or 4992 ms remain,
// and 100 gives 3 ticks or 96 ms. Anything below one tick, negative lengths included, becomes 32,
// except that exactly zero and a value that is not a number give the standard 4992.
TEST(TurnLengthTest, LengthsAreWholeTicksAndNeverZero) {
  const struct {
    float length;
    float expected;
  } cases[] = {{0.0f, 4992.0f},  {-5.0f, 32.0f}, {5000.0f, 4992.0f}, {3200.0f, 3200.0f},
               {31.0f, 32.0f},   {32.0f, 32.0f}, {100.0f, 96.0f},    {4992.0f, 4992.0f},
               {1.0e6f, 1.0e6f}, {65.5f, 64.0f}};
  for (const auto& c : cases) EXPECT_EQ(wholeTickTurnLength(c.length), c.expected) << c.length;
  EXPECT_EQ(wholeTickTurnLength(std::numeric_limits<float>::quiet_NaN()), 4992.0f);
}

TEST_F(PlaybackClockTest, AScriptWriteOfTheTurnEndKeepsTheTurnWholeTicks) {
  manager->turnStartTime = 4992.0f;
  // The length is rounded, not the end time itself: 9992 - 4992 is 5000, which becomes 4992, so
  // the end is 4992 + 4992 = 9984.
  manager->setDataField("turnEndTime", "9992");
  EXPECT_EQ(manager->turnEndTime, 9984.0f);
  // An end equal to the start is a length of zero, which stands for the standard turn, so the end
  // comes out at 9984 again.
  manager->setDataField("turnEndTime", "4992");
  EXPECT_EQ(manager->turnEndTime, 9984.0f);
  EXPECT_EQ(manager->getTurnLength(), 4992.0f);
}

TEST_F(PlaybackClockTest, TheTurnQueriesTreatAZeroLengthAsTheStandardTurn) {
  setTurn(0.0f, 0.0f);
  manager->playbackTime = 4992.0f;
  EXPECT_EQ(manager->getPlaybackTurnIndex(), 1);
  EXPECT_EQ(manager->getTurnNumber(), 0);
  EXPECT_FLOAT_EQ(manager->getTurnFraction(), 0.0f);
  // The index rounds down, not towards zero: -32 / 4992 is just below zero and gives -1, so a time
  // before the beginning is not taken for turn 0.
  manager->playbackTime = -32.0f;
  EXPECT_EQ(manager->getPlaybackTurnIndex(), -1);
}

TEST_F(PlaybackClockTest, ASeekLandsOnTheLastTickAtOrBeforeItsTarget) {
  manager->goToTime(40.0f);
  EXPECT_EQ(manager->playbackTime, 32.0f);
  manager->goToTime(100.0f);
  EXPECT_EQ(manager->playbackTime, 96.0f);
  EXPECT_FALSE(manager->playing);
}

TEST_F(PlaybackClockTest, TimesThatAreNotNumbersOrNegativeSeekToTheBeginning) {
  for (const char* text : {"nan", "-100", "-0.5", "soon", "", "inf"}) {
    // Moving away from 0 before each case makes sure that the seek itself brings the time back; a
    // call that did nothing would leave 320.
    manager->goToTime(320.0f);
    ASSERT_EQ(manager->playbackTime, 320.0f);
    Con::executef("doGoToTime", text);
    EXPECT_EQ(manager->playbackTime, 0.0f) << text;
  }
  manager->goToTime(320.0f);
  // Passes the value straight to the seek, so the check there is tested without the script
  // function's text conversion in front of it.
  manager->goToTime(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(manager->playbackTime, 0.0f);
}

TEST_F(PlaybackClockTest, TimedScriptEventsFireInTheTickThatStartsAtOrBeforeThem) {
  recorder.listen("onTimedEventClockA");
  recorder.listen("onTimedEventClockB");
  auto* atStart = new Trigger("timedEvent*0*onTimedEventClockA");
  atStart->setRect({10.0f, 20.0f, 30.0f, 40.0f});
  manager->getEncounter()->getTriggers().push_back(atStart);
  manager->getEncounter()->getTriggers().push_back(new Trigger("timedEvent*32*onTimedEventClockB"));
  manager->rebuildScriptTriggerList();

  // This tick runs from 0 to 32. The event at 32 lies on its end and belongs to the next tick, so
  // only the first function is called.
  manager->step(1, false);
  ASSERT_EQ(ScriptCallRecorder::count("onTimedEventClockA"), 1u);
  EXPECT_EQ(ScriptCallRecorder::count("onTimedEventClockB"), 0u);
  const auto& args = ScriptCallRecorder::calls("onTimedEventClockA")[0];
  // The recorder leaves out the function name, so the four numbers of the trigger's rectangle
  // start at index 0 and one more argument follows them.
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(Con::toFloat(args[0].c_str()), 10.0f);
  EXPECT_EQ(Con::toFloat(args[3].c_str()), 40.0f);
  EXPECT_EQ(args[4], "0");

  manager->step(1, false);
  EXPECT_EQ(ScriptCallRecorder::count("onTimedEventClockA"), 1u);
  ASSERT_EQ(ScriptCallRecorder::count("onTimedEventClockB"), 1u);
}

TEST_F(PlaybackClockTest, PlaybackPausesByItselfAtEveryTurnBoundary) {
  setTurn(3200.0f, 6400.0f);
  manager->play();
  ASSERT_TRUE(manager->playing);
  // The turn length is 3200 ms, so a boundary comes every 3200 / 32 = 100 ticks. The first pause
  // is at the end of the earlier turn, well before turnEndTime.
  EXPECT_EQ(tickWhilePlaying(1000), 100);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  manager->play();
  EXPECT_EQ(tickWhilePlaying(1000), 100);
  EXPECT_EQ(manager->playbackTime, 6400.0f);
  EXPECT_FALSE(manager->playing);
  EXPECT_EQ(manager->getPlaybackTurnIndex(), 2);
  EXPECT_EQ(Con::executef("isJorixPlaying"), std::string("0"));

  // Without the boundary pause a single-player match plays on past the end.
  manager->goToTime(3200.0f);
  manager->setDisableTurnPause(true);
  manager->play();
  // All 150 ticks are used up, so playback never stopped: 3200 + 150 * 32 = 8000, beyond the turn
  // end at 6400.
  EXPECT_EQ(tickWhilePlaying(150), 150);
  EXPECT_EQ(manager->playbackTime, 8000.0f);
}

TEST_F(PlaybackClockTest, AMultiplayerTickPastTheTurnEndPauses) {
  manager->setSinglePlayer(false);
  setTurn(0.0f, 4992.0f);
  recorder.listen("rachedEndOfTurnInPlayback");
  manager->setDisableTurnPause(true);
  manager->goToTime(4928.0f);
  manager->play();
  // Input held over the turn is let go when the turn's end is reached.
  InputController_c* input = InputController_c::Create();
  input->GetButtonState().flags[3] = true;
  // Two ticks cover the 64 ms from 4928 to 4992. The other eight leave the time at the turn end
  // while the manager still counts as playing, and the script function is not called a second
  // time.
  EXPECT_EQ(tickWhilePlaying(10), 10);
  EXPECT_EQ(manager->playbackTime, 4992.0f);
  EXPECT_EQ(ScriptCallRecorder::count("rachedEndOfTurnInPlayback"), 1u);
  EXPECT_FALSE(input->GetButtonState().anyHeld());
  InputController_c::Destroy();
  // With the game over, the next tick at the turn end does stop playback.
  manager->setGameOver(true);
  manager->tick();
  EXPECT_FALSE(manager->playing);
}

// The target is one tick back but not before the current turn's start: 160 gives 128, while 1600
// would give 1568 and is raised to 3200, so a rewind from an earlier turn moves forward in time.
TEST_F(PlaybackClockTest, RewindMovesOneTickBackWithinTheCurrentTurn) {
  const struct {
    const char* name;
    float turnStart;
    float at;
    bool forwardOnly;
    float expected;
  } cases[] = {
      {"inside the turn", 0.0f, 160.0f, false, 128.0f},
      {"at the turn start", 3200.0f, 3200.0f, false, 3200.0f},
      {"an earlier turn shown", 3200.0f, 1600.0f, false, 3200.0f},
      {"forward-only mode", 0.0f, 160.0f, true, 160.0f},
  };
  for (const auto& c : cases) {
    setTurn(c.turnStart, c.turnStart + 3200.0f);
    // The mode is switched off for the seek that sets up the case and on again only for the
    // rewind, so each case starts at its own time whatever the case before it left.
    manager->setCheckEndCons(false);
    manager->goToTime(c.at);
    ASSERT_EQ(manager->playbackTime, c.at) << c.name;
    manager->setCheckEndCons(c.forwardOnly);
    Con::executef("doRewind");
    EXPECT_EQ(manager->playbackTime, c.expected) << c.name;
  }
}

TEST_F(PlaybackClockTest, TheRunThroughSimulatesOneWholeTurnPerCall) {
  // A script's turn of 5000 ms is 156 ticks long.
  manager->turnStartTime = 3.0f * 4992.0f;
  manager->setDataField("turnEndTime", std::to_string(3.0f * 4992.0f + 5000.0f).c_str());
  ASSERT_EQ(manager->getTurnLength(), 4992.0f);
  Sim::gameRandom().setSeed(99);
  std::vector<float> times;
  bool done = false;
  while (!done && times.size() < 10) {
    // The result turns true with the call that reaches the start of the current turn, here the
    // third: 3 * 4992 = 14976. The limit of ten only keeps a failing run from looping forever.
    done = Con::toBool(Con::executef(manager, "stsStep"));
    times.push_back(manager->playbackTime);
  }
  EXPECT_EQ(times, (std::vector<float>{4992.0f, 9984.0f, 14976.0f}));
  ASSERT_EQ(manager->getSnapshots().size(), 3u);
  EXPECT_EQ(manager->getSnapshots()[1].time, 9984.0f);
  EXPECT_EQ(manager->getSnapshots()[1].turnStart, 4992.0f);
  EXPECT_EQ(manager->getLastTurnWorld(), manager->getSnapshots()[2].world.get());
  // Once the start of the turn is reached, a further call reports done again and adds no snapshot.
  EXPECT_TRUE(Con::toBool(Con::executef(manager, "stsStep")));
  EXPECT_EQ(manager->getSnapshots().size(), 3u);
}

TEST_F(PlaybackClockTest, ARestoredSnapshotBringsItsSeedAndNextFreeId) {
  setTurn(2.0f * 3200.0f, 3.0f * 3200.0f);
  manager->setNextObjectId(40);
  ASSERT_FALSE(manager->runThroughTurn());
  const WorldSnapshot& first = manager->getSnapshots().front();
  EXPECT_EQ(first.nextFreeId, 40);
  // The seed is copied out because the next run-through adds a snapshot, and the reference is not
  // used after that.
  const std::int32_t seed = first.randomSeed;
  // Objects made (and gone again) after the copy took ids.
  for (int i = 0; i < 5; ++i) manager->takeNextObjectId();
  ASSERT_TRUE(manager->runThroughTurn());
  manager->goToTime(3200.0f);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  // The five ids taken since are given out again after the seek, so objects made on replay get the
  // same ids as the first time.
  EXPECT_EQ(manager->getNextObjectId(), 40);
  EXPECT_EQ(Sim::gameRandom().getSeed(), seed);
  // The beginning counts from the ids of the base world, as at the load.
  manager->goToTime(0.0f);
  EXPECT_EQ(manager->getNextObjectId(), 1);
}

TEST_F(PlaybackClockTest, EveryWorldTheMatchPlaysReadsItsClock) {
  setTurn(2.0f * 3200.0f, 3.0f * 3200.0f);
  ASSERT_FALSE(manager->runThroughTurn());
  ASSERT_TRUE(manager->runThroughTurn());
  // A seek back rebuilds the current world from a snapshot; a seek forward
  // steps it; the planner's exchange puts a world of its own in place.
  for (float time : {96.0f, 0.0f, 3200.0f}) {
    manager->goToTime(time);
    ASSERT_NE(world().clock(), nullptr) << time;
    // Compares addresses: the world points at the manager's own clock, so a later change of the
    // time is seen without being passed on.
    EXPECT_EQ(world().clock(), &manager->clock()) << time;
    EXPECT_EQ(world().clock()->playbackTime, time);
  }
  auto* own = new WorldState;
  WorldState* live = manager->exchangeCurrentWorld(own);
  EXPECT_EQ(own->clock(), &manager->clock());
  // The exchange hands back the world it replaces and leaves it to the caller. The live world must
  // be back in place before the other one is deleted, or the manager would be left with a deleted
  // world.
  EXPECT_EQ(manager->exchangeCurrentWorld(live), own);
  delete own;
  EXPECT_EQ(world().clock(), &manager->clock());
  // Script fields read and write the same clock.
  manager->setDataField("playbackTime", "640");
  EXPECT_EQ(world().clock()->playbackTime, 640.0f);
  EXPECT_STREQ(manager->getDataField("turnStartTime"), "6400");
  // A world no match plays has no clock.
  EXPECT_EQ(WorldState().clock(), nullptr);
}

// The delay is rounded up to whole ticks, with at least one: 33 ms takes 2 ticks, 64 also 2, and
// 65 takes 3. Zero and negative delays fire on the next tick. The countdown runs although play()
// is not called.
TEST_F(PlaybackClockTest, ScheduledCallsCountDownInTicks) {
  recorder.listen("clockScheduled");
  const struct {
    int delay;
    int firesOnTick;
  } cases[] = {{0, 1}, {32, 1}, {-5, 1}, {33, 2}, {40, 2}, {64, 2}, {65, 3}};
  for (const auto& c : cases) {
    ScriptCallRecorder::clear();
    EXPECT_EQ(Con::executef("pmSchedule", std::to_string(c.delay), "clockScheduled"),
              std::string("1"));
    int tick = 0;
    while (ScriptCallRecorder::count("clockScheduled") == 0 && tick < 10) {
      manager->tick();
      ++tick;
    }
    EXPECT_EQ(tick, c.firesOnTick) << c.delay;
    EXPECT_EQ(manager->getScheduledCallCount(), 0u);
  }
}

TEST_F(PlaybackClockTest, ALongIdleMouseIsReportedOnceUntilItMoves) {
  recorder.listen("mouseUnmovedForAges");
  recorder.listen("mouseMovedForFirstTimeInAwhile");
  PlanEditor& editor = *manager->getOwnPlanEditor();
  // 5625 ticks of 32 ms are 180 seconds. The report needs more than that many idle ticks, so it
  // comes with tick 5626.
  for (int i = 0; i < 5625; ++i) manager->tick();
  EXPECT_EQ(ScriptCallRecorder::count("mouseUnmovedForAges"), 0u);
  manager->tick();
  EXPECT_EQ(editor.idleTicks, 5626);
  EXPECT_EQ(ScriptCallRecorder::count("mouseUnmovedForAges"), 1u);
  for (int i = 0; i < 100; ++i) manager->tick();
  EXPECT_EQ(ScriptCallRecorder::count("mouseUnmovedForAges"), 1u);
  EXPECT_EQ(ScriptCallRecorder::count("mouseMovedForFirstTimeInAwhile"), 0u);
  editor.idleTicks = 0;  // the mouse moved
  // The return of the mouse is noticed by the next tick, which also clears idleReported so that a
  // later idle spell can be reported again.
  manager->tick();
  EXPECT_EQ(ScriptCallRecorder::count("mouseMovedForFirstTimeInAwhile"), 1u);
  EXPECT_FALSE(editor.idleReported);
}

TEST_F(PlaybackClockTest, ResumingPlaybackKeepsTheWaitGroupCounts) {
  manager->goToTime(64.0f);
  world().zoneUseCounts[1].push_back({7, 3});
  // Starts from the middle of a turn, where play() has to carry on with the current world and the
  // counts in it.
  manager->play();
  EXPECT_TRUE(manager->playing);
  ASSERT_EQ(world().zoneUseCounts[1].size(), 1u);
  EXPECT_EQ(world().zoneUseCounts[1][0].count, 3);
}

TEST_F(PlaybackClockTest, ClockFunctionsWithoutAWorldOrAMatchDoNothing) {
  manager->goToTime(320.0f);
  manager->setCurrentWorld(nullptr);
  for (const char* function : {"doPlay", "doGoToBeginning", "doRewind", "doNextTurn",
                               "doServerRunThrough", "organiseNextFreeId"}) {
    Con::executef(function);
    EXPECT_EQ(manager->playbackTime, 320.0f) << function;
    EXPECT_FALSE(manager->playing) << function;
  }
  Con::executef("doGoToTime", "64");
  EXPECT_EQ(manager->playbackTime, 320.0f);
  // Reports done without a world, so a caller that repeats the step until it is done does not loop
  // forever.
  EXPECT_TRUE(Con::toBool(Con::executef(manager, "stsStep")));

  manager->deleteObject();
  manager = nullptr;
  for (const char* function : {"doPlay", "doPause", "doGoToStartOfTurn", "forceGoToBeginning"})
    EXPECT_EQ(Con::executef(function), std::string("")) << function;
  EXPECT_EQ(Con::executef("pmSchedule", "40", "anything"), std::string(""));
  // The test deleted the fixture's manager, so a new registered one is put in its place for the
  // teardown.
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(PlaybackClockTest, NavigationDoesNothingWhilePlayingIsDisabled) {
  manager->setDataField("disablePlaying", "1");
  Con::executef("doGoToTime", "320");
  EXPECT_EQ(manager->playbackTime, 0.0f);
  Con::executef("doPlay");
  EXPECT_FALSE(manager->playing);
  // The server's run-through still runs: to one tick past the turn end.
  setTurn(0.0f, 320.0f);
  // Starts at 0 and runs 11 ticks: ten to the turn end at 320 and one more, to 352.
  Con::executef("doServerRunThrough");
  EXPECT_EQ(manager->playbackTime, 352.0f);
}

TEST_F(PlaybackClockTest, TurnNavigationGoesByWholeTurns) {
  setTurn(3.0f * 3200.0f, 4.0f * 3200.0f);
  manager->goToTime(4000.0f);
  ASSERT_EQ(manager->playbackTime, 4000.0f);
  manager->goToNextTurnBoundary();
  EXPECT_EQ(manager->playbackTime, 6400.0f);
  manager->goToTime(7000.0f);
  // Goes to the start of the turn being shown: the seek to 7000 landed on 6976, whose turn starts
  // at 6400. From a boundary, goToPreviousTurn goes back a whole turn.
  manager->goToCurrentTurnStartOfPlayback();
  EXPECT_EQ(manager->playbackTime, 6400.0f);
  manager->goToPreviousTurn(false);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  manager->goToPreviousTurn(false);
  EXPECT_EQ(manager->playbackTime, 0.0f);
  manager->goToNextTurn(false);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  manager->goToTime(9600.0f);
  manager->goToNextTurn(false);  // already in the current turn
  EXPECT_EQ(manager->playbackTime, 9600.0f);
  manager->goToTime(9000.0f);
  // Goes to the start of the match's current turn, 9600, even though the time shown lies in the
  // turn before it.
  manager->goToTurnStart();
  EXPECT_EQ(manager->playbackTime, 9600.0f);
}

TEST_F(PlaybackClockTest, TheKillLogOfATimeComesFromTheSnapshotOfItsTurn) {
  setTurn(2.0f * 3200.0f, 3.0f * 3200.0f);
  while (!manager->runThroughTurn()) {
  }
  float start = -1.0f;
  float end = -1.0f;
  // Starts at -2 because -1 is a real answer, meaning the log of the current world.
  int index = -2;
  // 4000 lies in the turn from 3200 to 6400. The snapshot taken at that turn's end, the second
  // one, holds its kills.
  EXPECT_EQ(manager->findKillLogForTime(4000.0f, &start, &end, &index),
            &manager->getSnapshots()[1].world->getKillLog());
  EXPECT_EQ(index, 1);
  EXPECT_EQ(start, 3200.0f);
  EXPECT_EQ(end, 6400.0f);
  // 7000 is later than the last snapshot, so the current world's log is returned, with start and
  // end both at 6400, where the run-through stopped.
  EXPECT_EQ(manager->findKillLogForTime(7000.0f, &start, &end, &index), &world().getKillLog());
  EXPECT_EQ(index, -1);
  EXPECT_EQ(start, 6400.0f);
  EXPECT_EQ(end, 6400.0f);
}

TEST_F(PlaybackClockTest, ASeekArmsEachTripwireZoneAsItsWireIsInTheWorldShown) {
  auto* zone = new Trigger("tripWire1");
  manager->getEncounter()->getTriggers().push_back(zone);
  world().getObjects().push_back(new TripWire(zone));
  zone->shown = false;  // as a later detonation left it
  // A seek to the time already shown still sets the zones. The zone is held by the encounter and
  // the wire by the world, so the zone's flag has to be brought in line with the wire.
  manager->goToTime(manager->playbackTime);
  EXPECT_TRUE(zone->shown);
}

TEST_F(PlaybackClockTest, EveryTickReportsItsHashToTheObserver) {
  std::vector<float> times;
  manager->setTickHashObserver([&](float time, std::uint64_t) { times.push_back(time); });
  manager->step(3, false);
  // The time reported is the one at the end of each tick, so the first is 32 and not 0.
  EXPECT_EQ(times, (std::vector<float>{32.0f, 64.0f, 96.0f}));
  // An empty function removes the observer. The old one refers to the local vector and must not be
  // called after the test body ends.
  manager->setTickHashObserver({});
  manager->step(1, false);
  EXPECT_EQ(times.size(), 3u);
}

}  // namespace
