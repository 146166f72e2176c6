// The controller's turn flow: the preview into the playback mode and the
// eject out of it, the play toggle during and after the match, prime, the
// pause key, and the keys and backdrop handlers that reach them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputInformation.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "game/input/InMatchActions.h"
#include "game/input/InputController.h"
#include "platform/input/NullInput.h"

namespace {

using Strings = std::vector<std::string>;

// A host whose match, HUD and tutorial answers the test sets, and which
// writes down what the controller asks of it.
struct TestHost : InputControllerHost {
  // Every override from here on either answers from a field the test sets or writes the call into
  // calls, so a test steers the controller through the fields and reads back what it asked for, in
  // order.
  bool isInMapPreview() const override { return backdrop; }
  bool isMatchOver() const override { return over; }
  bool hasReviewStarted() const override { return reviewStarted; }
  bool isCampaignMission() const override { return campaign; }
  bool isFrontEndMatch() const override { return frontEnd; }
  void gotoFrontEndPage(std::uint32_t page) override { note("page " + std::to_string(page)); }
  // Writes down each script by name but answers true only for IsWaitingForOpponentTurn while
  // waiting is set. Any other script, guiPrime for one, returns false.
  bool runScript(const char* name) override {
    note(std::string("script ") + name);
    return std::string(name) == "IsWaitingForOpponentTurn" && waiting;
  }
  bool isInTutorial() const override { return tutorial; }
  // An allow list: a context missing from allowedContexts is blocked, so the default empty list
  // blocks them all. The previews outside a tutorial still enter mode 11 with that empty list, so
  // the list only matters to them once tutorial is set.
  bool isContextBlocked(int context) const override {
    for (int allowed : allowedContexts)
      if (allowed == context) return false;
    return true;
  }
  bool isPlaybackRunning() const override { return playing; }
  int playbackMs() const override { return timeMs; }
  int turnStartMs() const override { return turnStart; }
  // The end itself counts: with turnEnd at 10000, time 10000 is at the end and 9999 is not.
  bool isAtTurnEnd(int time) const override { return time >= turnEnd; }
  // Sets the flag that isPlaybackRunning answers from, so a later toggle in the same test sees the
  // state this one left.
  void playPlayback() override {
    playing = true;
    note("play");
  }
  void pausePlayback() override {
    playing = false;
    note("pause");
  }
  void goToTime(int time) override {
    timeMs = time;
    note("time " + std::to_string(time));
  }
  // Moves the clock but leaves playing alone; stopping is a separate call, and so the eject's
  // expected list has its own "pause" before "turn start".
  void goToTurnStart() override {
    timeMs = turnStart;
    note("turn start");
  }
  void setPlaybackRestart(bool restart) override { note(restart ? "restart on" : "restart off"); }
  void storeSelection() override { note("store selection"); }
  void selectedUnitAndEdge(int& unitId, int& edgeIndex) const override {
    unitId = selectedUnit;
    edgeIndex = selectedEdge;
  }
  void reselectUnit(int unitId, int edgeIndex) override {
    note("reselect " + std::to_string(unitId) + " " + std::to_string(edgeIndex));
  }
  void showHint(std::uint32_t textId, float, int) override { note("hint " + std::to_string(textId)); }
  bool isMainHUDExpanded() const override { return expanded; }
  // Keeps the opposite of its argument in expanded, so the controller's own collapse changes what
  // isMainHUDExpanded answers next. The eject tests lean on this: the preview collapses the HUD
  // and thereby makes the eject possible.
  void setMainHUDCollapsed(bool collapsed) override {
    expanded = !collapsed;
    note(collapsed ? "collapse" : "expand");
  }
  void showMainHUD(bool shown) override { note(shown ? "show HUD" : "hide HUD"); }
  void toggleControlsPrompt() override { note("controls prompt"); }
  void playSound(const char* name) override { note(std::string("sound ") + name); }
  bool pollIntroCamera() override { return introDone; }
  // The clock stands still, so a key pressed and released through this host is held for 0 ms.
  std::uint32_t nowMs() const override { return 1000; }
  bool hasTopDownCamera() const override { return true; }
  float cameraDistance() const override { return distance; }
  void setCameraDistance(float to) override { distance = to; }
  void note(const std::string& call) { calls.push_back(call); }

