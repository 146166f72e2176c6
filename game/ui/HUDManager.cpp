/*
 * Owns the in-match HUD screens and passes the match's requests on to them. Screens are kept as
 * handles and looked up on each use, so a call for a screen that is absent does nothing or returns
 * a neutral answer. CreateInterfaces must run before the forwarding methods have an effect, and
 * ReleaseInterfaces puts the manager back to where it can create again. Update carries the match's
 * time and turn to the timeline, rebuilds the off-screen markers and places the multiplayer
 * indicator. In-game messages also steer the camera, the time bar and the command wheel, with
 * extra rules during a tutorial.
 */
#include "game/ui/HUDManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/memory/Singleton.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/TutorialManager.h"
#include "game/campaign/TutorialStep.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/ControlWheelInterface.h"
#include "game/ui/hud/HUDInterface.h"
#include "game/ui/hud/HintBarInterface.h"
#include "game/ui/hud/IMCameraFocus.h"
#include "game/ui/hud/MPHudIndicatorInterface.h"
#include "game/ui/hud/OffScreenMarkers.h"
#include "game/ui/hud/OverlayMessageInterface.h"
#include "game/ui/hud/ProcessingScreenInterface.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

namespace {

// The single manager: made by the first getHUDManager call and deleted by destroyHUDManager, after
// which another getHUDManager call makes a new one.
HUDManager_c* g_hud = nullptr;

constexpr int kOnlineMatch = 3;
constexpr int kTutorialMatch = 2;

// Null when there is no UI system; Ready and CreateInterfaces test this before they touch a
// screen.
qvl::ScaleformSystem_c* ui() { return qvl::ScaleformSystem_c::GetInstance(); }

// The input level of the match (the in-match controller's), which the
// turn transition gives the input to.
constexpr int kMatchInputGroup = 2;

// The cast is unchecked, so T must be the type the handle was created with. Handle 0 stands for no
// screen, and callers must test the result for null.
template <typename T>
T* screenOf(std::uint32_t handle) {
  qvl::ScaleformSystem_c* system = ui();
  if (!system || handle == 0) return nullptr;
  return static_cast<T*>(system->GetInterface(handle, false));
}

// The screen of the name, made when missing, with its movie loaded and on
// its layer; 0 when its movie does not load.
template <typename T>
std::uint32_t createScreen(const char* name, std::uint32_t layer, T** out) {
  // Not tested for null here: the caller has to make sure that the UI system exists, as
  // CreateInterfaces does.
  qvl::ScaleformSystem_c* system = ui();
  T* screen = nullptr;
  const std::uint32_t handle = system->CreateInterface(name, &screen);
  if (!screen->Load(nullptr)) {
    // The interface already exists when its movie fails to load, so its handle is given back. The
    // caller then stores 0 and a later lookup finds no screen.
    system->ReleaseHandle(handle);
    *out = nullptr;
    return 0;
  }
  getInterfaceLayerManager()->SetLayer(handle, layer);
  // The HUD answers the player in the match, on the match's input level.
  screen->MoveToInputGroup(kMatchInputGroup);
  *out = screen;
  return handle;
}

// Takes the handle by reference and leaves it at 0, so a second release does nothing. The screen
// leaves its layer before its handle is released, while the handle still names a live interface.
void releaseScreen(std::uint32_t& handle) {
  qvl::ScaleformSystem_c* system = ui();
  if (system && handle != 0 && system->GetInterface(handle, false)) {
    getInterfaceLayerManager()->RemoveInterface(handle);
    system->ReleaseHandle(handle);
  }
  handle = 0;
}

// Asks the tutorial manager whether a tutorial is running, whereas tutorialMatch goes by the match
// type. The hint texts and messages use the first, the hint bar's visibility the second.
bool inTutorial() {
  const TutorialManager_c* tutorial = getTutorialManager();
  return tutorial && tutorial->IsInTutorial();
}

bool tutorialMatch() {
  const VorskManager* match = VorskManager::getInstance();
  return match && match->getMatchType() == kTutorialMatch;
}

// The game view's camera controller when it is the top-down one.
// The tutorial's context of the playback controls.
constexpr std::int32_t kPlaybackContext = 11;

// In a tutorial the next message waits until the camera has arrived where
// the last one sent it.
bool tutorialWaitsForCamera() {
  const TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return false;
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  // With no view or no camera controller there is nothing to wait for, and the messages may go on.
  const CameraController_c* camera = view ? asCameraController(view->GetCameraController()) : nullptr;
  if (camera == nullptr) return false;
  // The softened target is where the camera looks at present, and the plain target is where it is
  // heading.
  const qvl::Vector3_s& at = camera->GetSoftenedTarget().GetCurrent();
  const CameraTarget_s to = camera->GetTarget();
  const float dx = to.x - at.x, dy = to.y - at.y, dz = to.z - at.z;
  // Squared distances save a square root: 0.01 stands for 0.1 units. A camera 0.2 units away gives
  // 0.04 and the message waits; at 0.05 units it gives 0.0025 and the message may go on.
  return dx * dx + dy * dy + dz * dz >= 0.01f;
}

// Callers must expect null, as when there is no view; focusing and restoring are then skipped.
TopDownCameraController_c* topDownCamera() {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  return view ? asTopDownCameraController(view->GetCameraController()) : nullptr;
}

}  // namespace

