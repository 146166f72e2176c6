/*
 * Routes world input during a match to one current action mode and manages the switches between
 * modes. Init registers the controller's callers with the input system, lets an installer fill the
 * mode table and enters the idle mode. Handlers then react to single events, while Update, run
 * after dispatch, advances zoom, pointer, the current mode and any delayed switch. SetMode filters
 * a request, clears held input, and then either stores it for Update or exits the old mode and
 * enters the new one. Facts about the match, camera and HUD come from the host.
 */
#include "game/input/InputController.h"

#include "engine/input/InputInterfaceSystem.h"
#include "engine/input/InputSystem.h"
#include "game/input/InMatchActions.h"

namespace {

// Slot 5 of the table stays empty.
constexpr int kEmptySlot = 5;

// Both notes belong to the program rather than to a controller, so they can be set before the
// singleton exists and outlive it.
InputController_c::ModeSwitchNote g_modeSwitchNote = nullptr;
InputController_c::EditNote g_editNote = nullptr;
// How long the zoom hint stays before the mode's hints come back.
constexpr std::uint32_t kZoomHintMs = 4000;

using Handler_t = void (InputController_c::*)(const qvl::InputInformation_c*);

// An enabled caller of the controller's handler for the action's press
// (trigger 0) or release (1) on the input level.
void registerActionHandler(qvl::InputInterfaceSystem_c& system, int action, int trigger,
                           InputController_c* owner, Handler_t handler, int userValue, int level) {
  if (auto* caller = system.AddCaller(owner, handler, level, qvl::INPUT_DEVICE_ACTION, action,
                                      trigger, false, 0, userValue))
    caller->enabled = true;
}

// An enabled caller of the handler for every touch event inside the
// rectangle (left, top, width, height) on the input level.
void registerTouchAreaHandler(qvl::InputInterfaceSystem_c& system, float x, float y, float width,
                              float height, InputController_c* owner, Handler_t handler,
                              int level) {
  if (auto* caller = system.AddCaller(owner, handler, level, qvl::INPUT_DEVICE_TOUCH, -1,
                                      qvl::INPUT_TYPE_ANY, false)) {
    caller->enabled = true;
    // The element takes corners, not a size: x 100 with width 50 gives a right edge of 150.
    system.AttachTouchElement(caller, x, y, x + width, y + height, true, level);
  }
}

// Numbers outside the table count as empty too, so this test doubles as the bounds check before
// m_modes is indexed: 5, -1 and 23 are all refused.
bool isEmptySlot(int index) {
  return index == kEmptySlot || index < 0 || index >= InputController_c::kModeCount;
}

}  // namespace

// Every slot but 5 gets a plain ActionMode, so the table can be used before Init. The clock read
// here is the headless host's, as SetHost cannot have run yet.
InputController_c::InputController_c() {
  for (int index = 0; index < kModeCount; ++index)
    if (!isEmptySlot(index)) InstallMode(index, std::make_unique<ActionMode>());
  const qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  // Without an input system the layout counts as set, which leaves pad A and B untraded.
  buildInMatchActionSet(m_actionSet, input == nullptr || input->confirmButtonLayout);
  ReadPadMouseSettings();
  m_releaseTime = Now();
}

// The input system holds pointers to the action set, the controller and the modes. They are
// withdrawn in the destructor's body because the members, modes included, are destroyed right
// after it.
InputController_c::~InputController_c() {
  qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance();
  if (system != nullptr) {
    if (m_initialised) system->SetActionSet(nullptr, 0);
    qvl::InputInterfaceSystem_c::RemoveCallersOf(this, qvl::InputInterfaceSystem_c::kNoLevel);
    for (const std::unique_ptr<ActionMode>& mode : m_modes)
      if (mode)
        qvl::InputInterfaceSystem_c::RemoveCallersOf(mode.get(),
                                                     qvl::InputInterfaceSystem_c::kNoLevel);
  }
}

