/*
 * Runs the HUD manager and its screens over recording movies, then compares the calls those movies
 * logged and the state the screens report with expected values. A fixture test calls the manager
 * or a screen, fires a movie callback or advances the UI by a frame, and then reads the log by
 * movie path and method name. The input and tutorial controllers, mounted files and the match are
 * shared state reached without being passed in, so a test that creates one also takes it down. The
 * tests outside the fixture exercise labels, tokens, hint lists and off-screen markers without a
 * recorded HUD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/VisualEffects.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/OffScreenMarkers.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/ui/hud/RecordedHUD.h"

namespace {

using Strings = std::vector<std::string>;

// The recorded HUD is a member, so its screens are built before SetUp creates the sound manager
// and are torn down after TearDown has destroyed it.
class HUDScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { m_sounds = SoundManager_c::Create(); }
  void TearDown() override { SoundManager_c::Destroy(); }
  HUDManager_c* Manager() const { return getHUDManager(); }
  // A movie that was never loaded also gives an empty list, so expecting no calls does not prove
  // that the screen exists.
  Strings Calls(const char* path, const char* method) const { return m_hud.Calls(path, method); }
  // Dereferences without a check: the path must belong to a screen that has already loaded its
  // movie.
  uikit::RecordingMovie& Movie(const char* path) const { return *m_hud.Movie(path); }
  void Frame(float seconds = 0.016f) { m_hud.GetSystem()->Update(seconds); }

  SoundManager_c* m_sounds = nullptr;
  RecordedHUD m_hud;
};

TEST(HUDTimeLabel, TenthsAreRoundedHalfUp) {
  // 12350 ms is 12.35 s, exactly half a tenth, and goes up to 12.4. Near zero, 49 ms stays at 0.0
  // while 50 ms already gives 0.1.
  const struct {
    float ms;
    const char* label;
  } cases[] = {{12340, "12.3s"}, {12350, "12.4s"}, {0, "0.0s"}, {49, "0.0s"}, {50, "0.1s"}};
  for (const auto& c : cases) EXPECT_EQ(HUDInterface_c::TimeLabel(c.ms), c.label) << c.ms;
}

TEST(HUDTokens, EveryTokenIsReplacedAndATextWithoutMissionIsUnchanged) {
  HJMission mission;
  mission.turnLimit = 7;
  // The token stands twice in the text, so replacing only the first occurrence would fail here.
  EXPECT_EQ(HUDInterface_c::ReplaceTokens("findturnlimit of findturnlimit", &mission), "7 of 7");
  EXPECT_EQ(HUDInterface_c::ReplaceTokens("findturnlimit", nullptr), "findturnlimit");
}

TEST(HUDTokens, TheBoxesCountSideOnesUnitsInPlayAndWhatItGotOut) {
  // The simulation has to be running before the match is registered, and it is shut down only
  // after the match has been deleted through deleteObject.
  Sim::init();
  auto* match = new VorskManager;
  ASSERT_TRUE(match->registerObject());
  match->setCurrentWorld(new WorldState);
  PlayerData data;
  const struct {
    int team;
    bool alive;
    int boxes;
  } units[] = {{1, true, 2}, {1, false, 1}, {1, false, 0}, {2, true, 4}};
  // The ids repeat between units, as each unit counts from 0. The team 2 unit holds four boxes,
  // more than the expected total of 3, so its boxes cannot be part of the count.
  for (const auto& u : units) {
    auto* unit = new Player(&data, "");
    unit->setTeam(u.team);
    unit->alive = u.alive ? 1 : 0;
    for (int i = 0; i < u.boxes; ++i) unit->collectedBoxIds.PushBack(i);
    match->getCurrentWorld()->addUnit(unit);
  }
  // The score is a float, yet the text must show a plain "1" without decimals.
  match->getCurrentWorld()->teamScores[1] = 1.0f;
  HJMission mission;
  EXPECT_EQ(HUDInterface_c::ReplaceTokens("boxesCarried carried, boxesEscaped out", &mission),
            "3 carried, 1 out");
  EXPECT_EQ(HUDInterface_c::ReplaceTokens("boxesCarried", nullptr), "boxesCarried");
  match->deleteObject();
  Sim::shutdown();
}

TEST_F(HUDScreensTest, TheTimelineAndTheTurnTimesAreSentOncePerChange) {
  HUDInterface_c* hud = Manager()->GetMainHUD();
  Manager()->ShowMainHUD(true);
  hud->SetTimelinePosition(0.5f, 12340);
  // Two updates follow a single change of position, and the log must still hold exactly one
  // SetTimeline call.
  Frame();
  Frame();
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "SetTimeline"), Strings{"number 0.5, string \"12.3s\""});
  hud->SetPrevNextTurns(1, true, false, 5000, 10000);
  hud->SetPrevNextTurns(1, true, false, 5000, 10000);
  // Turn times are whole seconds without tenths, 5000 ms giving "5s", unlike the timeline label,
  // which keeps one decimal.
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "SetTurnStartEndStrings").back(),
            "string \"5s\", string \"10s\"");
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "SetTurnStartEndStrings").size(), 2u);
}

TEST_F(HUDScreensTest, TheSpeakerSoundPlaysOncePerSpeakerAndTheMessageHoldsTheInput) {
  IMMessage first;
  first.who = "BQ_One";
  first.text = "a";
  IMMessage second;
  // The name differs from the first one only in case, and must count as the same speaker.
  second.who = "bq_one";
  second.text = "b";
  Manager()->ShowIM(&first, nullptr, false);
  // Taken after the first message, so the later comparison shows only whether the second one
  // played a sound.
  const int plays = m_sounds->GetPlayCount();
  EXPECT_EQ(m_sounds->GetLastEffectId(), qvl::hashString("BqPopup"));
  Manager()->ShowIM(&second, nullptr, false);
  EXPECT_EQ(m_sounds->GetPlayCount(), plays);
  EXPECT_TRUE(Manager()->GetMainHUD()->HoldsInput());
  Manager()->HideIM();
  EXPECT_FALSE(Manager()->GetMainHUD()->HoldsInput());
  EXPECT_FALSE(Manager()->IsShowingIM());
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "hideIM").size(), 1u);
}

TEST_F(HUDScreensTest, CollapsingTwiceShowsOnceAndTheButtonModesAreNumbered) {
  Manager()->SetMainHUDCollapsed(true, true);
  Manager()->SetMainHUDCollapsed(true, true);
  // Collapsing invokes Show on the movie and expanding invokes Hide. The second identical request
  // adds no call, because the HUD is already collapsed.
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "Show"), Strings{"bool true"});
  EXPECT_FALSE(Manager()->IsMainHUDExpanded());
  Manager()->ToggleMainHUDCollapsed(false);
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "Hide"), Strings{"bool false"});
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "EnableButtonControl").back(), "bool true");
  // CONFIRM gives mode 1 and BID mode 2; a name that is neither falls back to 0.
  for (const char* name : {"CONFIRM", "BID", "OTHER"}) Manager()->SetConfirmButtonMode(qvl::hashString(name));
  EXPECT_EQ(Calls(HUDInterface_c::kMoviePath, "SetConfirmButtonMode"),
            (Strings{"int 1", "int 2", "int 0"}));
}

TEST_F(HUDScreensTest, ATutorialStepInThePlaybacksContextHoldsDraggingBackOutsideThePlayback) {
  // The tutorial is read from memory through the mount. The mount is given the address of this
  // local file system, so it has to be unmounted before the test returns.
  qvl::RamFileSystem_c files;
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  mounts->Mount("Tutorials/", &files, false);
  const std::string text =
      "<tutorial><step type=\"pausePlayback_3yRMoh\"><allow context=\"playback_TQU39\"/></step>"
      "<step type=\"cameraMove_1vRU4T\"/></tutorial>";
  qvl::Stream_c* out = mounts->OpenWrite("Tutorials/drag.xml", false, 0);
  ASSERT_NE(out, nullptr);
  out->Write(text.data(), static_cast<std::int32_t>(text.size()));
  // Deleting the stream ends the write before LoadTutorial opens the same path.
  delete out;
  InputController_c* input = InputController_c::Create();
  TutorialManager_c* tutorial = TutorialManager_c::Create();
  uikit::RecordingMovie& movie = Movie(HUDInterface_c::kMoviePath);
  EXPECT_TRUE(movie.Fire("CheckDragEnable").GetBool()) << "no tutorial";
  tutorial->LoadTutorial(1, "Tutorials/drag.xml");
  EXPECT_FALSE(movie.Fire("CheckDragEnable").GetBool()) << "a step in the playback's context";
  // The same step is still active here; only the input mode changes, and that alone turns the
  // answer from false to true.
  input->SetMode(11, 0.0f);
  EXPECT_EQ(input->GetMode(), 11);
  EXPECT_TRUE(movie.Fire("CheckDragEnable").GetBool()) << "in the playback mode";
  input->SetMode(0, 0.0f);
  // Back in mode 0 dragging would be refused again, so the event has to move the tutorial on to
  // its second step, which allows no context, for the answer to be true.
  tutorial->PostEventType(35);
  EXPECT_TRUE(movie.Fire("CheckDragEnable").GetBool()) << "a step of another context";
  TutorialManager_c::Destroy();
  InputController_c::Destroy();
  mounts->Unmount("Tutorials/");
}

TEST_F(HUDScreensTest, TheHUDsButtonsReachTheModeAndTheInputController) {
  // Counts the presses that get through. It lives on the stack, so the controller pointing to it
  // is destroyed before the test ends.
  struct Mode : ActionMode {
    void onConfirmButton() override { ++confirms; }
    int confirms = 0;
  } mode;
  InputController_c* input = InputController_c::Create();
  input->SetCurrentMode(&mode);
  uikit::RecordingMovie& movie = Movie(HUDInterface_c::kMoviePath);
  movie.Fire("ConfirmButtonPress");
  movie.Fire("PlayPause");
  movie.Fire("HideTimebar");
  EXPECT_EQ(mode.confirms, 1);
  // The two playback buttons are counted apart: PlayPause is request 0 and HideTimebar is request
  // 1.
  EXPECT_EQ(input->GetPlaybackRequests(0), 1);
  EXPECT_EQ(input->GetPlaybackRequests(1), 1);
  EXPECT_TRUE(movie.Fire("CheckDragEnable").GetBool());
  IMMessage im;
  im.who = "BQ";
  im.text = "x";
  Manager()->ShowIM(&im, nullptr, false);
  movie.Fire("ConfirmButtonPress");
  EXPECT_EQ(mode.confirms, 1) << "no button while a message shows";
  Manager()->HideIM();
  InputController_c::Destroy();
}

TEST_F(HUDScreensTest, TheWheelHighlightsOnlyOffASegmentAndTakesInputOnTheThirdUpdate) {
  ControlWheelInterface_c* wheel = Manager()->GetCommandWheel();
  uikit::RecordingMovie& movie = Movie(ControlWheelInterface_c::kMoviePath);
  movie.Fire("SegmentOver", {uikit::Value(2)});
  // While the pointer is over segment 2 the request is refused and nothing reaches the movie,
  // which is why the log below holds a single call, for 5.
  EXPECT_FALSE(Manager()->HighlightWheelSegment(5));
  movie.Fire("SegmentOut");
  EXPECT_TRUE(Manager()->HighlightWheelSegment(5));
  EXPECT_EQ(Calls(ControlWheelInterface_c::kMoviePath, "HighlightSegment"), Strings{"uint 5"});

  Manager()->SetCommandWheelShown(true);
  // Showing the wheel does not make it take input at once: two updates pass with input refused,
  // and the third lets it in.
  Frame();
  Frame();
  EXPECT_FALSE(wheel->AcceptsInput());
  Frame();
  EXPECT_TRUE(wheel->AcceptsInput());
  // Drops the calls made while the wheel was shown, so that the hide's own call is the only one
  // compared.
  m_hud.ClearLogs();
  Manager()->SetCommandWheelShown(false);
  EXPECT_EQ(Calls(ControlWheelInterface_c::kMoviePath, "SetWheelPosToMouse"),
            Strings{"bool true, number 0, number 0"});

  IMMessage im;
  im.who = "BQ";
  im.text = "x";
  Manager()->ShowIM(&im, nullptr, false);
  movie.Fire("SegmentOver", {uikit::Value(3)});
  // A hover is ignored while a message shows, so the chosen segment stays at -1, meaning none.
  EXPECT_EQ(wheel->GetChosenSegment(), -1);
  Manager()->HideIM();
}

TEST_F(HUDScreensTest, TheHintTimerRunsFromTheMovieOrAtOnceAndAHeldBarRunsNone) {
  HintBarInterface_c* bar = Manager()->GetHintBar();
  uikit::RecordingMovie& movie = Movie(HintBarInterface_c::kMoviePath);
  HintStringList waiting;
  waiting.addText("Move");
  // The entry now has both a text and an id. The movie must receive the text "Move", so a text
  // takes precedence over an id.
  waiting.entries[0].id = qvl::hashString("STR_SOMETHING");
  waiting.displayTime = 1.0f;
  Manager()->SetHintStrings(waiting, false);
  EXPECT_EQ(Calls(HintBarInterface_c::kMoviePath, "AddHintString"), Strings{"string \"Move\""});
  // Two seconds exceed the display time of one, so the bar would hide here if its timer were
  // already running.
  Frame(2.0f);
  EXPECT_TRUE(Calls(HintBarInterface_c::kMoviePath, "Hide").empty()) << "no timer before the movie";
  // The movie reports that it is no longer hidden, and this starts the one-second timer. After 0.5
  // s half of it is left, and a further 0.6 s brings the total to 1.1 s and hides the bar.
  movie.Fire("InterfaceHidden", {uikit::Value(false)});
  Frame(0.5f);
  EXPECT_TRUE(Calls(HintBarInterface_c::kMoviePath, "Hide").empty());
  Frame(0.6f);
  EXPECT_EQ(Calls(HintBarInterface_c::kMoviePath, "Hide").size(), 1u);

  HintStringList forever;
  // Starts without waiting for the movie, but the display time says to stay until cleared, so even
  // 100 s add no second Hide to the one logged above.
  forever.startNow = true;
  forever.displayTime = HintStringList::kUntilCleared;
  Manager()->SetHintStrings(forever, false);
  Frame(100.0f);
  EXPECT_EQ(bar->GetRemaining(), HintBarInterface_c::kNoTimer);
  EXPECT_EQ(Calls(HintBarInterface_c::kMoviePath, "Hide").size(), 1u);

  // The bar is not hidden yet, so this call sends nothing. Only after HideHintBar does the same
  // call reach the movie as SetMain.
  Manager()->ShowHintBarMain();
  EXPECT_TRUE(Calls(HintBarInterface_c::kMoviePath, "SetMain").empty());
  Manager()->HideHintBar(true);
  Manager()->ShowHintBarMain();
  EXPECT_EQ(Calls(HintBarInterface_c::kMoviePath, "SetHidden").size(), 1u);
  EXPECT_EQ(Calls(HintBarInterface_c::kMoviePath, "SetMain").size(), 1u);
}

TEST(HintStringList, EntriesPastTheTenthAreIgnored) {
  HintStringList list;
  // Ids run from 1 to 12, so the last entry kept, at index 9, has id 10, and ids 11 and 12 are
  // dropped.
  for (int i = 0; i < 12; ++i) list.addTextId(static_cast<std::uint32_t>(i + 1));
  EXPECT_EQ(list.count, 10);
  EXPECT_EQ(list.entries[9].id, 10u);
}

TEST_F(HUDScreensTest, TheOverlayLabelsIconsAndAnswer) {
  OverlayMessageInterface_c* overlay = Manager()->GetOverlayMessage();
  m_hud.ClearLogs();
  Manager()->SetOverlayMessage("Won", -1, 0);
  EXPECT_EQ(Calls(OverlayMessageInterface_c::kMoviePath, "SetOverlayMessageString"),
            Strings{"string \"Won\", string \"\""});
  EXPECT_EQ(Calls(OverlayMessageInterface_c::kMoviePath, "SetMessageButtonStrings"),
            Strings{"string \"\", string \"Continue\", string \"\", bool true"});

  VsMessageDesc desc;
  // The turn equals the limit, which makes the campaign line read "Last turn" while the versus
  // line still counts "Turn 3 of 3".
  desc.turn = 3;
  desc.turnLimit = 3;
  // Colours are packed as alpha, red, green, blue with a byte each. Green 0.5 is 127.5 of 255 and
  // is cut to 127, giving 0xFFFF7F00, or 4294934272.
  desc.AddPlayerIcon(0, 0, false, false, 1.0f, 0.5f, 0.0f, 1.0f);
  // Red 2.0 and green -1.0 lie outside the range and are clamped to 255 and 0, giving 0xFFFF0000,
  // or 4294901760.
  desc.AddPlayerIcon(1, 12, true, false, 2.0f, -1.0f, 0.0f, 1.0f);
  Manager()->ShowVsMessage(desc);
  EXPECT_EQ(Calls(OverlayMessageInterface_c::kMoviePath, "SetCampaignMessageString").back(),
            "string \"\", string \"\", string \"\", string \"Last turn\"");
  EXPECT_EQ(Calls(OverlayMessageInterface_c::kMoviePath, "SetVsMessageString").back(),
            "string \"\", string \"\", string \"\", string \"\", string \"Turn 3 of 3\"");
  EXPECT_EQ(Calls(OverlayMessageInterface_c::kMoviePath, "AddPlayerIcon"),
            (Strings{"uint 0, int -1, bool false, bool false, uint 4294934272",
                     "uint 1, int -1, bool true, bool false, uint 4294901760"}));

  struct Mode : ActionMode {
    void OnOverlayAnswer(bool answer) override { answers.push_back(answer); }
    std::vector<bool> answers;
  } mode;
  Manager()->ShowOverlayTimed(1.0f, &mode);
  uikit::RecordingMovie& movie = Movie(OverlayMessageInterface_c::kMoviePath);
  // Choosing an option only starts the fade. The overlay is expected to be gone once the movie
  // reports Finished, and by then the mode has received one answer, true for option 1.
  movie.Fire("OPTION_SELECTED", {uikit::Value(1)});
  EXPECT_TRUE(overlay->IsFadingOut());
  movie.Fire("Finished");
  EXPECT_EQ(mode.answers, std::vector<bool>{true});
  EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(HUDScreensTest, TheWheelFollowsThePointerOnlyWhenItMoves) {
  qvl::InputSystem_c input;
  input.mouse = new qvl::Mouse_c();
  // The position is sent as a fraction of a 960 by 544 screen: 480 / 960 is 0.5 and 136 / 544 is
  // 0.25. Moving x to 240 gives 0.25.
  input.mouse->x = 480;
  input.mouse->y = 136;
  m_hud.ClearLogs();
  Frame();
  // The pointer has not moved since the last update, so three updates give only two calls.
  Frame();
  input.mouse->x = 240;
  Frame();
  EXPECT_EQ(Calls(ControlWheelInterface_c::kMoviePath, "SetWheelPosToMouse"),
            (Strings{"bool false, number 0.5, number 0.25", "bool false, number 0.25, number 0.25"}));
}

TEST_F(HUDScreensTest, TheOverlayTimerStopsInThePauseAndTheHoldKeepsTheOverlayUp) {
  Sim::init();
  VorskManager& match = *new VorskManager;
  ASSERT_TRUE(match.registerObject());
  OverlayMessageInterface_c* overlay = Manager()->GetOverlayMessage();
  Manager()->ShowOverlayTimed(1.0f, nullptr);
  match.inGamePause = true;
  // Five seconds would use up the one-second timer many times over, but the pause leaves all of
  // it.
  Frame(5.0f);
  EXPECT_EQ(overlay->GetRemaining(), 1.0f);
  match.inGamePause = false;
  match.overlayHold = true;
  Frame(1.5f);
  // The timer is set to -1 when it runs out; subtracting 1.5 from 1.0 would have left -0.5. The
  // hold stops the fade, not the countdown.
  EXPECT_EQ(overlay->GetRemaining(), -1.0f);
  EXPECT_FALSE(overlay->IsFadingOut()) << "held";
  match.overlayHold = false;
  Manager()->ShowOverlayTimed(1.0f, nullptr);
  Frame(1.5f);
  EXPECT_TRUE(overlay->IsFadingOut());
  match.deleteObject();
  Sim::shutdown();
}

TEST_F(HUDScreensTest, TheLoadBarIsClampedToItsRange) {
  // 1.7 is cut to 1 and -0.2 is raised to 0, while 0.6 passes through unchanged.
  for (float fraction : {1.7f, -0.2f, 0.6f}) Manager()->SetProcessingProgress(fraction);
  EXPECT_EQ(Calls(ProcessingScreenInterface_c::kMoviePath, "SetLoadBar"),
            (Strings{"number 1", "number 0", "number 0.6"}));
}

// Stands in for the projection, so that ground positions in these tests are screen positions too.
OffScreenMarkers_c::Point_s identity(OffScreenMarkers_c::Point_s p, const void*) { return p; }

TEST(OffScreenMarkersTest, UnitsOutsideTheViewGetAMarkerShrinkingWithTheirDistance) {
  // ScaleAt takes a squared distance and falls linearly in that square, from 1 at 16 to 0.5 at
  // 480. For 248 this is 1 - 0.5 * (61504 - 256) / (230400 - 256), about 0.867; a fall linear in
  // the distance itself would give 0.75.
  EXPECT_EQ(OffScreenMarkers_c::ScaleAt(16 * 16), 1.0f);
  EXPECT_EQ(OffScreenMarkers_c::ScaleAt(480 * 480), 0.5f);
  EXPECT_NEAR(OffScreenMarkers_c::ScaleAt(248 * 248), 0.867f, 0.001f);
  OffScreenMarkers_c markers;
  const OffScreenMarkers_c::View_s view{
      {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, {50, 50}, &identity, nullptr};
  std::vector<OffScreenMarkers_c::Unit_s> units(30, {{50, 50}, 1, 0, 0});  // inside
  units[0].ground = {50, -16};   // above the top edge
  units[1].ground = {150, 50};   // right
  units[29].ground = {500, 500};  // past the 24th: never examined
  markers.Build(view, units);
  EXPECT_TRUE(markers.GetMarkers().empty()) << "disabled";
  markers.SetEnabled(true);
  markers.Build(view, units);
  ASSERT_EQ(markers.GetMarkers().size(), 2u);
  // Direction 1 is the top edge and 4 the right one. A marker sits 8 inside its edge, hence y 8
  // here and x 100 - 8 = 92 below. The first unit is 16 beyond the edge, where the scale is still
  // exactly 1.
  EXPECT_EQ(markers.GetMarkers()[0].direction, 1u);
  EXPECT_EQ(markers.GetMarkers()[0].y, 8.0f);
  EXPECT_EQ(markers.GetMarkers()[0].scale, 1.0f);
  EXPECT_EQ(markers.GetMarkers()[1].direction, 4u);
  EXPECT_EQ(markers.GetMarkers()[1].x, 92.0f);
}

// Each arrow is a square in clip space around its marker, its texture's top
// turned towards the edge it points at; all go in one indexed draw.
TEST(OffScreenMarkersTest, ArrowsAreQuadsTurnedTowardsTheirEdgeDrawnTogether) {
  OffScreenMarker left;
  left.direction = 2;
  left.x = 8.0f;
  left.y = 360.0f;
  left.red = 0.5f;
  OffScreenMarkers_c::Vertex_s quad[4];
  OffScreenMarkers_c::WriteQuad(left, 1280.0f, 720.0f, quad);
  // The centre (-0.9875, 0); the texture's top edge (its first two corners)
  // lies towards -x, half a size 0.025 away.
  EXPECT_NEAR((quad[0].x + quad[1].x) / 2, -0.9875f - 0.025f, 1e-6f);
  EXPECT_NEAR((quad[0].y + quad[1].y) / 2, 0.0f, 1e-6f);
  EXPECT_NEAR((quad[2].x + quad[3].x) / 2, -0.9875f + 0.025f, 1e-6f);
  EXPECT_EQ(quad[0].v, 0.0f);
  EXPECT_EQ(quad[2].v, 1.0f);
  EXPECT_EQ(quad[3].red, 0.5f);
  // The test sets only red, so the alpha of 0.8 comes from the marker code.
  EXPECT_EQ(quad[3].alpha, 0.8f);
  OffScreenMarker farAway = left;
  farAway.scale = 0.5f;
  OffScreenMarkers_c::WriteQuad(farAway, 1280.0f, 720.0f, quad);
  // The full side is 0.05, and a scale of 0.5 halves it. The difference shows up in y because the
  // texture's top edge is turned to stand upright.
  EXPECT_NEAR(quad[1].y - quad[0].y, 0.025f, 1e-6f);

  qvl::NullGraphics systems;
  qvl::VisualEffects_c* effects = qvl::CreateVisualEffects(nullptr);
  auto* material = new qvl::Material_c();
  // This is the test's own reference. It keeps the material readable until the Release at the end,
  // after the effects object has been deleted.
  material->AddRef();
  effects->AddMaterialNode(qvl::hashFnv1String("OffScreenMarker", qvl::kFnv1OffsetBasis), material);
  {
    // The inner scope destroys the markers while the effects and the material still exist.
    OffScreenMarkers_c markers;
    markers.Draw(1280.0f, 720.0f);  // no markers: nothing drawn
    markers.SetEnabled(true);
    const OffScreenMarkers_c::View_s view{
        {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, {50, 50}, &identity, nullptr};
    markers.Build(view, {{{50, -16}, 1, 0, 0}, {{150, 50}, 0, 1, 0}, {{-60, 50}, 0, 0, 1}});
    ASSERT_EQ(markers.GetMarkers().size(), 3u);
    markers.Draw(1280.0f, 720.0f);
    // The draw is counted when the recorded commands are replayed, so the statistics are read only
    // after this call.
    systems.graphics->ExecuteCommandList();
    const qvl::ReplayStats_s& stats = systems.graphics->GetReplayStats();
    EXPECT_EQ(stats.drawCalls, 1);
    // Three markers of four corners give 12 vertices, and two triangles each give 6 primitives.
    // The single draw call also shows that the empty Draw above added none.
    EXPECT_EQ(stats.vertices, 12);
    EXPECT_EQ(stats.primitives, 6);
    const qvl::MaterialRenderState& state = material->GetRenderState();
    EXPECT_FALSE(state.zEnable);
    EXPECT_FALSE(state.zWrites);
    EXPECT_TRUE(state.alphaBlend);
  }
  delete effects;
  material->Release();
}

}  // namespace