HUDManager_c* getHUDManager() {
  if (!g_hud) g_hud = new HUDManager_c();
  return g_hud;
}

// Unlike getHUDManager this never makes the manager, so the result may be null.
HUDManager_c* findHUDManager() { return g_hud; }

void destroyHUDManager() {
  delete g_hud;
  g_hud = nullptr;
}

HUDManager_c::~HUDManager_c() { ReleaseInterfaces(); }

// True says that CreateInterfaces has run and the UI system is still there, not that each screen
// loaded. That is why the methods below test their screen as well.
bool HUDManager_c::Ready() const { return m_created && ui(); }

HUDInterface_c* HUDManager_c::GetMainHUD() const { return screenOf<HUDInterface_c>(m_mainHUD); }
ProcessingScreenInterface_c* HUDManager_c::GetProcessingScreen() const {
  return screenOf<ProcessingScreenInterface_c>(m_processingScreen);
}
OverlayMessageInterface_c* HUDManager_c::GetOverlayMessage() const {
  return screenOf<OverlayMessageInterface_c>(m_overlayMessage);
}
ControlWheelInterface_c* HUDManager_c::GetCommandWheel() const {
  return screenOf<ControlWheelInterface_c>(m_commandWheel);
}
HintBarInterface_c* HUDManager_c::GetHintBar() const { return screenOf<HintBarInterface_c>(m_hintBar); }
WaitBarInterface_c* HUDManager_c::GetWaitBar() const { return screenOf<WaitBarInterface_c>(m_waitBar); }
MPHudIndicatorInterface_c* HUDManager_c::GetMPIndicator() const {
  return screenOf<MPHudIndicatorInterface_c>(m_mpIndicator);
}

// Until CreateInterfaces has found a save game there are no preferences, and both options count as
// switched on. The pointer refers to the save game's own preferences, so a later change there is
// seen at once.
bool HUDManager_c::HintsBarOption() const { return !m_prefs || m_prefs->hintsBar; }
bool HUDManager_c::UnitMarkersOption() const { return !m_prefs || m_prefs->unitIndicators; }

void HUDManager_c::CreateInterfaces() {
  // The preferences as a pending load leaves them: the options read here.
  if (QVLHJSaveGame_c* save = QVLHJSaveGame_c::GetInstance()) m_prefs = &save->Prefs();
  // A second call still refreshes the preferences pointer above, but makes no screens. Without a
  // UI system m_created stays false, so the call can be repeated later.
  if (!ui() || m_created) return;
  // Each screen is made only when its handle finds none. A movie that fails to load leaves the out
  // pointer null and the others are still made.
  if (!GetMainHUD()) {
    HUDInterface_c* hud = nullptr;
    m_mainHUD = createScreen("MainHUD", kMainHUDLayer, &hud);
    if (hud) hud->SetAcceptsInput(true);
  }
  if (!GetProcessingScreen()) {
    ProcessingScreenInterface_c* processing = nullptr;
    m_processingScreen = createScreen("QVLProcessingScreen", kProcessingLayer, &processing);
  }
  if (!GetOverlayMessage()) {
    OverlayMessageInterface_c* overlay = nullptr;
    m_overlayMessage = createScreen("QVLOverlayMess", kOverlayLayer, &overlay);
  }
  if (!GetCommandWheel()) {
    ControlWheelInterface_c* wheel = nullptr;
    m_commandWheel = createScreen("QVLCommandWheel", kWheelLayer, &wheel);
    // The wheel starts hidden; ToggleMainHUDCollapsed and SetCommandWheelShown bring it up.
    if (wheel) wheel->SetShown(false);
  }
  if (!GetHintBar()) {
    HintBarInterface_c* hints = nullptr;
    m_hintBar = createScreen("QVLHintBar", kHintBarLayer, &hints);
  }
  if (!GetWaitBar()) {
    WaitBarInterface_c* waitBar = nullptr;
    m_waitBar = createScreen("QVLWaitBar", kWaitBarLayer, &waitBar);
    if (waitBar) waitBar->SetAcceptsInput(false);
  }
  const VorskManager* match = VorskManager::getInstance();
  // The indicator belongs to a live online match only, so a replay of one does not get it.
  if (match && match->getMatchType() == kOnlineMatch && !match->playingReplayTheatre) {
    MPHudIndicatorInterface_c* indicator = nullptr;
    m_mpIndicator = createScreen("QVLMPHudIndicator", kIndicatorLayer, &indicator);
    if (indicator) {
      indicator->Hide();
      indicator->SetAcceptsInput(false);
      // Place 1 is the normal position. It stays 0 when no indicator was made, and Update then
      // skips the placing.
      m_mpIndicatorPlace = 1;
    }
  }
  if (!m_markers) m_markers = std::make_unique<OffScreenMarkers_c>();
  if (HUDInterface_c* hud = GetMainHUD()) {
    hud->SetTimelineScale(kHUDScale);
    hud->SetCommandButtonsScale(kHUDScale);
  }
  if (HintBarInterface_c* hints = GetHintBar()) hints->SetScale(kHUDScale);
  if (MPHudIndicatorInterface_c* indicator = GetMPIndicator()) indicator->SetScale(kHUDScale);
  // Set even if some movies did not load; their methods simply find no screen.
  m_created = true;
}