// Falling back to the headless host keeps m_host non-null, which is why the calls through it go
// untested. The pointer is not owned: a host must be replaced here before it is destroyed.
void InputController_c::SetHost(InputControllerHost* host) {
  m_host = host != nullptr ? host : &m_headlessHost;
}

void InputController_c::InstallMode(int index, std::unique_ptr<ActionMode> mode) {
  if (isEmptySlot(index) || !mode) return;
  // The old mode's callers must go first, because the assignment below destroys the mode they
  // point to. Neither exit nor enter runs here, even when the slot is the current one.
  if (m_modes[index])
    qvl::InputInterfaceSystem_c::RemoveCallersOf(m_modes[index].get(),
                                                 qvl::InputInterfaceSystem_c::kNoLevel);
  m_modes[index] = std::move(mode);
  m_modes[index]->setModeNumber(index);
  qvl::InputInterfaceSystem_c::DisableCallersOf(m_modes[index].get());
}

ActionMode* InputController_c::GetModeAt(int index) const {
  return isEmptySlot(index) ? nullptr : m_modes[index].get();
}

// The outside mode stands in for updates and hints, but SetMode looks modes up with GetModeAt, so
// its exit and enter calls still go to the table's modes.
ActionMode* InputController_c::GetCurrentMode() const {
  return m_outsideMode != nullptr ? m_outsideMode : GetModeAt(m_currentMode);
}

void InputController_c::Init(ModeInstaller installModes) {
  if (m_initialised) return;
  m_initialised = true;
  // The controller's handlers go first, so that they see each event before
  // the modes' ones.
  RegisterInputHandlers();
  if (installModes != nullptr) installModes(*this);
  for (const std::unique_ptr<ActionMode>& mode : m_modes)
    if (mode) qvl::InputInterfaceSystem_c::DisableCallersOf(mode.get());
  // The idle mode is entered by hand because m_currentMode already starts as idle, and SetMode
  // would return early on a request for the same mode.
  m_currentMode = kModeIdle;
  m_previousMode = kNoMode;
  if (ActionMode* mode = GetModeAt(m_currentMode)) mode->enter(kNoMode);
}

void InputController_c::RegisterInputHandlers() {
  qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance();
  if (system != nullptr) {
    // The system is given the address of a member, which the destructor takes back.
    system->SetActionSet(&m_actionSet, kInMatchActionCount);
    const auto onAction = [&](int action, int trigger, int userValue, Handler_t handler) {
      registerActionHandler(*system, action, trigger, this, handler, userValue, kMatchLevel);
    };
    onAction(ACTION_HOLD, qvl::INPUT_RELEASED, 0, &InputController_c::OnHoldAction);
    onAction(ACTION_PAUSE, qvl::INPUT_RELEASED, 0, &InputController_c::OnPauseAction);
    onAction(ACTION_PREVIEW, qvl::INPUT_RELEASED, 0, &InputController_c::OnPreviewAction);
    onAction(ACTION_PREVIEW_START, qvl::INPUT_RELEASED, 0, &InputController_c::StartPlanPreview);
    onAction(ACTION_UNDO, qvl::INPUT_RELEASED, 0, &InputController_c::EjectFromPlayback);
    // Both zoom keys share one handler for the press and one for the release; the user value, -1
    // or +1, tells them apart.
    onAction(ACTION_ZOOM_OUT, qvl::INPUT_PRESSED, -1, &InputController_c::OnZoomKeyDown);
    onAction(ACTION_ZOOM_IN, qvl::INPUT_PRESSED, +1, &InputController_c::OnZoomKeyDown);
    onAction(ACTION_ZOOM_OUT, qvl::INPUT_RELEASED, -1, &InputController_c::OnZoomKeyUp);
    onAction(ACTION_ZOOM_IN, qvl::INPUT_RELEASED, +1, &InputController_c::OnZoomKeyUp);
    for (int click : {ACTION_PAD_CLICK, ACTION_KEYBOARD_CLICK}) {
      onAction(click, qvl::INPUT_PRESSED, 0, &InputController_c::OnPadClickDown);
      onAction(click, qvl::INPUT_RELEASED, 0, &InputController_c::OnPadClickUp);
    }
    onAction(ACTION_RIGHT_BUTTON, qvl::INPUT_PRESSED, 0, &InputController_c::OnRightButtonDown);
    onAction(ACTION_RIGHT_BUTTON, qvl::INPUT_RELEASED, 0, &InputController_c::OnRightButtonUp);
    onAction(ACTION_CONTROLS_PROMPT, qvl::INPUT_RELEASED, 0,
             &InputController_c::ToggleControlsPrompt);
    // The whole screen as a touch area: the touchpad turns the mouse into
    // contacts too.
    registerTouchAreaHandler(*system, 0.0f, 0.0f, 10000.0f, 10000.0f, this,
                             &InputController_c::OnPointerEvent, kMatchLevel);
  }
  // Outside the test above, so the interface gets its labels even when there is no input system.
  registerKeyGlyphLabels();
}

