/*
 * Exercises the HUD manager against recorded movies and checks both its own state and the exact
 * calls the movies receive. The tests build a match where one is needed, then the recorded HUD,
 * and then drive the shared manager through its methods, its Update or script commands. Much of
 * what is checked spans systems: a message on screen also changes the match's count, the camera,
 * the input mode or a running tutorial. The last test runs without a UI system, where the manager
 * must still accept its calls.
 */
#include "game/ui/HUDManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/CameraSwitch.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ConsoleRegistration.h"
#include "game/ui/hud/OffScreenMarkers.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "tests/game/ui/hud/RecordedHUD.h"

namespace {

using Strings = std::vector<std::string>;

// A match manager registered as scripts make one, of the match type.
class Match {
 public:
  // The Sim must run before the manager is registered, and is shut down only after it is deleted.
  // Tests declare the match before the HUD, so it is destroyed after it. In the tests below type 3
  // brings up the opponent indicator and type 2 counts as a tutorial match.
  explicit Match(int type) {
    Sim::init();
    manager = new VorskManager;
    manager->registerObject();
    manager->setMatchType(type);
  }
  ~Match() {
    manager->deleteObject();
    Sim::shutdown();
  }
  VorskManager* manager;
};

TEST(HUDManagerTest, OutsideAnOnlineMatchThereIsNoIndicatorAndItsPlaceNeverChanges) {
  Match match(0);
  RecordedHUD hud;
  HUDManager_c* manager = getHUDManager();
  EXPECT_EQ(manager->GetMPIndicator(), nullptr);
  EXPECT_EQ(manager->GetMPIndicatorPlace(), 0);
  manager->Update();
  EXPECT_EQ(hud.Movie(MPHudIndicatorInterface_c::kMoviePath), nullptr);
}

TEST(HUDManagerTest, ASecondCreationDoesNothingAndAReleasedHUDComesBackUnderTheSameHandles) {
  RecordedHUD hud;
  HUDManager_c* manager = getHUDManager();
  // The recorded HUD has already created the interfaces. A second creation would send the timeline
  // scale again, so the single entry shows it was skipped.
  manager->CreateInterfaces();
  EXPECT_EQ(hud.Calls(HUDInterface_c::kMoviePath, "SetTimelineScale"), Strings{"number 0.666"});
  ASSERT_NE(manager->GetMainHUD(), nullptr);
  EXPECT_EQ(manager->GetMainHUD()->GetHandle(), qvl::hashString("MainHUD"));
  manager->ReleaseInterfaces();
  // The check for a missing HUD comes after this UI frame, which lets the release take effect.
  hud.GetSystem()->Update(0.016f);
  EXPECT_EQ(manager->GetMainHUD(), nullptr);
  // With the HUD gone the queries return fixed answers instead of failing: expanded, no message,
  // highlighting accepted, and -1 for the waypoint time.
  EXPECT_TRUE(manager->IsMainHUDExpanded());
  EXPECT_FALSE(manager->IsShowingIM());
  EXPECT_TRUE(manager->HighlightWheelSegment(1));
  EXPECT_EQ(manager->GetSelectedWaypointTime(), -1.0f);
  manager->CreateInterfaces();
  ASSERT_NE(manager->GetCommandWheel(), nullptr);
  // A handle is the hash of the interface's name, so it is the same after the HUD is created again
  // and callers may keep it.
  EXPECT_EQ(manager->GetCommandWheel()->GetHandle(), qvl::hashString("QVLCommandWheel"));
  EXPECT_EQ(manager->GetHintBar()->GetHandle(), qvl::hashString("QVLHintBar"));
}

TEST(HUDManagerTest, TheTurnLabelsAreSentOncePerTurnChange) {
  Match match(0);
  RecordedHUD hud;
  HUDManager_c* manager = getHUDManager();
  match.manager->turnStartTime = 0;
  match.manager->turnEndTime = 5000;
  manager->Update();
  // Nothing about the turn has changed since the last update, so this one sends nothing.
  manager->Update();
  EXPECT_EQ(hud.Calls(HUDInterface_c::kMoviePath, "SetPrevNextTurns").size(), 2u)
      << "one when the movie loaded, one for the turn";
  // Moving the end from 5000 to 6000 is enough to count as a new turn, even with the same start.
  match.manager->turnEndTime = 6000;
  manager->Update();
  EXPECT_EQ(hud.Calls(HUDInterface_c::kMoviePath, "SetPrevNextTurns").size(), 3u);
}

TEST(HUDManagerTest, IndicatorStatesAreHeldWhileProcessingAndAppliedCollapsedAfter) {
  Match match(3);
  RecordedHUD hud;
  HUDManager_c* manager = getHUDManager();
  ASSERT_NE(manager->GetMPIndicator(), nullptr);
  EXPECT_EQ(manager->GetMPIndicatorPlace(), 1);
  // Removes the calls made while the HUD was being created, so the lists below start with this
  // test's own.
  hud.ClearLogs();
  manager->SetProcessingActive(true);
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetExpanded"), Strings{"bool true"});
  // Two states arrive during processing, but the input has still been switched just once, to
  // false. The "true" appears only when processing ends, together with the collapse.
  manager->SetMPIndicatorState(MPIndicatorState{true, 1, 1});
  manager->SetMPIndicatorState(MPIndicatorState{true, 0, 0});
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetInputEnabled"), Strings{"bool false"});
  manager->Update();
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "MovedMPIndicator"), Strings{"bool true"});
  manager->SetProcessingActive(false);
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetInputEnabled"),
            (Strings{"bool false", "bool true"}));
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetExpanded"),
            (Strings{"bool true", "bool false"}));
  // Processing is over, so this state goes to the movie at once and adds a third input call.
  manager->SetMPIndicatorState(MPIndicatorState{true, 2, 0});
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetInputEnabled").size(), 3u);
}