  bool backdrop = false, over = false, reviewStarted = false, campaign = false;
  bool frontEnd = true, waiting = false, tutorial = false, playing = false;
  bool expanded = true, introDone = true;
  std::vector<int> allowedContexts;
  // The playback time starts exactly on the turn start, 5000, and the turn runs to 10000; the
  // toggle's cases pick times around these.
  int timeMs = 5000, turnStart = 5000, turnEnd = 10000;
  // These two numbers come back in the tests as the stored unit 4 and edge 2 and in the text
  // "reselect 4 2".
  int selectedUnit = 4, selectedEdge = 2;
  float distance = 250.0f;
  Strings calls;
};

// A mode that writes down its switches, releases and turn-start requests.
struct RecordingMode : ActionMode {
  // Keeps a reference to the fixture's log instead of a copy, so all the modes write into one list
  // and their order across modes can be checked. The log has to outlive the modes.
  explicit RecordingMode(Strings& log) : log(log) {}
  void enter(int previous) override { note("enter", previous); }
  void releaseAt(const GroundPoint&, bool fromPointer) override {
    note("release", fromPointer ? 1 : 0);
  }
  // Adds the mode's own number, since the shared log would not otherwise tell which mode was
  // asked.
  void backToTurnStart() override { note("back to turn start", getModeNumber()); }
  void runDefaultCommand() override { note("default command", getModeNumber()); }
  void note(const char* what, int value) {
    log.push_back(std::string(what) + " " + std::to_string(value));
  }
  Strings& log;
};

class PlaybackControlsTest : public ::testing::Test {
 protected:
  // The host is set before Init and the modes are installed before SetMode, so the switch to mode
  // 0 already reaches a recorder. That switch writes an entry, which the clear at the end removes.
  void SetUp() override {
    controller = InputController_c::Create();
    controller->SetHost(&host);
    // Puts a recorder in every slot, so no real mode acts on a switch and what reaches host.calls
    // comes from the controller itself.
    for (int index = 0; index < InputController_c::kModeCount; ++index)
      controller->InstallMode(index, std::make_unique<RecordingMode>(log));
    controller->Init();
    controller->SetMode(0, 0.0f);
    log.clear();
  }
  void TearDown() override { InputController_c::Destroy(); }
  // Enters the mode, forgetting what that asked.
  void enter(int mode) {
    // SetMode goes to the mode directly, without the preview's conditions, so a test can start
    // anywhere. The ASSERT below leaves only this helper when it fails; the test calling it runs
    // on.
    controller->SetMode(mode, 0.0f);
    ASSERT_EQ(controller->GetMode(), mode);
    log.clear();
    host.calls.clear();
  }