void HUDManager_c::ReleaseInterfaces() {
  // A message still up gives the input and the camera back first, so that
  // the next match has them.
  if (HUDInterface_c* hud = GetMainHUD()) hud->HideIM();
  releaseScreen(m_mainHUD);
  releaseScreen(m_processingScreen);
  releaseScreen(m_overlayMessage);
  // These four are made only by a CreateInterfaces that runs to its end, so without m_created
  // there is nothing to release.
  if (m_created) {
    releaseScreen(m_commandWheel);
    releaseScreen(m_hintBar);
    releaseScreen(m_waitBar);
    releaseScreen(m_mpIndicator);
  }
  m_markers.reset();
  // The preferences belong to the save game, so the pointer is only dropped, not deleted.
  m_prefs = nullptr;
  m_mpIndicatorPlace = 0;
  m_pendingMPState.reset();
  m_processingActive = false;
  // No real turn has these values, so the first Update of the next match sends its turn to the
  // timeline again.
  m_lastTurnIndex = -1;
  m_lastTurnNumber = -1;
  m_created = false;
}

bool HUDManager_c::Update() {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  VorskManager* match = VorskManager::getInstance();
  // The result is true on this path as well as at the end, so it does not tell whether anything
  // was updated.
  if (!hud || !match) return true;
  // Once the match has ended and playback has reached the start of the turn after the last, the
  // timeline is held full. Turn changes and the play button are not followed in this state.
  if (match->endReached && match->turnStartTime <= match->playbackTime) {
    hud->SetTimelinePosition(1.0f, match->turnStartTime);
  } else {
    hud->SetTimelinePosition(match->getTurnFraction(), match->playbackTime);
    const int index = match->getPlaybackTurnIndex();
    const int number = match->getTurnNumber();
    // The turn data goes to the movie only when the shown turn, the number of turns or the turn's
    // end time has changed. The stored number is one higher than the match's, and the comparison
    // adds the same one.
    if (index != m_lastTurnIndex || number + 1 != m_lastTurnNumber ||
        match->turnEndTime != m_lastTurnEnd) {
      const float length = match->turnEndTime - match->turnStartTime;
      // Takes all turns to be as long as the current one. With index 2 and a length of 5 the turn
      // runs from 10 to 15; if the turn number is 3, both the previous and the next turn are
      // offered, while at index 0 there is no previous one.
      const float start = static_cast<float>(index) * length;
      hud->SetPrevNextTurns(index, index != 0, index != number, start, start + length);
      // Replaces the position sent above, so a newly shown turn starts at its left end; the next
      // Update sends the true fraction.
      hud->SetTimelinePosition(0.0f, start);
      m_lastTurnIndex = index;
      m_lastTurnNumber = number + 1;
      m_lastTurnEnd = match->turnEndTime;
    }
    if (match->playing != m_lastPlaying) {
      // The flag passed is the paused state, the opposite of playing.
      hud->SetPlayPaused(!match->playing);
      m_lastPlaying = match->playing;
    }
  }
  // Runs in both branches, since the camera can move while the timeline stands still.
  UpdateOffScreenMarkers();
  if (m_mpIndicatorPlace != 0) UpdateMPIndicatorPlace();
  return true;
}