TEST(HUDManagerTest, TheIndicatorSendsSpeakingOnceAndNoTextForAnUnknownKind) {
  Match match(3);
  RecordedHUD hud;
  HUDManager_c* manager = getHUDManager();
  manager->SetOpponentSpeaking(true);
  manager->SetOpponentSpeaking(true);
  // An unknown kind still makes a call, with an empty text and false, so an older text can't stay
  // on display.
  manager->SetOpponentPrimedString(3);
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetOpponentSpeaking"),
            Strings{"bool true"});
  EXPECT_EQ(hud.Calls(MPHudIndicatorInterface_c::kMoviePath, "SetOpponentPrimedString"),
            Strings{"string \"\", bool false"});
}

TEST(HUDManagerTest, ReleasingTheHUDWithAMessageUpGivesTheInputAndCameraBack) {
  Match match(1);
  RecordedHUD hud;
  GameRenderView_c view;
  IMMessage im;
  im.who = "BQ";
  im.text = "Hello";
  // Showing a message takes one step of camera input away, from 0 to -1, and counts one open
  // message in the match. Both must be undone even if the HUD is released while the message is up,
  // or the camera would stay locked.
  getHUDManager()->ShowIM(&im, nullptr, false);
  EXPECT_TRUE(getHUDManager()->IsShowingIM());
  EXPECT_EQ(match.manager->openIMCount, 1);
  EXPECT_EQ(view.GetCameraInputCount(), -1);
  getHUDManager()->ReleaseInterfaces();
  EXPECT_EQ(match.manager->openIMCount, 0);
  EXPECT_EQ(view.GetCameraInputCount(), 0);
}

TEST(HUDManagerTest, AMessageShownInATutorialTellsItWhetherItOpensEveryCommand) {
  struct WheelHost : TutorialHost {
    void refreshCommandWheel() override { ++refreshes; }
    int refreshes = 0;
  } host;
  Match match(2);
  RecordedHUD hud;
  GameRenderView_c view;
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  tutorial->SetHost(&host);
  IMMessage plain;
  IMMessage opening;
  opening.displayAllCommands = true;
  // The match has the tutorial type, but none is loaded yet, so the host hears nothing.
  getHUDManager()->ShowIM(&opening, nullptr, false);
  EXPECT_EQ(host.refreshes, 0) << "no tutorial";
  tutorial->LoadTutorial(1, "Tutorials/none.xml");
  getHUDManager()->ShowIM(&opening, nullptr, false);
  // The count goes 0, 1, 1, 2: the first message after loading opens all commands, the second asks
  // for the same, and the plain one takes them back.
  getHUDManager()->ShowIM(&opening, nullptr, false);
  EXPECT_EQ(host.refreshes, 1) << "the wheel follows a change only";
  getHUDManager()->ShowIM(&plain, nullptr, false);
  EXPECT_EQ(host.refreshes, 2);
  getHUDManager()->ReleaseInterfaces();
  // The tutorial holds a pointer to the host on this stack, so it is destroyed before the host
  // goes out of scope.
  TutorialManager_c::Destroy();
}