  TestHost host;
  Strings log;
  InputController_c* controller = nullptr;
};

// The preview takes the event, keeps the selected unit and edge for the way back, and plays its
// sound before it collapses the HUD. Nothing starts the playback here, as the missing "play"
// shows; that happens only in the tutorial case further down.
TEST_F(PlaybackControlsTest, ThePreviewStoresTheSelectionEntersPlaybackAndCollapsesTheHUD) {
  qvl::InputInformation_c event;
  event.Reset();
  controller->StartPlanPreview(&event);
  EXPECT_TRUE(event.consumed);
  EXPECT_EQ(controller->GetMode(), 11);
  EXPECT_EQ(controller->GetStoredUnitId(), 4);
  EXPECT_EQ(controller->GetStoredEdgeIndex(), 2);
  EXPECT_EQ(host.calls, (Strings{"sound CWOpen", "collapse"}));
  // The 0 is the mode that was left, which enter receives as its argument.
  EXPECT_EQ(log, (Strings{"enter 0"}));
}

// Runs the preview from ten modes and checks that 0, 7, 9, 12, 18 and 22 lead to mode 11 while 8,
// 10, 13 and 17 stay put.
TEST_F(PlaybackControlsTest, ThePreviewStartsOnlyFromPlanningTheReviewAndTheCommit) {
  const struct {
    int from;
    bool enters;
  } cases[] = {{0, true},   {7, true},   {8, false},  {9, true},   {10, false},
               {12, true},  {13, false}, {17, false}, {18, true},  {22, true}};
  for (const auto& c : cases) {
    enter(c.from);
    controller->StartPlanPreview(nullptr);
    EXPECT_EQ(controller->GetMode() == 11, c.enters) << c.from;
    // A preview that went through has collapsed the HUD, and a collapsed HUD refuses the next one.
    // Without this reset every case after the first would fail to enter.
    host.expanded = true;
  }
}

// Takes the conditions away one at a time, putting each back before the next, so each refusal has
// a single cause.
TEST_F(PlaybackControlsTest, ThePreviewNeedsTheExpandedHUDTheEndedIntroAndTheTutorialsLeave) {
  host.expanded = false;
  qvl::InputInformation_c event;
  event.Reset();
  controller->StartPlanPreview(&event);
  EXPECT_TRUE(event.consumed) << "the key is taken even so";
  host.expanded = true;
  host.introDone = false;
  controller->StartPlanPreview(nullptr);
  host.introDone = true;
  host.tutorial = true;
  // Allows the planning context but not 11, so the tutorial blocks the mode the preview is heading
  // for.
  host.allowedContexts = {0};
  controller->StartPlanPreview(nullptr);
  EXPECT_EQ(controller->GetMode(), 0);
  // A refused preview is silent: none of the three attempts played a sound or touched the HUD.
  EXPECT_TRUE(host.calls.empty());

  // A tutorial step that allows it starts the playback itself.
  host.allowedContexts = {0, 11};
  controller->StartPlanPreview(nullptr);
  EXPECT_EQ(controller->GetMode(), 11);
  // Between the opening sound and the collapse stand the same four calls that TogglePlayback makes
  // for a stopped playback short of the turn end.
  EXPECT_EQ(host.calls, (Strings{"sound CWOpen", "sound Play", "store selection", "play",
                                 "restart off", "collapse"}));
}

// Ejects twice, once from a preview begun in mode 12 and once from one begun in mode 7, to show
// the two ways back: the first lands in mode 0, the second in the mode it came from.
TEST_F(PlaybackControlsTest, TheEjectGoesBackToTheTurnStartAndTheModeBefore) {
  enter(12);
  controller->StartPlanPreview(nullptr);
  host.calls.clear();
  qvl::InputInformation_c event;
  event.Reset();
  controller->EjectFromPlayback(&event);
  EXPECT_TRUE(event.consumed);
  // The commit's way back is the path mode, which the turn start's restored
  // selection serves: no reselection.
  EXPECT_EQ(controller->GetMode(), 0);
  EXPECT_EQ(host.calls, (Strings{"pause", "turn start", "script IsWaitingForOpponentTurn",
                                 "sound Eject", "expand"}));

  // The first eject expanded the HUD again, so this preview can start without the test resetting
  // anything. Mode 7 asks for the unit and edge stored by the preview, after the turn start and
  // before the sound.
  enter(7);
  controller->StartPlanPreview(nullptr);
  host.calls.clear();
  controller->EjectFromPlayback(nullptr);
  EXPECT_EQ(controller->GetMode(), 7);
  EXPECT_EQ(host.calls, (Strings{"pause", "turn start", "script IsWaitingForOpponentTurn",
                                 "reselect 4 2", "sound Eject", "expand"}));
}

TEST_F(PlaybackControlsTest, TheEjectWaitsForTheOpponentOrAfterTheMatchReturnsToTheReview) {
  controller->StartPlanPreview(nullptr);
  // With the opponent's turn still pending the eject leads to mode 12, although the preview began
  // in mode 0.
  host.waiting = true;
  controller->EjectFromPlayback(nullptr);
  EXPECT_EQ(controller->GetMode(), 12);

  // waiting stays true from above, yet the eject now goes back to mode 9: after the match the
  // script is not asked and the clock is not moved to the turn start, so neither appears in the
  // expected calls.
  host.over = true;
  host.campaign = true;
  enter(9);
  controller->StartPlanPreview(nullptr);
  host.calls.clear();
  controller->EjectFromPlayback(nullptr);
  EXPECT_EQ(controller->GetMode(), 9);
  EXPECT_EQ(host.calls, (Strings{"pause", "hint " + std::to_string(0x11DEE2EAu), "sound Eject",
                                 "expand"}));
  // Once the review has started and the match is no campaign mission, the same eject gives no
  // hint.
  host.reviewStarted = true;
  host.campaign = false;
  controller->StartPlanPreview(nullptr);
  host.calls.clear();
  controller->EjectFromPlayback(nullptr);
  EXPECT_EQ(host.calls, (Strings{"pause", "sound Eject", "expand"}));
}

TEST_F(PlaybackControlsTest, TheEjectNeedsTheCollapsedHUDAndNeverLeavesTheReplayOrKillCamera) {
  // The undo key in planning with the HUD expanded leaves playback alone.
  controller->EjectFromPlayback(nullptr);
  EXPECT_EQ(controller->GetMode(), 0);
  EXPECT_TRUE(host.calls.empty());
  // Collapses the HUD so that the condition checked above is met, and only the mode itself can
  // hold the eject back.
  host.expanded = false;
  for (int mode : {8, 10}) {
    enter(mode);
    controller->EjectFromPlayback(nullptr);
    EXPECT_EQ(controller->GetMode(), mode);
    EXPECT_TRUE(host.calls.empty()) << mode;
  }
}

// A move of 40 pixels with the pointer down counts as a drag, and a preview begun in the middle of
// it must not leave it open.
TEST_F(PlaybackControlsTest, ADragInProgressEndsWithAReleaseAtTheCursor) {
  controller->OnPointerDown(100.0f, 100.0f);
  controller->OnPointerDrag(140.0f, 100.0f);
  ASSERT_TRUE(controller->IsDragMoved());
  log.clear();
  controller->StartPlanPreview(nullptr);
  // The release comes before the switch, so the mode that began the drag gets to end it. Its 0
  // says that it did not come from the pointer.
  EXPECT_EQ(log, (Strings{"release 0", "enter 0"}));
  EXPECT_FALSE(controller->IsDragMoved());
}

TEST_F(PlaybackControlsTest, TheTogglePlaysUnlessAtTheTurnEndAndAfterTheMatchReplaysItAll) {
  // During the match, time 6000 pauses or plays, but 10000 is the turn end, so only the sound and
  // "restart off" follow. After the match, 2000 plays on from where it is, while 5000 turns the
  // restart on and goes back to time 0 first.
  const struct {
    bool over, playing;
    int time;
    Strings calls;
  } cases[] = {
      {false, true, 6000, {"sound Play", "pause", "restart off"}},
      {false, false, 6000, {"sound Play", "store selection", "play", "restart off"}},
      {false, false, 10000, {"sound Play", "restart off"}},
      {true, true, 2000, {"sound Play", "pause"}},
      {true, false, 2000, {"sound Play", "play"}},
      {true, false, 5000, {"sound Play", "restart on", "time 0", "play"}},
  };
  for (const auto& c : cases) {
    // Each toggle changes playing, and the last one the time too, so the host is set up afresh for
    // every case.
    host.over = c.over;
    host.playing = c.playing;
    host.timeMs = c.time;
    host.calls.clear();
    controller->TogglePlayback();
    EXPECT_EQ(host.calls, c.calls) << c.over << " " << c.playing << " " << c.time;
  }
}

// During the match prime just switches to mode 12. After it, prime stays in mode 9, runs guiPrime
// and expands the HUD; the bid's script has to run before that.
TEST_F(PlaybackControlsTest, PrimeCommitsOrAfterTheMatchRunsTheNextAndTheBidComesFirst) {
  controller->Prime();
  EXPECT_EQ(controller->GetMode(), 12);
  EXPECT_TRUE(host.calls.empty());
  enter(9);
  host.over = true;
  // Starts collapsed, so the "expand" in the expected calls is a real change.
  host.expanded = false;
  controller->BidOnFarthestAndPrime();
  EXPECT_EQ(controller->GetMode(), 9);
  EXPECT_EQ(host.calls, (Strings{"script bidOnFarthestArea", "script guiPrime", "expand"}));
  EXPECT_EQ(controller->GetPlaybackRequests(3), 1);
}

// Both calls are made from mode 0 but reach the recorders of modes 11 and 1, so a mode can be
// asked to act without being the current one.
TEST_F(PlaybackControlsTest, TheRestartAndTheUnitCommandGoToThePlaybackModeAndTheWheel) {
  controller->RestartTurn();
  controller->RunUnitCommandItem();
  EXPECT_EQ(log, (Strings{"back to turn start 11", "default command 1"}));
  EXPECT_EQ(controller->GetMode(), 0) << "neither switches the mode";
}

TEST_F(PlaybackControlsTest, ThePauseKeyOpensThePausePageWhereTheMatchAllowsIt) {
  const std::string opened = "page " + std::to_string(0x3925BF61u);
  // Modes 0, 1 and 22 open the page and 10, 14 and 20 do not. Mode 1 refuses during a tutorial,
  // mode 12 opens only while waiting for the opponent, and without a front-end match even mode 0
  // refuses.
  const struct {
    int mode;
    bool tutorial, waiting, frontEnd;
    bool opens;
  } cases[] = {
      {0, false, false, true, true},   {22, false, false, true, true},
      {10, false, false, true, false}, {14, false, false, true, false},
      {20, false, false, true, false}, {1, false, false, true, true},
      {1, true, false, true, false},   {12, false, false, true, false},
      {12, false, true, true, true},   {0, false, false, false, false},
  };
  for (const auto& c : cases) {
    host.tutorial = c.tutorial;
    // Allows the mode's own context, so the refusal in the tutorial case does not come from that
    // context being blocked.
    host.allowedContexts = {c.mode};
    enter(c.mode);
    host.waiting = c.waiting;
    host.frontEnd = c.frontEnd;
    controller->OnPauseAction(nullptr);
    // The empty check has to come first, because back() on an empty vector is undefined.
    const bool didOpen = !host.calls.empty() && host.calls.back() == opened;
    EXPECT_EQ(didOpen, c.opens) << c.mode << " " << c.tutorial << " " << c.waiting;
    if (c.opens) {
      // The HUD is hidden immediately before the page opens.
      EXPECT_EQ(host.calls[host.calls.size() - 2], "hide HUD");
    }
  }
}

// The same 40-pixel drag as above makes the pause key do nothing at all: no page, and the HUD
// stays.
TEST_F(PlaybackControlsTest, ThePauseKeyWaitsForADragToEnd) {
  controller->OnPointerDown(100.0f, 100.0f);
  controller->OnPointerDrag(140.0f, 100.0f);
  controller->OnPauseAction(nullptr);
  EXPECT_TRUE(host.calls.empty());
}

// The keys through the input system: the controller's own handlers on the
// in-match level, the backdrop's on the menus' level.
class PlaybackKeysTest : public PlaybackControlsTest {
 protected:
  // The interface system is created before the base SetUp, so it is already there when the
  // controller's Init runs. Level 2 then lets the in-match handlers answer, and one empty frame
  // starts every test with all keys up.
  void SetUp() override {
    input.keyboard = new qvl::DXKeyboard_c(keys);
    events.reset(qvl::InputInterfaceSystem_c::Create());
    ASSERT_NE(events, nullptr);
    PlaybackControlsTest::SetUp();
    controller->SetAcceptanceLevel(2);
    frame({});
  }
  // Undoes SetUp in reverse: the controller goes first, while the interface system still exists.
  void TearDown() override {
    PlaybackControlsTest::TearDown();
    events.reset();
  }
  // One frame with the keys (scan codes) down, every other key up.
  void frame(std::initializer_list<int> down) {
    // Clears all 256 codes first, so the list passed in is the whole keyboard state and a key held
    // in the last frame counts as released unless it is named again.
    for (int code = 0; code < 256; ++code) keys.SetKey(code, false);
    for (int code : down) keys.SetKey(code, true);
    // The devices are read before the events go out, so the handlers see this frame's keys.
    input.Update(1.0f / 60.0f);
    events->Update(1.0f / 60.0f);
  }
  // A key pressed and let go: the controller's handlers answer the release.
  void tap(int code) {
    frame({code});
    frame({});
  }

