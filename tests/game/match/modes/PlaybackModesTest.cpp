// The playback mode's turn steps at both ends and a click selecting a unit;
// the review's view cycle; leaving the kill camera, and what a tutorial
// hears of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileSystem.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/KillCameraMode.h"
#include "game/match/modes/PlaybackMode.h"
#include "game/match/modes/ReviewMode.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// Drives a mode object of its own directly, not one fetched from the controller, so the mode
// number that installation would otherwise give has to be set by hand. The selection starts empty,
// so a unit selected later can only come from the test's click.
class PlaybackModesTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    playback.setModeNumber(ActionModeBase::kPlaybackMode);
    editor->clearSelection();
  }
  PlaybackMode playback;
};

// At time 0 the playback is at the first turn and the current one at once, so both steps are
// refused in the same set-up.
TEST_F(PlaybackModesTest, TurnStepsPastEitherEndPlayLockedAndChangeNothing) {
  manager->playbackTime = 0.0f;
  const int before = soundCount();
  playback.previousTurn();
  EXPECT_EQ(lastSound(), sound("Locked"));
  EXPECT_FLOAT_EQ(manager->playbackTime, 0.0f);
  playback.nextTurn();  // the playback is on the current turn
  EXPECT_EQ(lastSound(), sound("Locked"));
  EXPECT_FLOAT_EQ(manager->playbackTime, 0.0f);
  // Counting the sounds shows that each refused step played exactly one, which lastSound alone
  // could not tell, as both have the same name.
  EXPECT_EQ(soundCount(), before + 2);
}

TEST_F(PlaybackModesTest, AClickWithoutADragSelectsTheHoveredUnitAndHoldsThePlayToggle) {
  // The hover comes first because the release selects the unit found under the pointer, here unit
  // 2 at (500, 200).
  playback.hoverAt({500.0f, 200.0f});
  playback.pressAt({500.0f, 200.0f}, true, false, false);
  playback.releaseAt({500.0f, 200.0f}, true);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(2));
  EXPECT_TRUE(playback.wasSelectedHere());
  // The controller's request count for player 0 shows whether a toggle got through: it must stay
  // the same after the click that selected a unit and rise by one after a new press on open
  // ground.
  const int toggles = input().GetPlaybackRequests(0);
  playback.togglePlay();  // the release's selection holds the toggle back once
  EXPECT_EQ(input().GetPlaybackRequests(0), toggles);
  playback.pressAt({300.0f, 350.0f}, true, false, false);
  playback.togglePlay();
  EXPECT_EQ(input().GetPlaybackRequests(0), toggles + 1);
}

class ReviewAndKillCameraTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
  }
  template <typename Mode>
  Mode& enter(int number) {
    input().SetMode(number, 0.0f);
    auto* mode = dynamic_cast<Mode*>(input().GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return *mode;
  }
  // Returns the starting view followed by the view after each step, so three steps give four
  // entries and the wrap back to 0 can be seen.
  std::vector<int> cycle(ReviewMode& review, int steps) {
    std::vector<int> views{manager->getReviewCounter()};
    for (int i = 0; i < steps; ++i) {
      review.cycleView();
      views.push_back(manager->getReviewCounter());
    }
    return views;
  }
};

TEST_F(ReviewAndKillCameraTest, TheReviewCyclesTwoViewsOfflineAndThreeInTheReplayTheatre) {
  ReviewMode& review = enter<ReviewMode>(ActionModeBase::kReviewMode);
  EXPECT_TRUE(manager->isGameOver());
  EXPECT_TRUE(manager->playingReplay);
  EXPECT_EQ(cycle(review, 3), (std::vector<int>{0, 1, 0, 1}));
  // The first cycle ended on view 1, so the counter is put back to 0 for the second to start from
  // the same view.
  manager->setReviewCounter(0);
  manager->playingReplayTheatre = true;
  EXPECT_EQ(cycle(review, 3), (std::vector<int>{0, 1, 2, 0}));
  input().SetMode(ActionModeBase::kFreeViewMode, 0.0f);
  EXPECT_FALSE(manager->playingReplay);
  EXPECT_EQ(manager->getReviewCounter(), 0);
}