void HUDManager_c::RefreshIMAndHintBar() {
  if (!Ready()) return;
  if (HUDInterface_c* hud = GetMainHUD()) hud->RefreshIM();
  // Asks for visibility, but the player's option or the tutorial match still decides inside
  // SetHintBarVisible.
  SetHintBarVisible(true);
}

void HUDManager_c::ShowMainHUD(bool show) {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  if (!hud) return;
  hud->SetAcceptsInput(show);
  hud->SetShown(show);
  // Kept apart from the screen's own state because RenderOffScreenMarkers reads it each time it
  // draws.
  m_mainHUDShown = show;
  // The markers point at units out of view while the player sees the HUD.
  EnableOffScreenMarkers(show);
}

bool HUDManager_c::IsMainHUDExpanded() const {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  // No HUD counts as expanded.
  return !hud || !hud->IsCollapsed();
}

void HUDManager_c::SetMainHUDCollapsed(bool collapse, bool animate) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetCollapsed(collapse, animate);
}

void HUDManager_c::ToggleMainHUDCollapsed(bool animate) {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  if (!hud) return;
  if (ControlWheelInterface_c* wheel = GetCommandWheel()) {
    const InputController_c* input = InputController_c::Instance();
    // Tested before the toggle below, so an expanded HUD here is one about to collapse, and the
    // wheel goes with it. When it opens again, the wheel returns only if the input is still in the
    // command wheel's mode.
    if (!hud->IsCollapsed())
      wheel->SetShown(false);
    else if (input && input->GetMode() == InputController_c::kModeCommandWheel)
      wheel->SetShown(true);
  }
  hud->ToggleCollapsed(animate);
}

void HUDManager_c::SetMainHUDActive(bool active) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetAcceptsInput(active);
}

void HUDManager_c::SetMainHUDInput(bool active, std::uint32_t priority) {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  if (!hud) return;
  hud->SetAcceptsInput(active);
  hud->MoveToInputGroup(static_cast<int>(priority));
}

void HUDManager_c::EnableTimeBar(bool enable) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->EnableTimeBar(enable);
}
void HUDManager_c::EnableTimeReadout(bool enable) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->EnableTimeReadout(enable);
}
void HUDManager_c::EnableCommandButton(bool enable) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->EnableCommandButton(enable);
}
void HUDManager_c::EnableConfirmButton(bool enable) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->EnableConfirmButton(enable);
}
void HUDManager_c::EnableUndoButton(bool enable) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->EnableUndoButton(enable);
}
void HUDManager_c::SetCommandButtonMode(const std::string& icon, bool mode) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetCommandButtonMode(icon, mode);
}
void HUDManager_c::SetConfirmButtonMode(std::uint32_t nameHash) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetConfirmButtonMode(nameHash);
}
void HUDManager_c::SetUndoButtonMode(std::uint32_t nameHash) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetUndoButtonMode(nameHash);
}
void HUDManager_c::SetLockButtonMode(bool enable, bool mode) {
  if (HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr) hud->SetLockButtonMode(enable, mode);
}

bool HUDManager_c::IsShowingIM() const {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  return hud && hud->IsShowingIM();
}

bool HUDManager_c::IsPointOverHUD(float x, float y) const {
  if (!Ready()) return false;
  // The main HUD is asked first and is enough by itself. The wheel counts only while it is
  // visible, so a hidden wheel does not take clicks meant for the ground.
  if (HUDInterface_c* hud = GetMainHUD(); hud && hud->HitTest(x, y)) return true;
  ControlWheelInterface_c* wheel = GetCommandWheel();
  return wheel && wheel->IsVisible() && wheel->HitTest(x, y);
}

void HUDManager_c::ResetIMCount() {
  if (!Ready()) return;
  // The open message count also holds the multiplayer indicator in its moved place, so clearing it
  // lets the next Update bring the indicator back if nothing else keeps it there.
  if (VorskManager* match = VorskManager::getInstance()) match->openIMCount = 0;
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetCursorEnabled(true);
}