TEST(HUDManagerTest, TheHintsBarOptionOffHidesTheBarOutsideATutorial) {
  for (const bool tutorial : {false, true}) {
    Match match(tutorial ? 2 : 0);
    QVLHJSaveGame_c* save = QVLHJSaveGame_c::Create();
    save->Prefs().hintsBar = false;
    RecordedHUD hud;
    // The call asks for the bar both times. With the option off it takes effect only in the
    // tutorial match, where the player still needs the hints.
    getHUDManager()->SetHintBarVisible(true);
    EXPECT_EQ(getHUDManager()->GetHintBar()->IsVisible(), tutorial);
    QVLHJSaveGame_c::Destroy();
  }
}

TEST(HUDManagerTest, TheScriptsShowAndHideAMessageAndGoOnAfterTheOpeningMessages) {
  Con::registerGameCampaignEntries();
  Con::registerGameUiEntries();
  Match match(1);
  RecordedHUD hud;
  IMMessage* im = new IMMessage;
  im->who = "BQ";
  im->text = "Hello";
  // The script command finds its message by this registered name.
  ASSERT_TRUE(im->registerObject("OpeningLine"));
  const char* show[] = {"ims_ShowIM", "OpeningLine", "TRUE"};
  Con::execute(3, show);
  EXPECT_EQ(hud.Calls(HUDInterface_c::kMoviePath, "showIM"),
            Strings{"string \"BQ\", string \"\", string \"Hello\", bool true, bool false, number 1"});
  const char* unknown[] = {"ims_ShowIM", "NoSuchLine", "0"};
  Con::execute(3, unknown);
  const char* withoutFlag[] = {"ims_ShowIM", "OpeningLine"};
  // Two arguments, counting the name, are below the command's minimum of three, so the message
  // isn't shown a second time.
  Con::execute(2, withoutFlag);
  EXPECT_EQ(hud.Calls(HUDInterface_c::kMoviePath, "showIM").size(), 1u)
      << "no such object, and a call without the flag is refused";
  const char* hide[] = {"ims_HideIM"};
  Con::execute(1, hide);
  EXPECT_FALSE(getHUDManager()->IsShowingIM());

  InputController_c* input = InputController_c::Create();
  const char* after[] = {"ims_ShowAfterIMsOverlay"};
  Con::execute(1, after);
  // The overlay command does nothing until the start sequence is done. After that it picks mode
  // 15, or 16 once the end is reached.
  EXPECT_EQ(input->GetMode(), InputController_c::kModeIdle) << "the start sequence runs";
  match.manager->startSequenceDone = true;
  Con::execute(1, after);
  EXPECT_EQ(input->GetMode(), 15);
  match.manager->endReached = true;
  Con::execute(1, after);
  EXPECT_EQ(input->GetMode(), 16);
  // Mode 9 is set by hand to show that the command doesn't overwrite it, even though the end is
  // reached.
  input->SetMode(9, 0.0f);
  Con::execute(1, after);
  EXPECT_EQ(input->GetMode(), 9) << "not over the results";
  InputController_c::Destroy();
  // Done before the match leaves scope, because its destructor shuts the Sim down.
  im->deleteObject();
}

// Counts calls of the script command below. It is global because the command is a lambda without
// captures and can't reach a local.
int g_nextMessages = 0;