  // Declared before the input system, whose keyboard is built on it, and therefore destroyed after
  // it.
  input::NullInput keys;
  qvl::InputSystem_c input;
  std::unique_ptr<qvl::InputInterfaceSystem_c> events;
};

// The same key enters from mode 0 and leaves from mode 11, because each handler checks the mode
// and the HUD for itself. Delete only ejects.
TEST_F(PlaybackKeysTest, SpaceEntersAndLeavesThePlaybackDeleteEjectsEscapePausesHFlipsPrompts) {
  constexpr int kSpace = 57, kDelete = 211, kEscape = 1, kH = 35;
  tap(kSpace);
  EXPECT_EQ(controller->GetMode(), 11);
  tap(kSpace);
  EXPECT_EQ(controller->GetMode(), 0);
  tap(kSpace);
  tap(kDelete);
  EXPECT_EQ(controller->GetMode(), 0);
  host.calls.clear();
  tap(kEscape);
  tap(kH);
  EXPECT_EQ(host.calls,
            (Strings{"hide HUD", "page " + std::to_string(0x3925BF61u), "controls prompt"}));
}

TEST_F(PlaybackKeysTest, TheAcceptanceLevelIsTheInputSystemsAndLevelZeroTakesNoKey) {
  // The controller hands its level on to the interface system, and at level 0 the Space tap
  // changes nothing. The same tap works again once the level is back at 2.
  controller->SetAcceptanceLevel(0);
  EXPECT_EQ(events->activeLevel, 0);
  EXPECT_EQ(controller->GetAcceptanceLevel(), 0);
  tap(57);
  EXPECT_EQ(controller->GetMode(), 0);
  controller->SetAcceptanceLevel(2);
  tap(57);
  EXPECT_EQ(controller->GetMode(), 11);
}

// The backdrop handlers are registered apart from Init and answer on level 1, so they can come and
// go while the in-match ones on level 2 remain.
TEST_F(PlaybackKeysTest, TheBackdropHandlersZoomOnlyWhileTheMatchIsTheBackdrop) {
  constexpr int kZoomOutKey = 12;
  controller->SetZoomRange(150.0f, 1500.0f);
  EXPECT_FALSE(controller->HasBackdropHandlers());
  controller->RegisterBackdropHandlers();
  EXPECT_TRUE(controller->HasBackdropHandlers());
  controller->SetAcceptanceLevel(1);
  frame({});
  tap(kZoomOutKey);
  EXPECT_EQ(host.distance, 250.0f) << "not the backdrop";
  host.backdrop = true;
  tap(kZoomOutKey);
  // From 250 the next preset outward is 400 in the range 150 to 1500. The tap made before backdrop
  // was set must not count as a first tap, or this one would make a pair and jump to the far end.
  EXPECT_EQ(host.distance, 400.0f) << "a tap steps out to the next preset";

  controller->RemoveBackdropHandlers();
  frame({});
  EXPECT_FALSE(controller->HasBackdropHandlers());
  EXPECT_EQ(events->GetActiveCallerCount(1), 0);
  EXPECT_GT(events->GetActiveCallerCount(2), 0) << "the in-match handlers stay";
}

}  // namespace