void HUDManager_c::SetCommandWheelShown(bool shown) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->SetShown(shown);
}
void HUDManager_c::SetCommandWheelActive(bool active) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr)
    wheel->SetAcceptsInput(active);
}
bool HUDManager_c::IsCommandWheelShown() const {
  ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr;
  return wheel && wheel->IsVisible();
}
bool HUDManager_c::HighlightWheelSegment(unsigned segment) {
  ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr;
  // Without a wheel the answer is true, the same as a highlight that worked.
  return !wheel || wheel->Highlight(segment);
}
void HUDManager_c::ChooseWheelSegment(unsigned segment) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->Choose(segment);
}
void HUDManager_c::ResetWheelSegments() {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->ResetSegments();
}
void HUDManager_c::SetWheelDuck(bool duck) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->SetDuck(duck);
}
void HUDManager_c::SetWheelEngage(bool engage) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->SetEngage(engage);
}
void HUDManager_c::LockWheelSegment(unsigned segment, bool locked, bool third) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr)
    wheel->LockSegment(segment, locked, third);
}
void HUDManager_c::SetCommandWheelAction(CommandWheelAction* action) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->SetAction(action);
}
void HUDManager_c::SetCommandWheelScale(float scale) {
  if (ControlWheelInterface_c* wheel = Ready() ? GetCommandWheel() : nullptr) wheel->SetScale(scale);
}

void HUDManager_c::SetHintStrings(const HintStringList& hints, bool force) {
  // During a tutorial ordinary hints are dropped, so that they do not replace the tutorial's own;
  // a caller with such a hint has to pass force.
  if (inTutorial() && !force) return;
  if (HintBarInterface_c* bar = Ready() ? GetHintBar() : nullptr) bar->SetHints(hints);
}
void HUDManager_c::HideHintBar(bool keepHidden) {
  if (HintBarInterface_c* bar = Ready() ? GetHintBar() : nullptr) bar->Clear(keepHidden);
}
void HUDManager_c::ShowHintBarMain() {
  if (HintBarInterface_c* bar = Ready() ? GetHintBar() : nullptr) bar->ShowMain();
}
void HUDManager_c::SetHintBarVisible(bool visible) {
  // A request to hide always hides. A request to show needs the player's option, except in a
  // tutorial match, which shows the bar even with the option off.
  if (HintBarInterface_c* bar = Ready() ? GetHintBar() : nullptr)
    bar->SetVisible(visible && (HintsBarOption() || tutorialMatch()));
}

void HUDManager_c::SetWaitBarState(bool shown, bool editing) {
  if (WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr) bar->SetState(shown, editing);
}
void HUDManager_c::SetWaitBarActive(bool active) {
  if (WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr) bar->SetAcceptsInput(active);
}
void HUDManager_c::SetWaypointListSource(WaitBarTarget_c* waitMode, std::int32_t selected,
                                         std::int32_t cursor) {
  WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr;
  if (!bar) return;
  bar->SetWaitMode(waitMode);
  // A null target clears the bar's source above and sets up no list; otherwise the slots must come
  // from the same target the bar was just given.
  if (waitMode) bar->SetupWaypointList(waitMode->getShownSlots(), selected, cursor);
}
WaitBarTarget_c* HUDManager_c::GetWaypointListSource() const {
  WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr;
  return bar ? bar->GetWaitMode() : nullptr;
}
void HUDManager_c::ForceDumpWaypoints() {
  if (WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr) bar->ForceDumpWaypoints();
}
void HUDManager_c::ExternalDeleteWaypoint() {
  if (WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr) bar->ExternalDeleteWaypoint();
}
float HUDManager_c::GetSelectedWaypointTime() const {
  WaitBarInterface_c* bar = Ready() ? GetWaitBar() : nullptr;
  // Returns -1 when there is no bar, a value callers must test for before using it as a time.
  return bar ? bar->GetSelectedWaypointTime() : -1.0f;
}

void HUDManager_c::SetProcessingProgress(float fraction) {
  if (ProcessingScreenInterface_c* screen = Ready() ? GetProcessingScreen() : nullptr)
    screen->SetLoadBar(fraction);
}

