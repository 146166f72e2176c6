/*
 * Drives the tutorial manager through small XML tutorials written to a file system in memory. A
 * test builds steps with step(), loads them with load(), sends events with post() and moves time
 * by changing the fake host's clock and calling Update(). The results are read from the manager's
 * current step, from what the host recorded, from the completion statistics and from recorded
 * script calls. The host's fields must be set before the call that is to see them, since the
 * manager asks for them as it handles an event or an update.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/files/FileSystem.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/campaign/TutorialStepTypes.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/ConsoleVariables.h"
#include "tests/game/campaign/tutorial/FakeTutorialHost.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// The number after each name is the step type it loads as, and the type a test posts to complete
// such a step.
constexpr const char* kCamera = "cameraMove_1vRU4T";    // 1
constexpr const char* kZoomIn = "zoomIn_Pv5uN";         // 2
constexpr const char* kUnit = "selectUnit_4Ad3_1";      // 33
constexpr const char* kWaypoint = "selectWaypoint_9gHu31";  // 34

// The body goes inside the element unescaped, so callers pass child elements as ready XML.
std::string step(const char* type, const std::string& body = "") {
  return std::string("<step type=\"") + type + "\">" + body + "</step>";
}

class TutorialManagerTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameCampaignEntries();
    MatchTest::SetUp();
    m_mounts = qvl::MountManager_c::Create();
    m_mounts->Mount("Tutorials/", &m_files, false);
    m_statistics = qvl::StatisticsManager_c::Create();
    // The statistics start at 0, so a finished tutorial shows as a change to 1 in its own entry
    // while the others stay at 0.
    for (std::int32_t n = 1; n <= 6; ++n)
      m_statistics->AddStatistic(tutorialCompletionStatistic(n), "done", 0.0);
    tutorial = TutorialManager_c::Create();
    tutorial->SetHost(&host);
  }
  // The manager goes first, while the host, the statistics and the mount it was set up with are
  // all still there.
  void TearDown() override {
    TutorialManager_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(m_statistics);
    m_mounts->Unmount("Tutorials/");
    MatchTest::TearDown();
  }
  // Writes the file and loads it as tutorial number.
  void load(std::int32_t number, const std::string& steps,
            const char* root = "<tutorial version=\"1\" turnLimit=\"6\">") {
    // The closing tag is added whatever the root is, so a caller that replaces the root with
    // broken text gets a broken document.
    const std::string text = std::string(root) + steps + "</tutorial>";
    qvl::Stream_c* out = m_mounts->OpenWrite("Tutorials/t.xml", false, 0);
    ASSERT_NE(out, nullptr);
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
    // Deleting the stream ends the writing before the manager opens the same path for reading.
    delete out;
    tutorial->LoadTutorial(number, "Tutorials/t.xml");
  }
  // The defaults suit events that carry neither a point nor a value; a test gives only the
  // arguments its step looks at.
  void post(std::int32_t type, float x = -1.0f, float y = -1.0f, std::int32_t value = -1) {
    tutorial->PostEvent({type, x, y, value});
  }

  FakeTutorialHost host;
  TutorialManager_c* tutorial = nullptr;
  qvl::StatisticsManager_c* m_statistics = nullptr;

 private:
  qvl::MountManager_c* m_mounts = nullptr;
  qvl::RamFileSystem_c m_files;
};

// The delay starts with the event at 1000. At 3000 exactly 2,000 ms have passed, which is not yet
// enough, and at 3001 the step ends.
TEST_F(TutorialManagerTest, AStepWithoutDelayEndsAtItsEventAndOneWithADelayOnTheFirstUpdateAfterIt) {
  load(1, step(kCamera) + step(kZoomIn, "<delay time=\"2000\"/>") + step(kUnit));
  ASSERT_EQ(tutorial->GetStepCount(), 3);
  EXPECT_EQ(tutorial->GetCurrentStepType(), 1);
  post(1);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1) << "the next step is entered in the same dispatch";

  post(2);
  EXPECT_TRUE(tutorial->IsCurrentStepDone()) << "the delay runs";
  host.now += 1000;
  // Had this event restarted the delay at 2000, only 1,001 ms would have passed at the last update
  // and the step would still be current.
  post(2);  // ignored while the delay runs
  tutorial->Update();
  host.now += 1000;
  tutorial->Update();
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1) << "2,000 ms are not more than the delay";
  host.now += 1;
  tutorial->Update();
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 2);
}

TEST_F(TutorialManagerTest, ADelayRunsAcrossTheWrapOfTheTickCount) {
  load(1, step(kCamera, "<delay time=\"2000\"/>") + step(kUnit));
  // The elapsed time has to be an unsigned difference. From 1,000 before the wrap to 999 is 1,999
  // ms, so the step stays; to 1001 it is 2,001 ms, so it ends. A plain comparison of the two clock
  // values would see time running backwards.
  host.now = 0xFFFFFC18u;  // 1,000 ms before the wrap
  post(1);
  host.now = 999;
  tutorial->Update();
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0);
  host.now = 1001;
  tutorial->Update();
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
}

TEST_F(TutorialManagerTest, OnlyTheCurrentStepsTypeIsTakenAndNothingWhileAMessageOrThePauseMenuIsUp) {
  load(1, step(kCamera) + step(kZoomIn));
  post(2);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0) << "another step's type";

  // The first round has a message up and no pause menu, the second the reverse, so each is shown
  // to block events and hints by itself.
  for (bool message : {true, false}) {
    host.message = message;
    host.paused = !message;
    post(1);
    tutorial->Update();
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0);
    EXPECT_TRUE(host.hints.empty()) << "nothing shown while a message or the pause menu is up";
  }
  // The last round left message false, so only the pause has to be cleared. The first update then
  // shows the hint, and the second must not add another.
  host.paused = false;
  tutorial->Update();
  tutorial->Update();
  EXPECT_EQ(host.hints, std::vector<std::uint32_t>{tutorialHintTextId(1)}) << "shown once";
  host.mode = 20;
  post(1);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0) << "nothing while the match is cleared";
  host.mode = 0;
  post(1);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
}

TEST_F(TutorialManagerTest, AStepsValueMustMatchUnlessItIsZero) {
  // Event value 16 fails against 17, then 17 passes. The next step has the value 0 and takes 5,
  // which leaves the third step, at index 2, current.
  load(1, step(kUnit, "<var int=\"17\"/>") + step(kUnit, "<var int=\"0\"/>") + step(kUnit));
  post(33, -1.0f, -1.0f, 16);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0);
  EXPECT_FALSE(tutorial->TestCurrentStep({33, -1.0f, -1.0f, 16}));
  EXPECT_TRUE(tutorial->TestCurrentStep({33, -1.0f, -1.0f, 17}));
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0) << "a test completes nothing";
  post(33, -1.0f, -1.0f, 17);
  post(33, -1.0f, -1.0f, 5);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 2);
}

// The fake's zone runs from 100 to 200 on both axes. A point at x 100 or y 200 lies on an edge and
// is refused, as is x 99 outside it.
TEST_F(TutorialManagerTest, AZoneStepTakesPointsStrictlyInsideItsZone) {
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {150.0f, 150.0f, true}, {100.0f, 150.0f, false}, {150.0f, 200.0f, false},
      {99.0f, 150.0f, false},
  };
  for (const Case& c : cases) {
    // The waypoint is in place before the zone step is entered, because the step looks at the
    // current selection on entry. With 150, 150 it completes at once, so one event moves the
    // tutorial from step 0 to step 2.
    host.hasWaypoint = true;
    host.waypointX = c.x;
    host.waypointY = c.y;
    load(1, step(kCamera) + step(kWaypoint, "<trigger name=\"tutZone\"/>") + step(kUnit));
    post(1);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), c.inside ? 2 : 1)
        << "a selected waypoint at " << c.x << ", " << c.y << " on entry";
    EXPECT_EQ(host.zoneShown, !c.inside);
    if (c.inside) continue;
    // Posting the same refused point shows that an event is held to the same edges as the check on
    // entry. The next point, 101, 199, is one unit inside two edges and is taken.
    post(34, c.x, c.y);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1);
    post(34, 101.0f, 199.0f);
    EXPECT_EQ(tutorial->GetCurrentStepIndex(), 2);
    EXPECT_FALSE(host.zoneShown) << "the zone is hidden when the step ends";
  }
}

TEST_F(TutorialManagerTest, AZoneThatTheEncounterLacksNeverTakesAnEvent) {
  // The host knows only tutZone and reports failure for this name. The point 150, 150 would lie
  // inside the host's own zone, yet the step must not take it.
  load(1, step(kWaypoint, "<trigger name=\"elsewhere\"/>"));
  post(34, 0.0f, 0.0f);
  post(34, 150.0f, 150.0f);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 0);
}

TEST_F(TutorialManagerTest, AStepBlocksTheContextsItDoesNotAllow) {
  EXPECT_FALSE(tutorial->IsContextBlocked(2)) << "no tutorial";
  // Here aim becomes context 2 and stance option 9. The unknown name is kept as context 22, so two
  // contexts and one option are stored. The empty allow adds to neither list.
  load(1, step(kCamera) + step(kCamera, "<allow context=\"aim\"/><allow option=\"stance\"/>"
                                       "<allow/><allow context=\"nonsense\"/>"));
  EXPECT_TRUE(tutorial->IsContextBlocked(2)) << "a step without allow elements";
  EXPECT_TRUE(tutorial->IsOptionBlocked(9));
  post(1);
  EXPECT_FALSE(tutorial->IsContextBlocked(2)) << "a step that allows aim";
  EXPECT_FALSE(tutorial->IsOptionBlocked(9));
  EXPECT_FALSE(tutorial->IsContextBlocked(22)) << "an unknown context name is 22";
  // Allowing some contexts leaves the rest blocked, such as 1, which the step does not name.
  EXPECT_TRUE(tutorial->IsContextBlocked(1));
  const TutorialStep_c* allowing = tutorial->GetStep(1);
  EXPECT_EQ(allowing->allowedContexts.size(), 2u);
  EXPECT_EQ(allowing->allowedOptions.size(), 1u) << "an allow without attributes adds nothing";
}

TEST_F(TutorialManagerTest, FinishingTheLastStepSetsTheStatisticAndTheTutorialStaysUntilItsExit) {
  ScriptCallRecorder recorder;
  recorder.listen("ExitQVLTutorial");
  // Clears the recorded calls, so the count at the end covers only this test's own tutorial.
  ScriptCallRecorder::clear();
  load(3, step(kCamera));
  post(1);
  // The id for tutorial 3 is written out here rather than computed, so a change in how ids are
  // derived would fail this check.
  EXPECT_EQ(m_statistics->GetStatistic(0x388F4ADE), 1.0);
  EXPECT_EQ(m_statistics->GetStatistic(tutorialCompletionStatistic(1)), 0.0);
  EXPECT_TRUE(tutorial->IsInTutorial());
  EXPECT_EQ(tutorial->GetCurrentStepType(), kTutorialNoStep);
  EXPECT_FALSE(tutorial->IsContextBlocked(2)) << "no current step";
  // Finishing the last step leaves no current step but does not end the tutorial. Only this call
  // drops the steps and runs the exit script function.
  tutorial->ExitTutorial();
  EXPECT_FALSE(tutorial->IsInTutorial());
  EXPECT_EQ(tutorial->GetStepCount(), 0);
  EXPECT_EQ(ScriptCallRecorder::count("ExitQVLTutorial"), 1u);
}

TEST_F(TutorialManagerTest, TheRootSetsTurnLimitAndVisibilityAndAnUnreadableFileRunsWithoutSteps) {
  // A missing turnLimit gives 11 and a missing visMode gives 0, the same as light, while dark
  // gives 2. The limit must reach both the host and the script variable.
  struct Case {
    const char* root;
    std::int32_t turnLimit;
    std::int32_t visibility;
  } cases[] = {
      {"<tutorial visMode=\"dark\">", 11, 2},
      {"<tutorial turnLimit=\"4\" visMode=\"light\">", 4, 0},
      {"<tutorial>", 11, 0},
  };
  for (const Case& c : cases) {
    load(1, step("no such type"), c.root);
    EXPECT_EQ(host.turnLimit, c.turnLimit) << c.root;
    EXPECT_EQ(Con::getIntVariable("turnLimit"), c.turnLimit) << c.root;
    EXPECT_EQ(host.visibilityMode, c.visibility) << c.root;
    EXPECT_EQ(tutorial->GetCurrentStepType(), kTutorialNoStep) << "a name outside the table";
  }
  tutorial->LoadTutorial(2, "Tutorials/missing.xml");
  EXPECT_TRUE(tutorial->IsInTutorial());
  EXPECT_EQ(tutorial->GetStepCount(), 0);
  // An update without a current step has to be harmless, since a tutorial stays active even when
  // its file is missing.
  tutorial->Update();
  EXPECT_FALSE(tutorial->IsContextBlocked(2));
  load(2, "", "no element at all <");
  EXPECT_EQ(tutorial->GetStepCount(), 0);
}

TEST_F(TutorialManagerTest, EveryStepTypeNameHashesToItsType) {
  // Turns each type into its hash and back, which fails if two types share a hash. Type 41 is left
  // out, so nothing is shown about it. A hash of 0 belongs to no type.
  for (std::int32_t type = 0; type < kTutorialNoStep; ++type) {
    if (type == 41) continue;
    EXPECT_EQ(tutorialStepTypeOfHash(tutorialStepTypeHash(type)), type);
  }
  EXPECT_EQ(tutorialStepTypeOfHash(0), kTutorialNoStep);
}

TEST_F(TutorialManagerTest, OrdersArePermittedOnlyForTheUnitsTheStepAccepts) {
  PlayerData* data = new PlayerData;
  data->name = StringTable::insert("Rifleman");
  ASSERT_TRUE(data->registerObject());
  Player* unit = new Player(data, "");
  // The id is set before the XML is built, because the first step's value is read from the unit.
  unit->setId(3);
  world().addUnit(unit);
  EXPECT_TRUE(tutorial->IsOrderPermitted(unit)) << "no tutorial";
  load(1, step(kUnit, std::string("<var int=\"") + std::to_string(unit->getId()) + "\"/>") +
              step("addWaypoint_2G4Dgn"));
  // Permitted through the step's own value of 3, although the host has no unit 3 selected.
  EXPECT_TRUE(tutorial->IsOrderPermitted(unit));
  post(33, -1.0f, -1.0f, unit->getId());
  EXPECT_FALSE(tutorial->IsOrderPermitted(unit)) << "a waypoint step for another unit";
  // The waypoint step has no value of its own, so the unit selected in the host decides. It was 0
  // and refused unit 3; now that they match, the order is permitted.
  host.selectedUnit = unit->getId();
  EXPECT_TRUE(tutorial->IsOrderPermitted(unit));
  data->deleteObject();
}

}  // namespace

namespace {

TEST_F(TutorialManagerTest, AStepShowsItsMessagesOnEntryAndItsFlagsHoldWhileItIsCurrent) {
  ScriptCallRecorder recorder;
  recorder.listen("showTutorialIMs");
  ScriptCallRecorder::clear();
  // The first step's flags must vanish when the second is entered, and the second's must not hold
  // before then. An m element without attributes still counts as a message.
  load(1, step(kCamera, "<messages><m who=\"Sarge\"/><m/></messages><disableZoomIn/>"
                        "<displayAllCommands/>") +
              step(kCamera, "<disableZoomOut/>"));
  ASSERT_EQ(ScriptCallRecorder::count("showTutorialIMs"), 1u);
  // The id is copied now because the step is gone after the exit, when it is used to check that
  // the sequence was deleted too.
  const std::int32_t id = tutorial->GetStep(0)->messagesId;
  EXPECT_EQ(ScriptCallRecorder::calls("showTutorialIMs")[0],
            std::vector<std::string>{std::to_string(id)});
  auto* sequence = dynamic_cast<IMSequence*>(Sim::findObject(id));
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->messages.size(), 2u);
  // The who in the XML does not decide the sender: Sarge is given, and the message still carries
  // the fixed name.
  EXPECT_EQ(sequence->messages[0]->who, "Zuzovodi");
  EXPECT_FALSE(tutorial->IsZoomInAllowed());
  EXPECT_TRUE(tutorial->IsZoomOutAllowed());
  EXPECT_TRUE(tutorial->IsAllCommandsFromStep());
  post(1);
  EXPECT_TRUE(tutorial->IsZoomInAllowed());
  EXPECT_FALSE(tutorial->IsZoomOutAllowed());
  EXPECT_FALSE(tutorial->IsAllCommandsFromStep());
  EXPECT_EQ(ScriptCallRecorder::count("showTutorialIMs"), 1u) << "the second step has none";
  tutorial->ExitTutorial();
  EXPECT_EQ(Sim::findObject(id), nullptr) << "the sequence goes with its step";
}

}  // namespace
