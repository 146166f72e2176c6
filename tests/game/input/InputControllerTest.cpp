/*
 * Tests how the input controller switches between its numbered modes and what it does when buttons
 * are released. A fake host supplies the clock and the preview and tutorial answers, and writes
 * down what it is asked to do; recording modes write down their own calls. SetMode acts at once
 * or, with a delay, leaves a pending mode that later Update calls carry out. Both logs belong to
 * the fixture and are compared in order, so the sequence of calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/input/InputController.h"

namespace {

// A host with a clock the test moves, whose match, tutorial and HUD answers
// the test sets, and which writes down what the controller asks of it.
struct TestHost : InputControllerHost {
  std::uint32_t nowMs() const override { return now; }
  bool isInMapPreview() const override { return mapPreview; }
  void requestRefresh() override { calls.push_back("refresh"); }
  bool isInTutorial() const override { return tutorial; }
  // Blocks any context that is not listed, so the list starts out blocking everything. That has no
  // effect on the controller until `tutorial` is set.
  bool isContextBlocked(int context) const override {
    for (int allowed : allowedContexts)
      if (allowed == context) return false;
    return true;
  }
  void showCommandWheel() override { calls.push_back("wheel"); }
  void enableTimeBar() override { calls.push_back("time bar"); }
  void setCameraControl(bool enabled) override {
    calls.push_back(enabled ? "camera on" : "camera off");
  }

  std::uint32_t now = 1000;
  bool mapPreview = false;
  bool tutorial = false;
  std::vector<int> allowedContexts;
  std::vector<std::string> calls;
};

// A mode that writes down the slots the controller calls.
struct RecordingMode : ActionMode {
  // The modes share the fixture's log by reference, so the calls of different modes stand in the
  // order they were made.
  explicit RecordingMode(std::vector<std::string>& log) : log(log) {}
  // The number noted is the other mode: enter gets the one left and exit the one coming. A switch
  // from 22 to 0 reads "exit 0", "enter 22".
  void enter(int previous) override { note("enter", previous); }
  void exit(int next) override { note("exit", next); }
  void refreshHints() override { note("hints", getModeNumber()); }
  void hideInterface() override { note("hide", getModeNumber()); }
  void note(const char* what, int value) {
    log.push_back(std::string(what) + " " + std::to_string(value));
  }
  std::vector<std::string>& log;
};

class InputControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = InputController_c::Create();
    controller->SetHost(&host);
    // Only these modes write to the log; a switch between others leaves no trace there.
    for (int index : {0, 1, 7, 9, 10, 11, 12, 22})
      controller->InstallMode(index, std::make_unique<RecordingMode>(log));
    controller->Init();
    // Drops what Init itself caused, so the tests see just their own calls.
    log.clear();
  }
  void TearDown() override { InputController_c::Destroy(); }
  // One frame, ms after the last.
  void frame(std::uint32_t ms) {
    // Moves the clock before the update, so the controller sees the new time in that same frame.
    host.now += ms;
    controller->Update();
  }
  void hold(int flag) { controller->GetButtonState().flags[flag] = true; }

  TestHost host;
  std::vector<std::string> log;
  InputController_c* controller = nullptr;
};

TEST_F(InputControllerTest, StartsIdleAndIgnoresTheCurrentModeExceptTurnReplay) {
  EXPECT_EQ(controller->GetMode(), 22);
  controller->SetMode(0, 0.0f);
  controller->SetMode(0, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"exit 0", "enter 22"}));
  log.clear();
  // The first call comes from mode 0. The second leaves mode 10 and enters it again, which is why
  // the previous mode is 10 as well.
  controller->SetMode(10, 0.0f);
  controller->SetMode(10, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"exit 10", "enter 0", "exit 10", "enter 10"}));
  EXPECT_EQ(controller->GetPreviousMode(), 10);
  // Neither number leads to a mode: 23 is the value for no pending mode, and slot 5 is empty.
  controller->SetMode(23, 0.0f);
  controller->SetMode(5, 0.0f);
  EXPECT_EQ(controller->GetMode(), 10);
}

TEST_F(InputControllerTest, TheMapPreviewForcesTheIdleMode) {
  controller->SetMode(0, 0.0f);
  host.mapPreview = true;
  controller->SetMode(12, 0.0f);
  EXPECT_EQ(controller->GetMode(), 22);
  log.clear();
  // The request is turned into mode 22, which is already current, so nothing is left or entered.
  controller->SetMode(1, 0.0f);
  EXPECT_TRUE(log.empty());
}

TEST_F(InputControllerTest, TheRedirectTurnsOnePathRequestIntoTheWaitMode) {
  // The flag is used up by the first request for mode 0, which becomes mode 7; the second one goes
  // through unchanged.
  controller->SetNoCameraModeRedirect(true);
  controller->SetMode(0, 0.0f);
  EXPECT_EQ(controller->GetMode(), 7);
  EXPECT_FALSE(controller->GetNoCameraModeRedirect());
  controller->SetMode(0, 0.0f);
  EXPECT_EQ(controller->GetMode(), 0);
}

TEST_F(InputControllerTest, ADelayedSwitchReleasesAtOnceAndSwitchesOnceTheDelayHasRun) {
  controller->SetMode(0, 0.0f);
  hold(3);
  // The held flags are cleared right away although the mode stays 0 until the delay is over.
  controller->SetMode(1, 1000.0f);
  EXPECT_FALSE(controller->GetButtonState().anyHeld());
  EXPECT_EQ(controller->GetMode(), 0);
  // An update without time passing, so the steps after it add up from here: 600 + 399 = 999 still
  // waits, and 1 more completes the 1000 ms.
  frame(0);
  frame(600);
  EXPECT_EQ(controller->GetMode(), 0);
  frame(399);
  EXPECT_EQ(controller->GetMode(), 0);
  frame(1);
  EXPECT_EQ(controller->GetMode(), 1);
  // Mode 23 and a delay of -1 mean that nothing is pending.
  EXPECT_EQ(controller->GetPendingMode(), 23);
  EXPECT_EQ(controller->GetPendingDelay(), -1.0f);
}

TEST_F(InputControllerTest, ATutorialThatStartsMeanwhileHoldsTheDelayedSwitchBack) {
  controller->SetMode(0, 0.0f);
  controller->SetMode(1, 1000.0f);
  frame(0);
  // The tutorial starts after the switch was accepted, so it is caught by a check made when the
  // delay runs out.
  host.tutorial = true;
  frame(1000);
  EXPECT_EQ(controller->GetMode(), 0);
  EXPECT_EQ(controller->GetPendingMode(), 1);
  // Tried again every update until the step allows it.
  host.allowedContexts = {1};
  frame(16);
  EXPECT_EQ(controller->GetMode(), 1);
}

TEST_F(InputControllerTest, ATutorialBlocksPlanningModesButNotTheReviewOrTurnFlow) {
  host.tutorial = true;
  host.allowedContexts = {7};
  // The cases build on each other: 0 and 1 are blocked and stay at 22, 7 is allowed, and 12 is
  // blocked and stays at 7. Modes 9 and 14 pass although the list does not name them.
  const struct {
    int mode;
    int after;
  } cases[] = {{0, 22}, {1, 22}, {7, 7}, {12, 7}, {9, 9}, {14, 14}};
  for (const auto& c : cases) {
    controller->SetMode(c.mode, 0.0f);
    EXPECT_EQ(controller->GetMode(), c.after) << c.mode;
  }
}

TEST_F(InputControllerTest, ReleaseButtonsWithoutAHeldFlagTouchesNothing) {
  controller->SetMode(1, 0.0f);
  log.clear();
  host.calls.clear();
  // Set as a marker: a release that does nothing leaves it true, while a real one clears it.
  controller->playbackStarted = true;
  controller->ReleaseButtons();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(controller->playbackStarted);

  hold(9);
  controller->ReleaseButtons();
  EXPECT_FALSE(controller->GetButtonState().anyHeld());
  EXPECT_FALSE(controller->playbackStarted);
  // The current mode refreshes its hints as part of the release.
  EXPECT_EQ(log, (std::vector<std::string>{"hints 1"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"time bar", "refresh", "wheel", "camera on"}));
}

TEST_F(InputControllerTest, TheWaitModeKeepsCameraControlOffOnRelease) {
  controller->SetMode(7, 0.0f);
  host.calls.clear();
  hold(0);
  controller->ReleaseButtons();
  // Compared with mode 1, the command wheel and the camera call are both missing.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"time bar", "refresh"}));
}

TEST_F(InputControllerTest, TheHoldActionHidesTheInterfaceOrReleases) {
  controller->SetMode(0, 0.0f);
  log.clear();
  // With no button held the interface is hidden; with one held, as below, the same action releases
  // it instead.
  controller->OnHoldAction(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"hide 0"}));
  log.clear();
  hold(2);
  controller->OnHoldAction(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"hints 0"}));
  EXPECT_FALSE(controller->GetButtonState().anyHeld());
}

TEST_F(InputControllerTest, ModeClassesOfTheTable) {
  const struct {
    int mode;
    bool placement, outsidePlayback;
  } cases[] = {{0, true, true},   {1, false, true},   {2, true, true},    {6, true, true},
               {7, false, true},  {8, false, false},  {9, false, true},   {10, false, false},
               {12, false, true}, {13, false, false}, {17, false, false}, {18, false, true},
               {22, false, true}};
  for (const auto& c : cases) {
    // No mode appears twice in a row, so each call really switches. No tutorial or preview is
    // active that could redirect it.
    controller->SetMode(c.mode, 0.0f);
    ASSERT_EQ(controller->GetMode(), c.mode);
    EXPECT_EQ(controller->IsInPlacementMode(), c.placement) << c.mode;
    EXPECT_EQ(controller->IsOutsidePlaybackModes(), c.outsidePlayback) << c.mode;
  }
  EXPECT_EQ(controller->GetModeAt(5), nullptr);
  // Slot 4 is filled although the fixture installed nothing there, so the controller supplies
  // modes of its own.
  EXPECT_NE(controller->GetModeAt(4), nullptr);
}

}  // namespace