void InputController_c::SetMode(int mode, float delayMs) {
  if (m_host->isInMapPreview()) {
    mode = kModeIdle;
  } else if (mode == kModePath && m_noCameraRedirect) {
    // The redirect works once: with the flag set, a request for mode 0 becomes 7, and the next one
    // goes through as 0. A request during the map preview does not use it up.
    mode = kModeWait;
    m_noCameraRedirect = false;
  }
  if (mode == kNoMode || isEmptySlot(mode)) return;
  // The turn replay may be requested again while it runs; it is then exited and entered afresh,
  // and it becomes its own previous mode.
  if (mode == m_currentMode && mode != kModeTurnReplay) return;
  // In the tutorial, modes 0 to 12 except the review can be refused. This comes before
  // ReleaseButtons, so a refused request leaves held input alone.
  if (mode >= 0 && mode <= kModeCommit && mode != kModeReview && m_host->isInTutorial() &&
      m_host->isContextBlocked(mode))
    return;
  ReleaseButtons();
  // A delayed request is only stored, replacing an earlier one. Update calls back when the time is
  // up, and every check above is then made again.
  if (delayMs > 0.0f) {
    m_pendingMode = mode;
    m_pendingDelay = delayMs;
    return;
  }
  // exit runs while the old numbers still stand. The pending request is cleared before enter, so a
  // delayed switch that enter asks for is not wiped, and GetMode already gives the new mode inside
  // it.
  if (ActionMode* current = GetModeAt(m_currentMode)) current->exit(mode);
  m_pendingDelay = -1.0f;
  m_previousMode = m_currentMode;
  m_currentMode = mode;
  m_pendingMode = kNoMode;
  if (ActionMode* next = GetModeAt(m_currentMode)) next->enter(m_previousMode);
  if (g_modeSwitchNote != nullptr) g_modeSwitchNote(m_previousMode, m_currentMode);
}

void InputController_c::SetModeSwitchNote(ModeSwitchNote note) { g_modeSwitchNote = note; }

void InputController_c::SetEditNote(EditNote note) { g_editNote = note; }

void InputController_c::NoteEdit(const char* text) {
  if (g_editNote != nullptr) g_editNote(text);
}

void InputController_c::ReleaseButtons() {
  // With nothing held, the host calls below are skipped, so callers can use this freely. SetMode
  // calls it before changing m_currentMode, so the mode tests below see the mode being left.
  if (!m_buttons.anyHeld()) return;
  // Cleared before refreshHints, so the hints are built with no input held.
  m_buttons = InputButtonState{};
  playbackStarted = false;
  m_releaseTime = Now();
  m_releaseTimer = 0.0f;
  if (ActionMode* mode = GetCurrentMode()) mode->refreshHints();
  m_host->enableTimeBar();
  m_host->requestRefresh();
  if (m_currentMode == kModeCommandWheel) m_host->showCommandWheel();
  if (m_currentMode != kModeWait) m_host->setCameraControl(true);
}

void InputController_c::OnHoldAction(const qvl::InputInformation_c*) {
  if (m_buttons.anyHeld()) {
    ReleaseButtons();
    return;
  }
  if (ActionMode* mode = GetCurrentMode()) mode->hideInterface();
  m_host->requestRefresh();
}