TEST_F(ReviewAndKillCameraTest, LeavingTheKillCameraReturnsASecondLaterAndOnlyOnce) {
  qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::Create();
  // The statistic is registered at 0 before the kill camera is entered, so the count read at the
  // end belongs to this one visit.
  statistics->AddStatistic(statid::kKillCamerasWatched, "KillCamerasWatched", 0.0);
  // The Path mode is entered first so that the kill camera has a mode to go back to; it is the
  // pending mode expected below.
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  KillCameraMode& killCamera = enter<KillCameraMode>(ActionModeBase::kKillCameraMode);
  EXPECT_TRUE(manager->getDisableTurnPause());
  EXPECT_EQ(lastSound(), sound("KillCam"));
  // A release only schedules the way out: the kill camera stays current while the return to the
  // Path mode waits out kLeaveDelayMs.
  killCamera.releaseAt({100.0f, 100.0f}, true);
  EXPECT_TRUE(killCamera.isLeaving());
  EXPECT_EQ(input().GetMode(), ActionModeBase::kKillCameraMode);
  EXPECT_EQ(input().GetPendingMode(), ActionModeBase::kPathMode);
  EXPECT_FLOAT_EQ(input().GetPendingDelay(), KillCameraMode::kLeaveDelayMs);
  // Puts a different switch in the place of the pending one. If the second leave() scheduled the
  // return again, the pending mode would be back at the Path mode.
  input().SetMode(ActionModeBase::kFreeViewMode, 200.0f);
  killCamera.leave();  // a second Delete does nothing
  EXPECT_EQ(input().GetPendingMode(), ActionModeBase::kFreeViewMode);
  // Starting to leave does not count yet; the statistic goes up when the mode is really left, as
  // the switch below shows.
  EXPECT_EQ(statistics->GetStatistic(statid::kKillCamerasWatched), 0.0);
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  EXPECT_FALSE(manager->getDisableTurnPause());
  EXPECT_EQ(statistics->GetStatistic(statid::kKillCamerasWatched), 1.0) << "counted once it is left";
  // The test created the manager and deletes it here, so that the next test does not find it.
  delete static_cast<qvl::EngineSystem_c*>(statistics);
}

// A tutorial whose steps wait for the kill camera to be entered and then
// left: the mode's own events end both, and a click does not leave in a
// tutorial.
TEST_F(ReviewAndKillCameraTest, TheKillCameraTellsTheTutorialItWasEnteredAndLeft) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  qvl::RamFileSystem_c files;
  // The tutorial lives in memory, and the mount must be in place before the path can be opened for
  // writing. The file system is a local object, so it has to be unmounted before the test returns.
  mounts->Mount("Tutorials/", &files, false);
  const std::string text =
      "<tutorial version=\"1\"><step type=\"enterKillCam_B2s8QK\"/>"
      "<step type=\"leaveKillCam_7za7QR\"/></tutorial>";
  qvl::Stream_c* out = mounts->OpenWrite("Tutorials/k.xml", false, 0);
  ASSERT_NE(out, nullptr);
  out->Write(text.data(), static_cast<std::int32_t>(text.size()));
  // Deleting the stream ends the writing before the tutorial is loaded from the same path.
  delete out;
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  tutorial->LoadTutorial(1, "Tutorials/k.xml");
  ASSERT_EQ(tutorial->GetStepCount(), 2);
  // The flag is static and outlives the tutorial object, so it is cleared both before the test and
  // after it.
  TutorialManager_c::SetKillCamEntered(false);

  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  KillCameraMode& killCamera = enter<KillCameraMode>(ActionModeBase::kKillCameraMode);
  EXPECT_TRUE(TutorialManager_c::IsKillCamEntered());
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 1) << "entering ends the first step";
  killCamera.releaseAt({100.0f, 100.0f}, true);
  EXPECT_FALSE(killCamera.isLeaving()) << "a click does not leave in a tutorial";
  // The switch ends the second and last step, so the index reaches 2, the step count.
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  EXPECT_EQ(tutorial->GetCurrentStepIndex(), 2) << "leaving ends the second";

  // Clicks behave differently while a tutorial exists, so it is destroyed before other tests run.
  TutorialManager_c::Destroy();
  TutorialManager_c::SetKillCamEntered(false);
  mounts->Unmount("Tutorials/");
}

}  // namespace
