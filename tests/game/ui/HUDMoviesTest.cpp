// Our HUD movies behind the real screens: every method the screens invoke
// is there, and the player's clicks and pointer reach the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/DXInputSystem.h"
#include "engine/input/InputInterfaceSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/HintBarInterface.h"
#include "game/ui/hud/MPHudIndicatorInterface.h"
#include "game/ui/hud/OverlayMessageInterface.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/input/NullInput.h"
#include "platform/script/Sim.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/Widget.h"

namespace {

using uikit::Event;
using uikit::Value;

// Builds the HUD on the real movies, with the match, sound and input objects its screens report
// to. Input devices are absent here, so tests send pointer events straight to a movie.
class HUDMoviesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the match is registered with the simulation, its type is set before
    // CreateInterfaces decides which screens to make, and the movies are in the registry before
    // the first screen loads one.
    Sim::init();
    m_match = new VorskManager;
    m_match->registerObject();
    m_match->setMatchType(3);  // online, so that the indicator is made too
    m_sounds = SoundManager_c::Create();
    m_input = InputController_c::Create();
    registerScreenMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    getHUDManager()->CreateInterfaces();
    // One frame runs before a test starts, so the screens have been updated once.
    Frame();
  }
  void TearDown() override {
    // The HUD manager and the layer entries let go of their screens before the UI system is
    // deleted. The match goes last, while the simulation it is registered with is still running.
    destroyHUDManager();
    destroyInterfaceLayerManager();
    delete m_ui;
    InputController_c::Destroy();
    SoundManager_c::Destroy();
    m_match->deleteObject();
    Sim::shutdown();
  }
  // Advances only the UI. Twenty calls with the default step are 0.32 seconds, and the tests
  // choose their loop counts from that.
  void Frame(float seconds = 0.016f) { m_ui->Update(seconds); }
  HUDManager_c* Manager() const { return getHUDManager(); }

  // The stage point of the middle of the node at the path.
  static uikit::Point CentreOf(uikit::Movie& movie, const std::string& path) {
    Value value;
    // The function returns a value, so an ASSERT, which returns nothing, cannot be used here. A
    // bad path is recorded as a failure and the code goes on to the null check below.
    EXPECT_TRUE(movie.GetVariable(path, value)) << path;
    auto* node = dynamic_cast<uikit::DisplayNode*>(value.GetObject().get());
    if (!node) {
      ADD_FAILURE() << path << " is no display node";
      return {};
    }
    // A widget takes the pointer over its own size.
    const uikit::Rect bounds = dynamic_cast<uikit::Widget*>(node)
                                   ? uikit::Rect{0, 0, node->width, node->height}
                                   : node->LocalBounds();
    // The middle is taken in the node's own coordinates and then mapped to the stage, so parents
    // that are moved or scaled are accounted for. Bounds from 0 to 100 by 0 to 20 give (50, 10)
    // before the mapping.
    return node->WorldMatrix().Apply({(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
  }
  static void Click(uikit::Movie& movie, uikit::Point at) {
    // The move comes first so that the target is already under the pointer when the button goes
    // down.
    movie.HandleEvent(Event::Mouse(Event::kMouseMove, at.x, at.y));
    movie.HandleEvent(Event::Mouse(Event::kMouseDown, at.x, at.y));
    movie.HandleEvent(Event::Mouse(Event::kMouseUp, at.x, at.y));
  }
  static void Click(uikit::Movie& movie, const std::string& path) { Click(movie, CentreOf(movie, path)); }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  VorskManager* m_match = nullptr;
  SoundManager_c* m_sounds = nullptr;
  InputController_c* m_input = nullptr;
};

TEST_F(HUDMoviesTest, EveryMethodTheScreensInvokeIsInTheirMovies) {
  // One movie and the paths of the methods its screen calls, written relative to root; a dot leads
  // into a nested clip.
  struct Screen {
    uikit::Movie* movie;
    std::vector<const char*> methods;
  };
  const Screen screens[] = {
      {Manager()->GetMainHUD()->GetMovie(),
       {"EnableTimeBar", "SetTimelineScale", "SetCommandButtonsScale", "SetPrevNextTurns",
        "SetTurnStartEndStrings", "SetPlayPaused", "SetIndicatorStrings", "showIM", "hideIM", "Show",
        "Hide", "TimelineMainInst.SetTimeline", "i_CommandButtonContainer.EnableCommandButton",
        "i_CommandButtonContainer.SetButtonIconType", "i_CommandButtonContainer.SetMainCommandButtonMode",
        "i_CommandButtonContainer.EnableCommandButtonControl", "i_LockButtonContainer.ShowLockButton",
        "i_LockButtonContainer.EnableLockButton", "i_LockButtonContainer.SetLockButtonMode",
        "i_ConfirmContainer.EnableButton", "i_ConfirmContainer.SetConfirmButtonMode",
        "i_ConfirmContainer.EnableButtonControl", "i_UndoContainer.EnableButton",
        "i_UndoContainer.SetUndoButtonMode"}},
      {Manager()->GetCommandWheel()->GetMovie(),
       {"Wheel_Inst.ResetSegments", "Wheel_Inst.HighlightSegment", "Wheel_Inst.ChooseSegment",
        "Wheel_Inst.SetDuck", "Wheel_Inst.SetEngage", "Wheel_Inst.LockSegment", "Wheel_Inst.SetScale",
        "Wheel_Inst.SetWheelPosToMouse"}},
      {Manager()->GetHintBar()->GetMovie(),
       {"ResetHintStrings", "AddHintString", "StartNewHintStrings", "SetHidden", "Hide", "SetMain",
        "SetScale"}},
      {Manager()->GetMPIndicator()->GetMovie(),
       {"SetIndicatorStrings", "SetMPIndicatorType", "MovedMPIndicator", "SetInputEnabled", "SetExpanded",
        "SetScale", "i_MPIndicator.SetOpponentName", "i_MPIndicator.SetOpponentPrimedString",
        "i_MPIndicator.SetOpponentStatus", "i_MPIndicator.SetOpponentSpeaking"}},
      {Manager()->GetOverlayMessage()->GetMovie(),
       {"ContainerInst.PlayFadeIn", "ContainerInst.PlayFadeOut",
        "ContainerInst.MessInst.SetOverlayMessageString", "ContainerInst.MessInst.SetMessageButtonStrings",
        "ContainerInst.MessInst.SetOverlayMode", "ContainerInst.MessInst.SetCampaignMessageString",
        "ContainerInst.MessInst.ResetPlayerIcons", "ContainerInst.MessInst.AddPlayerIcon",
        "ContainerInst.MessInst.SetPlayerIcons", "ContainerInst.MessInst.SetVsScores",
        "ContainerInst.MessInst.SetVsMessageString"}},
  };
  for (const Screen& screen : screens) {
    // Stops the test here, since the loop below goes through this pointer.
    ASSERT_NE(screen.movie, nullptr);
    for (const char* method : screen.methods) {
      // Invoke tells by its result whether the method was found. The calls pass no arguments, so
      // each listed method has to cope with an empty argument list. Add a name to the table when a
      // screen starts to invoke a new one.
      EXPECT_TRUE(screen.movie->Invoke(std::string("root.") + method, nullptr, 0))
          << screen.movie->GetPath() << ": " << method;
    }
  }
}

TEST_F(HUDMoviesTest, TheMainHUDsButtonsReachTheMatchTheControllerAndTheMode) {
  // Records the buttons in the order they arrive, so a wrong, missing or doubled press shows in a
  // single comparison.
  struct Mode : ActionMode {
    void onCommandButton() override { pressed.push_back("command"); }
    void onLockButton() override { pressed.push_back("lock"); }
    void onConfirmButton() override { pressed.push_back("confirm"); }
    void onUndoButton() override { pressed.push_back("undo"); }
    std::vector<std::string> pressed;
  } mode;
  m_input->SetCurrentMode(&mode);
  Manager()->ShowMainHUD(true);
  // The buttons are enabled first; the clicks below must reach the mode, which needs them to take
  // input.
  Manager()->EnableCommandButton(true);
  Manager()->EnableConfirmButton(true);
  Manager()->EnableUndoButton(true);
  Manager()->SetLockButtonMode(true, false);
  uikit::Movie& movie = *Manager()->GetMainHUD()->GetMovie();
  Click(movie, "root.TimelineMainInst.playPause");
  Click(movie, "root.TimelineMainInst.restart");
  Click(movie, "root.TimelineMainInst.eject");
  for (const char* container :
       {"i_CommandButtonContainer", "i_LockButtonContainer", "i_ConfirmContainer", "i_UndoContainer"})
    Click(movie, std::string("root.") + container + ".button");
  // Three clicks give one request at each of 0, 4 and 1, so no click is counted twice or under the
  // index of another.
  EXPECT_EQ(m_input->GetPlaybackRequests(0), 1);
  EXPECT_EQ(m_input->GetPlaybackRequests(4), 1);
  EXPECT_EQ(m_input->GetPlaybackRequests(1), 1);
  EXPECT_EQ(mode.pressed, (std::vector<std::string>{"command", "lock", "confirm", "undo"}));

  // A turn button the game has not enabled takes no click.
  Manager()->GetMainHUD()->SetPrevNextTurns(0, false, true, 0, 5000);
  // The turn buttons are observed through their sound: the count stays for the disabled previous
  // button and rises by one for the enabled next button.
  const int cycles = m_sounds->GetPlayCount();
  Click(movie, "root.TimelineMainInst.prev");
  EXPECT_EQ(m_sounds->GetPlayCount(), cycles);
  Click(movie, "root.TimelineMainInst.next");
  EXPECT_EQ(m_sounds->GetPlayCount(), cycles + 1);
  // The mode lives on this function's stack, so the controller must drop its pointer before the
  // function returns.
  m_input->SetCurrentMode(nullptr);
}

TEST_F(HUDMoviesTest, TheWheelReportsTheSegmentUnderThePointerAndItsPress) {
  // Keeps the selections and the executions apart, because one click produces several of the first
  // and one of the second.
  struct Action : CommandWheelAction {
    void selectCommand(int segment) override { selected.push_back(segment); }
    void executeCommand() override { ++executed; }
    std::vector<int> selected;
    int executed = 0;
  } action;
  Manager()->SetCommandWheelShown(true);
  Manager()->SetCommandWheelAction(&action);
  ControlWheelInterface_c* wheel = Manager()->GetCommandWheel();
  uikit::Movie& movie = *wheel->GetMovie();
  // Positions are fractions of a 960 by 544 stage, so 0.5 and 0.5 put the centre at (480, 272).
  wheel->SetWheelPosToMouse(false, 0.5f, 0.5f);  // opens at the middle of the stage
  // Segment 2 lies to the right of the centre.
  Click(movie, uikit::Point{480 + 70, 272});
  // The click consists of a move, a press and a release, and each of them reports segment 2 again.
  // Only one execution follows.
  EXPECT_EQ(action.selected, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(action.executed, 1);
  // The press uses up the choice; it takes another pointer move to choose a segment again.
  EXPECT_EQ(wheel->GetChosenSegment(), -1);
  // Segments 2, 4 and 6 lie to the right, below and to the left of the centre, 70 units out in
  // this test.
  movie.HandleEvent(Event::Mouse(Event::kMouseMove, 480, 272 + 70));  // segment 4
  EXPECT_EQ(wheel->GetChosenSegment(), 4);
  Manager()->LockWheelSegment(6, true, false);
  movie.HandleEvent(Event::Mouse(Event::kMouseMove, 480 - 70, 272));
  EXPECT_EQ(wheel->GetChosenSegment(), -1) << "a locked segment is not pointed at";
  // Segment -1 unlocks every segment, as the wheel mode does when it leaves.
  Manager()->LockWheelSegment(static_cast<unsigned>(-1), false, false);
  // One unit lower than before, still within segment 6, which can be chosen again now that it is
  // unlocked.
  movie.HandleEvent(Event::Mouse(Event::kMouseMove, 480 - 70, 272 + 1));
  EXPECT_EQ(wheel->GetChosenSegment(), 6);

  // The pointer far off pulls the wheel along; a reset opens it again there.
  wheel->SetWheelPosToMouse(false, 0.9f, 0.5f);
  Value x;
  ASSERT_TRUE(movie.GetVariable("root.Wheel_Inst.x", x));
  // The pointer is at 0.9 * 960 = 864, and the open wheel follows only until its centre is 104 +
  // 24 = 128 away, which leaves it at 736.
  EXPECT_NEAR(x.ToNumber(), 0.9 * 960 - 104 - 24, 0.01);
  wheel->SetWheelPosToMouse(true, 0, 0);
  wheel->SetWheelPosToMouse(false, 0.25f, 0.25f);
  ASSERT_TRUE(movie.GetVariable("root.Wheel_Inst.x", x));
  // After the reset the wheel opens centred on the pointer instead of being pulled: 0.25 * 960 =
  // 240.
  EXPECT_NEAR(x.ToNumber(), 240, 0.01);
  // The action is a local object, so it is detached before it goes out of scope.
  Manager()->SetCommandWheelAction(nullptr);
}

TEST_F(HUDMoviesTest, TheOverlayFadesInTakesItsButtonAndTellsTheAnswerOnceFadedOut) {
  // Collects every answer, so the tests see both the value and that it came exactly once.
  struct Mode : ActionMode {
    void OnOverlayAnswer(bool answer) override { answers.push_back(answer); }
    std::vector<bool> answers;
  } mode;
  OverlayMessageInterface_c* overlay = Manager()->GetOverlayMessage();
  VsMessageDesc desc;
  desc.hasButtons = true;
  desc.mainButton.literal = "Again";
  desc.buttons[0].literal = "Leave";
  desc.AddPlayerIcon(0, 1, false, true, 0.2f, 0.8f, 1.0f, 1.0f);
  Manager()->ShowVsMessage(desc);
  // The overlay given -1 is still up after the frames below and leaves only once a button is
  // clicked.
  Manager()->ShowOverlayTimed(-1.0f, &mode);
  // During the fade-in the overlay takes no input, so a click sent now would not count.
  EXPECT_FALSE(overlay->AcceptsInput());
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(overlay->AcceptsInput()) << "the fade-in is done";
  uikit::Movie& movie = *overlay->GetMovie();
  Click(movie, "root.ContainerInst.MessInst.button0");
  EXPECT_TRUE(overlay->IsFadingOut());
  // The click only starts the fade-out. The answer is held back until that ends, so the mode must
  // stay alive until then.
  EXPECT_TRUE(mode.answers.empty());
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(mode.answers, std::vector<bool>{true});
  EXPECT_FALSE(overlay->IsVisible());
}

// The same screens behind the input systems, as in a match.
class HUDMoviesKeysTest : public HUDMoviesTest {
 protected:
  void SetUp() override {
    // The device and event systems are made before the base fixture, so they exist when the
    // controller and the screens are created. The raw pointer is kept because the tests press keys
    // through it; they never delete it.
    m_source = new input::NullInput();
    m_devices.reset(qvl::DXInputSystem_c::Create(m_source));
    m_events.reset(qvl::InputInterfaceSystem_c::Create());
    m_events->activeLevel = InputController_c::kMatchLevel;
    HUDMoviesTest::SetUp();
    // Only this fixture calls Init, as only here are there input systems for the controller to
    // use.
    m_input->Init();
  }
  void TearDown() override {
    // The base fixture is taken down first, while the input systems are still there, and those
    // then go in the reverse order of their creation.
    HUDMoviesTest::TearDown();
    m_events.reset();
    m_devices.reset();
  }
  // Devices are read first, then events are sent out, then the UI moves on, so a key set before
  // the call passes through all three in one frame.
  void InputFrame() {
    m_devices->Update(0.016f);
    m_events->Update(0.016f);
    Frame();
  }
  input::NullInput* m_source = nullptr;
  std::unique_ptr<qvl::DXInputSystem_c> m_devices;
  std::unique_ptr<qvl::InputInterfaceSystem_c> m_events;
};

// Return chooses the first button shown when nothing has the focus
// (nothing hovered it), though the actions the same key raises come after
// it as the pad's left key and confirm.
TEST_F(HUDMoviesKeysTest, ReturnChoosesTheOverlaysFirstButtonWhenNothingHasTheFocus) {
  struct Mode : ActionMode {
    void OnOverlayAnswer(bool answer) override { answers.push_back(answer); }
    std::vector<bool> answers;
  } mode;
  OverlayMessageInterface_c* overlay = Manager()->GetOverlayMessage();
  VsMessageDesc desc;
  desc.hasButtons = true;
  desc.mainButton.literal = "Again";
  desc.buttons[0].literal = "Leave";
  Manager()->ShowVsMessage(desc);
  Manager()->ShowOverlayTimed(-1.0f, &mode);
  for (int i = 0; i < 20; ++i) InputFrame();
  ASSERT_TRUE(overlay->AcceptsInput());
  // This is the precondition of the test: no pointer event was sent, so Return has no focused
  // button to act on.
  EXPECT_EQ(overlay->GetMovie()->GetFocus(), nullptr);
  // Key 28 is Return. It is held for one frame and then released, so the loop below does not run
  // with the key still down.
  m_source->SetKey(28, true);
  InputFrame();
  m_source->SetKey(28, false);
  for (int i = 0; i < 20; ++i) InputFrame();
  // Exactly one answer is expected, so the other actions raised by the same key must not add a
  // second.
  EXPECT_EQ(mode.answers, std::vector<bool>{true});  // the first button reports 1
  EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(HUDMoviesTest, TheHintBarReportsItselfShownSoThatItsTimerRuns) {
  HintStringList hints;
  hints.addText("Drag to pan");
  hints.displayTime = 0.1f;
  Manager()->SetHintStrings(hints, false);
  HintBarInterface_c* bar = Manager()->GetHintBar();
  // Setting the hints does not start the timer; it begins once the movie has reported the bar as
  // shown, which takes a frame.
  EXPECT_EQ(bar->GetRemaining(), HintBarInterface_c::kNoTimer);
  Frame();
  EXPECT_GT(bar->GetRemaining(), 0.0f);
  // Ten frames are 0.16 seconds, more than the display time of 0.1, so the bar must have run out
  // by the end.
  for (int i = 0; i < 10; ++i) Frame();
  Value visible;
  // Visibility is read from the movie itself, so the check covers the hiding call and not just the
  // timer.
  ASSERT_TRUE(bar->GetMovie()->GetVariable("root.bar.visible", visible));
  EXPECT_FALSE(visible.GetBool()) << "hidden after its time";
}

TEST_F(HUDMoviesTest, TheIndicatorExpandsOnAClickAndTellsTheGame) {
  MPHudIndicatorInterface_c* indicator = Manager()->GetMPIndicator();
  Manager()->ShowMPHudIndicator(true);
  // Only the last value differs from the state set further down: with 0 the indicator can be
  // opened by a click, and with -1 an open one is closed.
  Manager()->SetMPIndicatorState(MPIndicatorState{true, 2, 0});
  uikit::Movie& movie = *indicator->GetMovie();
  Click(movie, "root.i_MPIndicator.toggle");
  EXPECT_TRUE(indicator->IsExpanded());
  Manager()->SetMPIndicatorState(MPIndicatorState{true, 2, -1});
  EXPECT_FALSE(indicator->IsExpanded());
}

}  // namespace