// Uses the wheel's slot in the table whatever the current mode is, and switches nothing.
void InputController_c::RunUnitCommandItem() {
  ++m_unitCommandRequests;
  if (ActionMode* wheel = GetModeAt(kModeCommandWheel)) wheel->runDefaultCommand();
}

void InputController_c::RegisterBackdropHandlers() {
  if (qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance()) {
    const auto onAction = [&](int action, int trigger, int userValue, Handler_t handler) {
      registerActionHandler(*system, action, trigger, this, handler, userValue, kBackdropLevel);
    };
    onAction(ACTION_ZOOM_OUT, qvl::INPUT_PRESSED, -1, &InputController_c::OnBackdropZoomKeyDown);
    onAction(ACTION_ZOOM_IN, qvl::INPUT_PRESSED, +1, &InputController_c::OnBackdropZoomKeyDown);
    onAction(ACTION_ZOOM_OUT, qvl::INPUT_RELEASED, -1, &InputController_c::OnBackdropZoomKeyUp);
    onAction(ACTION_ZOOM_IN, qvl::INPUT_RELEASED, +1, &InputController_c::OnBackdropZoomKeyUp);
    float width, height;
    // The size is read once, so the touch area keeps these bounds until the handlers are removed
    // and registered again.
    m_host->screenSize(width, height);
    registerTouchAreaHandler(*system, 0.0f, 0.0f, width, height, this,
                             &InputController_c::OnBackdropPointerEvent, kBackdropLevel);
  }
  m_backdropHandlers = true;
}

void InputController_c::RemoveBackdropHandlers() {
  qvl::InputInterfaceSystem_c::RemoveCallersOf(this, kBackdropLevel);
  m_backdropHandlers = false;
}

void InputController_c::OnBackdropZoomKeyDown(const qvl::InputInformation_c* event) {
  if (m_host->isInMapPreview()) OnZoomKeyDown(event);
}

void InputController_c::OnBackdropZoomKeyUp(const qvl::InputInformation_c* event) {
  if (m_host->isInMapPreview()) OnZoomKeyUp(event);
}

void InputController_c::OnBackdropPointerEvent(const qvl::InputInformation_c* event) {
  // The backdrop takes the pointer only left of 490 and below 60.
  constexpr float kRightOfMenus = 490.0f;
  constexpr float kBelowTitle = 60.0f;
  if (event == nullptr || !m_host->isInMapPreview()) return;
  // Both limits are strict: (489, 61) passes, while (490, 61) and (489, 60) do not.
  if (event->x < kRightOfMenus && event->y > kBelowTitle) OnPointerEvent(event);
}

void InputController_c::SetAcceptanceLevel(int level) {
  m_acceptanceLevel = level;
  if (qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance())
    system->activeLevel = level;
}

int InputController_c::GetAcceptanceLevel() const {
  const qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance();
  return system != nullptr ? system->activeLevel : m_acceptanceLevel;
}

// Unlike GetAcceptanceLevel, this ignores the controller's own copy: without an input system it is
// false even after SetAcceptanceLevel(0), so Update is not blocked by it.
bool InputController_c::InputLevelIsZero() const {
  const qvl::InputInterfaceSystem_c* system = qvl::InputInterfaceSystem_c::GetInstance();
  return system != nullptr && system->activeLevel == 0;
}

void InputController_c::SetDragging(bool dragging) {
  if (dragging) ReleaseButtons();
  // In the wait mode the end of a drag is ignored: the flag and the HUD's input stay as they are
  // until a later call.
  if (!dragging && m_currentMode == kModeWait) return;
  m_dragging = dragging;
  m_host->setMainHUDAcceptsInput(!dragging);
}

GroundPoint InputController_c::GetCursorPoint() const {
  GroundPoint point;
  float x, y;
  m_host->viewCursor(x, y);
  m_host->screenToGround(x, y, point);
  // The height is dropped, so callers get a point with z at 0 whatever the ground there.
  point.z = 0.0f;
  return point;
}