TEST(HUDManagerTest, AMessagePointsTheTopDownCameraAtItsUnitAndATutorialWaitsForItToArrive) {
  // The comma raises the counter and then returns an empty string as the command's result.
  Con::addCommand(nullptr, "showNextIM", [](SimObject*, int, const char**) { return ++g_nextMessages, ""; },
                  "", 1, 1);
  Match match(2);
  match.manager->setCurrentWorld(new WorldState);
  PlayerData data;
  auto* unit = new Player(&data, "");
  unit->setId(7);
  unit->setPosition(300.0f, 400.0f);
  match.manager->getCurrentWorld()->addUnit(unit);
  RecordedHUD hud;
  GameRenderView_c view;
  view.SetCameras(std::make_unique<GameCameras_c>());
  switchCamera({CAM_TOP_DOWN, 0, 0, 0});
  auto* camera = asTopDownCameraController(view.GetCameraController());
  ASSERT_NE(camera, nullptr);
  // Brings the camera to rest first, so that any movement later comes from the message.
  camera->SnapToTargets();

  IMMessage im;
  im.zoomType = IMMessage::kZoomPerson;
  // The target is given as text and matches the unit whose id is 7. The unit's second coordinate,
  // 400, becomes z for the camera.
  im.zoomTarget = "7";
  // Only moves the target. The camera itself hasn't arrived yet, and the tutorial check below
  // depends on that.
  getHUDManager()->FocusCameraOnIM(im);
  EXPECT_FLOAT_EQ(camera->GetTarget().x, 300.0f);
  EXPECT_FLOAT_EQ(camera->GetTarget().z, 400.0f);

  g_nextMessages = 0;
  // The camera is on its way here too, so it is the lack of a tutorial that lets the next message
  // through.
  getHUDManager()->ShowNextIM();
  EXPECT_EQ(g_nextMessages, 1) << "outside a tutorial the next message comes at once";
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  tutorial->LoadTutorial(1, "Tutorials/none.xml");
  ASSERT_TRUE(tutorial->IsInTutorial());
  getHUDManager()->ShowNextIM();
  EXPECT_EQ(g_nextMessages, 1) << "the camera is still on its way";
  // Puts the camera on its target at once, which is the arrival the tutorial waits for.
  camera->SnapToTargets();
  getHUDManager()->ShowNextIM();
  EXPECT_EQ(g_nextMessages, 2);
  TutorialManager_c::Destroy();
  getHUDManager()->ReleaseInterfaces();
}

TEST(HUDManagerTest, MarkersWithoutACameraStayAndDisabledOnesGo) {
  Match match(0);
  RecordedHUD hud;
  GameRenderView_c view;  // no camera controller
  OffScreenMarkers_c* markers = getHUDManager()->GetOffScreenMarkers();
  ASSERT_NE(markers, nullptr);
  getHUDManager()->EnableOffScreenMarkers(true);
  // A square screen from 0 to 100 with its centre at 50, 50, and a projection that returns the
  // point unchanged. A target at 150, 50 is therefore beyond the right edge and gets a marker.
  const OffScreenMarkers_c::View_s screen{{{0, 0}, {100, 0}, {0, 100}, {100, 100}},
                                          {50, 50},
                                          [](OffScreenMarkers_c::Point_s p, const void*) { return p; },
                                          nullptr};
  markers->Build(screen, {{{150, 50}, 1, 0, 0}});
  ASSERT_EQ(markers->GetMarkers().size(), 1u);
  getHUDManager()->Update();
  EXPECT_EQ(markers->GetMarkers().size(), 1u) << "kept without a camera";
  getHUDManager()->EnableOffScreenMarkers(false);
  // The markers are looked at after this update, the one that follows switching them off.
  getHUDManager()->Update();
  EXPECT_TRUE(markers->GetMarkers().empty());
}

TEST(HUDManagerTest, WithoutTheUISystemEveryCallIsANoOp) {
  HUDManager_c* manager = getHUDManager();
  manager->CreateInterfaces();
  EXPECT_FALSE(manager->IsCreated());
  manager->ShowMainHUD(true);
  // The flag must not stick without a screen to show, so processing still reads as inactive below.
  manager->SetProcessingActive(true);
  EXPECT_FALSE(manager->IsProcessingActive());
  EXPECT_FALSE(manager->IsPointOverHUD(10, 10));
  EXPECT_TRUE(manager->Update());
  // The manager is shared and would outlive the test, so it is removed here and a later test
  // starts with a new one.
  destroyHUDManager();
}

}  // namespace