void HUDManager_c::SetProcessingActive(bool active) {
  ProcessingScreenInterface_c* screen = Ready() ? GetProcessingScreen() : nullptr;
  // Only a real change goes on, so repeated calls do not lock the indicator twice. Without the
  // processing screen the stored state does not change either.
  if (active == m_processingActive || !screen) return;
  screen->SetBarActive(active);
  m_processingActive = active;
  // The markers go off at the start and at the end of processing; turning them on again is left to
  // ShowMainHUD or EnableOffScreenMarkers.
  if (m_markers) m_markers->SetEnabled(false);
  if (!active) {
    // Moving the state out empties the member, so later calls to SetMPIndicatorState reach the
    // indicator directly again.
    if (std::unique_ptr<MPIndicatorState> pending = std::move(m_pendingMPState)) {
      // The last state asked for during processing is applied, but always collapsed: a stored
      // expanded value of 1 or 0 becomes -1 here.
      pending->expanded = -1;
      ApplyMPIndicatorState(*pending);
    }
  } else if (!m_pendingMPState) {
    // Applied directly, since SetMPIndicatorState would only store it once a pending state exists:
    // no input, priority 2, expanded.
    ApplyMPIndicatorState(MPIndicatorState{false, 2, 1});
    // From here until processing ends, its presence makes SetMPIndicatorState store instead of
    // apply. If nobody asks for another state, this one is used at the end.
    m_pendingMPState = std::make_unique<MPIndicatorState>(MPIndicatorState{false, 2, -1});
  }
}

void HUDManager_c::SetOverlayMessage(const std::string& text, int turn, std::uint32_t buttonTextId) {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr)
    overlay->SetMessage(text, turn, buttonTextId);
}
void HUDManager_c::SetOverlayMode(int mode) {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr)
    overlay->SetOverlayMode(mode);
}
void HUDManager_c::ShowVsMessage(const VsMessageDesc& desc) {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr)
    overlay->ShowVsMessage(desc);
}
void HUDManager_c::ShowOverlayTimed(float seconds, ActionMode* completion) {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr)
    overlay->ShowTimed(seconds, completion);
}
void HUDManager_c::FadeOutOverlay() {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr) overlay->FadeOut();
}
void HUDManager_c::ResetOverlay() {
  if (OverlayMessageInterface_c* overlay = Ready() ? GetOverlayMessage() : nullptr) overlay->Reset();
}

void HUDManager_c::ShowMPHudIndicator(bool show) {
  // Cleared first, so the flag is true only when there really is an indicator and it was asked to
  // show.
  m_mpIndicatorShown = false;
  MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr;
  if (!indicator) return;
  indicator->SetShown(show);
  indicator->SetAcceptsInput(show);
  m_mpIndicatorShown = show;
}
void HUDManager_c::SetOpponentName(const std::string& name) {
  if (MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr)
    indicator->SetOpponentName(name);
}
void HUDManager_c::SetOpponentPrimedString(int kind) {
  if (MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr)
    indicator->SetOpponentPrimedString(kind);
}
void HUDManager_c::SetOpponentStatus(int kind) {
  if (MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr)
    indicator->SetOpponentStatus(kind);
}
void HUDManager_c::SetOpponentSpeaking(bool speaking) {
  if (MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr)
    indicator->SetOpponentSpeaking(speaking);
}
void HUDManager_c::SetMPIndicatorType(int type) {
  if (MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr)
    indicator->SetMPIndicatorType(type);
}

void HUDManager_c::SetMPIndicatorState(const MPIndicatorState& state) {
  // While processing holds the indicator, each new state replaces the stored one and only the last
  // survives until SetProcessingActive(false).
  if (m_pendingMPState) {
    *m_pendingMPState = state;
    return;
  }
  ApplyMPIndicatorState(state);
}

void HUDManager_c::ApplyMPIndicatorState(const MPIndicatorState& state) {
  MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr;
  if (!indicator) return;
  indicator->SetInputEnabled(state.inputEnabled);
  indicator->SetAcceptsInput(state.inputEnabled);
  indicator->MoveToInputGroup(static_cast<int>(state.inputPriority));
  // Three-way value: above 0 expands, below 0 collapses, and 0 leaves the indicator as it is.
  if (state.expanded != 0) indicator->SetExpanded(state.expanded > 0);
}

void HUDManager_c::UpdateMPIndicatorPlace() {
  const InputController_c* input = InputController_c::Instance();
  const VorskManager* match = VorskManager::getInstance();
  const int mode = input ? input->GetMode() : 0;
  // Place 1 is the normal position and 2 the moved one. Mode 12 or 17 gives 2; mode 11 or 13 gives
  // 1 unless processing, a pause, an open message or the results call for 2.
  int place = 1;
  if (mode == 10 || mode == 12 || (mode >= 14 && mode <= 20)) {
    place = 2;
  } else if (m_processingActive ||
             (match && (match->inGamePause || match->openIMCount > 0 || match->resultsShown))) {
    place = 2;
  }
  MPHudIndicatorInterface_c* indicator = Ready() ? GetMPIndicator() : nullptr;
  // The movie is told only on a change. The place is stored only when an indicator took the move,
  // so a missed one is tried again at the next Update.
  if (place != m_mpIndicatorPlace && indicator) {
    indicator->MovedMPIndicator(place == 2);
    m_mpIndicatorPlace = place;
  }
}