bool InputController_c::IsWorldPointerBlocked() const {
  return m_buttons.flags[5] || m_host->isKillCameraShown() || m_currentMode == kModeWait ||
         m_host->isCommandWheelShown() || uiCapture;
}

bool InputController_c::IsInPlacementMode() const {
  switch (m_currentMode) {
    case kModePath:
    case kModeAim:
    case kModeCheck:
    case kModeSweep:
    case kModeFocus:
      return true;
    default:
      return false;
  }
}

// False for modes 8, 10, 11 and 13 to 17. The review (9) and the commit mode (12) lie between them
// but count as outside.
bool InputController_c::IsOutsidePlaybackModes() const {
  const int mode = m_currentMode;
  return !(mode == kModeKillCamera || mode == kModeTurnReplay || mode == kModePlayback ||
           (mode >= kModeBid && mode <= 17));
}

void InputController_c::RefreshMode() {
  if (ActionMode* mode = GetCurrentMode()) mode->refreshHints();
}

void InputController_c::Update() {
  ++m_updates;
  const std::uint32_t now = Now();
  // The unsigned difference survives the clock's wrap: from 0xFFFFFFFB to 5 is 10 ms. The signed
  // cast turns a clock that steps back into a small negative time, not a huge one. The first
  // update counts as 0 ms.
  const float deltaMs =
      m_frameTimeSet ? static_cast<float>(static_cast<std::int32_t>(now - m_frameTime)) : 0.0f;
  m_frameTime = now;
  m_frameTimeSet = true;
  m_frameDelta = deltaMs * 0.001f;

  const bool blocked =
      m_host->isShowingInGameMessage() || m_host->isInGamePause() || InputLevelIsZero();
  // Held zoom keys are forgotten, so a key kept down through a pause does not count as held
  // afterwards.
  if (blocked) {
    m_keyZoomRunning = false;
    m_zoomKeysHeld[0] = m_zoomKeysHeld[1] = false;
  }
  UpdateZoom(blocked);
  UpdatePointer();
  if (m_host->mouseWheelMoved()) {
    ReleaseButtons();
    if (m_host->hasTopDownCamera()) UpdateCloseZoomFlag(m_host->cameraDistance());
  }

  if (m_zoomHintShown && now - m_zoomHintTime > kZoomHintMs) {
    m_zoomHintShown = false;
    if (ActionMode* mode = GetCurrentMode()) mode->refreshHints();
  }

  // The mode updates before the pending switch is counted down, so on the frame of a switch the
  // old mode still gets its last update.
  if (ActionMode* mode = GetCurrentMode()) mode->update();

  if (m_pendingMode != kNoMode) {
    // A delay of 100 ms at 16 ms a frame stands at 4 after six frames and at -12 after the
    // seventh. SetMode then receives -12, which is not above 0, and switches at once.
    m_pendingDelay -= deltaMs;
    if (m_pendingDelay <= 0.0f) SetMode(m_pendingMode, m_pendingDelay);
  }
  UpdateLevelSound();
}

void InputController_c::UpdateLevelSound() {
  constexpr float kKillCameraMix = 0.2f;
  const bool inMatch = m_host->isFrontEndInMatch();
  float distance, farthest;
  if (inMatch && m_host->cameraZoomReach(distance, farthest)) {
    // A camera without a range counts as zoomed right in.
    const float reach = farthest > 0.0f ? distance / farthest : 0.0f;
    m_host->setLevelOutLevel(reach);
    // The mix falls as the camera pulls back: 0.75 at reach 0, 0.5 at distance 250 of 500, and
    // 0.25 at the farthest point.
    m_host->setLevelMixLevel(0.75f - 0.5f * reach);
  } else if (inMatch && m_host->isKillCameraShown()) {
    // Reached only when the host reports no zoom reach, so a camera with one takes precedence over
    // the kill camera's fixed mix.
    m_host->setLevelMixLevel(kKillCameraMix);
  } else {
    m_host->stopLevelOut();
  }
}