void HUDManager_c::UpdateOffScreenMarkers() {
  if (!m_markers) return;
  if (!m_markers->IsEnabled()) {
    // Disabled markers are emptied here, so none from an earlier frame shows when they are enabled
    // again.
    m_markers->Clear();
    return;
  }
  // Without a camera or a world the last frame's markers stay.
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  VorskManager* match = VorskManager::getInstance();
  const WorldState* world = match ? match->getCurrentWorld() : nullptr;
  if (!view || !view->GetCameraController() || !world) return;
  const float width = static_cast<float>(view->GetWidth());
  const float height = static_cast<float>(view->GetHeight());
  // A view without an area shows no edge to put a marker on.
  if (width <= 0 || height <= 0) {
    m_markers->Clear();
    return;
  }
  OffScreenMarkers_c::View_s ground{};
  // The four corners in the order top left, top right, bottom left, bottom right, then the centre.
  // For a view of 1920 by 1080 the last one is (960, 540).
  const float screen[5][2] = {{0, 0}, {width, 0}, {0, height}, {width, height}, {width / 2, height / 2}};
  for (int i = 0; i < 5; ++i) {
    OffScreenMarkers_c::Point_s& point = i < 4 ? ground.corners[i] : ground.centre;
    // A point that does not meet the ground, as when the camera looks above the horizon, ends the
    // rebuild and the last frame's markers stay.
    if (!projectScreenToGround(screen[i][0], screen[i][1], point.x, point.y)) return;
  }
  // The lambda captures nothing and gets the view through the context pointer, which must
  // therefore be set to the same view. A ground point's y becomes the world's z, at height 0.
  ground.toScreen = [](OffScreenMarkers_c::Point_s at, const void* context) {
    const qvl::Point2_s pixel = static_cast<const GameRenderView_c*>(context)->WorldToScreen({at.x, 0.0f, at.y});
    return OffScreenMarkers_c::Point_s{pixel.x, pixel.y};
  };
  ground.context = view;
  std::vector<OffScreenMarkers_c::Unit_s> units;
  const std::vector<WorldObject*>& objects = world->getUnits();
  // The limit applies to places in the world's list, before the checks below, so a skipped unit
  // also uses up one of them.
  const std::size_t examined = std::min<std::size_t>(objects.size(), OffScreenMarkers_c::kMaxUnits);
  for (std::size_t i = 0; i < examined; ++i) {
    // The world's unit list is taken to hold only Player objects; the cast does not check it.
    const auto* unit = static_cast<const Player*>(objects[i]);
    if (unit->isOutOfPlay() || !unit->isInsideGridBounds()) continue;
    const Vec2 at = unit->getPosition();
    const Colour4 colour = match->getUnitColour(*unit);
    units.push_back({{at.x, at.y}, colour.r, colour.g, colour.b});
  }
  m_markers->Build(ground, units);
}

void HUDManager_c::EnableOffScreenMarkers(bool enable) {
  if (m_markers) m_markers->SetEnabled(enable);
}

void HUDManager_c::RenderOffScreenMarkers() {
  // Drawing needs the HUD shown, the player's option on and the markers enabled. The option is
  // read here and not in the rebuild, so a change in the preferences shows at the next draw.
  if (!m_mainHUDShown || !UnitMarkersOption() || !m_markers || !m_markers->IsEnabled()) return;
  const GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (!view) return;
  m_markers->Draw(static_cast<float>(view->GetWidth()), static_cast<float>(view->GetHeight()));
}

void HUDManager_c::ShowIM(const IMMessage* im, HJMission* mission, bool flag) {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  // Tested before anything changes, so a missing message or HUD leaves the time bar, the camera
  // and the wheel alone.
  if (!hud || !im) return;
  hud->ShowIM(im, mission, flag);
  // A message may open every command of the wheel while the tutorial shows it.
  if (inTutorial()) getTutorialManager()->SetIMShowsAllCommands(im->displayAllCommands);
  // The time bar stays off while the message is up; HideIM decides whether it comes back.
  hud->EnableTimeBar(false);
  // The message is shown on the main HUD, so the HUD must take input even if it was switched off
  // before.
  hud->SetAcceptsInput(true);
  if (im->zoomType != 0) FocusCameraOnIM(*im);
  if (inTutorial()) {
    // In a tutorial the wheel takes no input under a message, though it may stay visible.
    if (ControlWheelInterface_c* wheel = GetCommandWheel()) wheel->SetAcceptsInput(false);
  }
  if (ControlWheelInterface_c* wheel = GetCommandWheel()) wheel->SetScale(0.5f);
}

void HUDManager_c::HideIM() {
  HUDInterface_c* hud = Ready() ? GetMainHUD() : nullptr;
  if (!hud) return;
  hud->HideIM();
  // A tutorial step that waits in the playback's context keeps the time
  // bar away.
  const TutorialManager_c* tutorial = getTutorialManager();
  const TutorialStep_c* step = tutorial != nullptr && tutorial->IsInTutorial()
                                   ? tutorial->GetStep(tutorial->GetCurrentStepIndex())
                                   : nullptr;
  // Outside a tutorial there is no step, so the time bar always comes back. In a tutorial it stays
  // off when the current step allows the playback context.
  hud->EnableTimeBar(!(step != nullptr && step->AllowsContext(kPlaybackContext)));
  // Goes back to the view from before the message, or to the message's own view if that one asked
  // to hold the camera.
  if (TopDownCameraController_c* camera = topDownCamera()) camera->RestoreFocus();
  if (ControlWheelInterface_c* wheel = GetCommandWheel()) wheel->SetScale(0.5f);
}

void HUDManager_c::ShowNextIM() {
  // The next message is chosen by the script function. While a tutorial camera is still moving the
  // request is dropped, not queued, so the player has to ask again.
  if (Ready() && !tutorialWaitsForCamera()) Con::executef("showNextIM");
}

void HUDManager_c::SkipIMs() {
  if (Ready() && !tutorialWaitsForCamera()) Con::executef("SkipIMs");
}

// Gathers the units and zones a message may name, lets planIMCameraFocus choose a view from them,
// and carries the choice out on the top-down camera. Without that camera or a match nothing moves.
void HUDManager_c::FocusCameraOnIM(const IMMessage& im) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  TopDownCameraController_c* camera = topDownCamera();
  const VorskManager* match = VorskManager::getInstance();
  if (!camera || !match) return;
  std::vector<IMFocusTarget> units;
  if (const WorldState* world = match->getCurrentWorld()) {
    for (const WorldObject* object : world->getUnits()) {
      const auto* unit = static_cast<const Player*>(object);
      if (unit->isOutOfPlay()) continue;
      const PlayerData* type = unit->getPlayerData();
      const Vec2 at = unit->getPosition();
      // A unit is a point, so its width and height are 0. A missing name becomes an empty string,
      // because the target's name cannot be built from null.
      units.push_back({type && type->name ? type->name : "", unit->getId(), at.x, at.y, 0, 0});
    }
  }
  std::vector<IMFocusTarget> zones;
  if (const Encounter* encounter = match->getEncounter()) {
    for (const Trigger* zone : encounter->getTriggers()) {
      // Zones carry their rectangle and the id -1, as they have no unit id.
      zones.push_back({zone->name ? zone->name : "", -1, zone->rect.x, zone->rect.y, zone->rect.width,
                       zone->rect.height});
    }
  }
  // The height is tested first to avoid a division by zero; 1920 by 1080 gives about 1.78, and no
  // view or no height gives 0.
  const float aspect = view && view->GetHeight() > 0
                           ? static_cast<float>(view->GetWidth()) / static_cast<float>(view->GetHeight())
                           : 0.0f;
  const IMCameraFocus focus = planIMCameraFocus(im, units, zones, camera->GetDescription().fov, aspect);
  switch (focus.kind) {
    // Returns instead of breaking, so a message with no focus does not reach the hold step below
    // and the restore point stays as it was.
    case IMCameraFocus::Kind::kNone: return;
    case IMCameraFocus::Kind::kRestore: camera->RestoreFocus(); break;
    case IMCameraFocus::Kind::kArea: camera->FocusOnArea(focus.x, focus.y, focus.value); break;
    case IMCameraFocus::Kind::kDistance: camera->FocusOn(focus.x, focus.y, focus.value); break;
  }
  if (im.zoomHoldCamera) {
    // The camera stays on what the message showed: it keeps the place it
    // now looks at as the one a restore goes back to.
    const CameraTarget_s target = camera->GetTarget();
    // Target and distance are both read before RestoreFocus, which would otherwise put the old
    // view in their place.
    const float distance = camera->GetDistance();
    // Ends the temporary focus first, so that the target and distance set next count as the
    // camera's ordinary view and not as part of the focus.
    camera->RestoreFocus();
    camera->SetTarget({target.x, target.y, target.z}, false, true);
    camera->SetDistance(distance);
  }
}
