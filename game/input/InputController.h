// InputController_c: the game's one owner of world input during a match. It
// owns the table of the 23 action modes and switches between them, owns the
// action set with the game's keyboard, mouse and pad bindings, turns input
// events into calls on the current mode, and keeps the held-input flags and
// the state the overlays read. What it needs of the match, the HUD, the view
// and the tutorial it asks its host.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/memory/Singleton.h"
#include "engine/input/InputActionSet.h"
#include "game/input/ActionMode.h"
#include "game/input/InputControllerHost.h"

namespace qvl {
class ConfigVar_c;
class InputInformation_c;
}  // namespace qvl

// The ten held-input flags a mode's hold sets; ReleaseButtons clears them.
struct InputButtonState {
  static constexpr int kFlags = 10;
  bool flags[kFlags] = {};
  bool anyHeld() const {
    for (bool flag : flags)
      if (flag) return true;
    return false;
  }
};

class InputController_c : public qvl::TSingleton_c<InputController_c> {
 public:
  static constexpr int kModeCount = 23;
  // Numbers in the mode table.
  enum Mode_e {
    kModePath = 0,
    kModeCommandWheel = 1,
    kModeAim = 2,
    kModeCheck = 3,
    kModeSweep = 4,
    kModeFocus = 6,
    kModeWait = 7,
    kModeKillCamera = 8,
    kModeReview = 9,
    kModeTurnReplay = 10,
    kModePlayback = 11,
    kModeCommit = 12,
    kModeBid = 13,
    kModeTurnFlowIntro = 20,
    kModeIdle = 22,
    kNoMode = ActionMode::kNoMode,
  };
  // The input level of the controller's handlers and of the menu backdrop's.
  static constexpr int kMatchLevel = 2;
  static constexpr int kBackdropLevel = 1;

  using TSingleton_c::Instance;

  // Registers the handlers and the glyph labels, has the installer put the
  // action modes into the table, disables every mode's bindings and enters
  // the idle mode.
  using ModeInstaller = void (*)(InputController_c& controller);
  void Init(ModeInstaller installModes = nullptr);
  // The host the controller asks; null gives back the headless one.
  void SetHost(InputControllerHost* host);
  InputControllerHost& GetHost() const { return *m_host; }
  // Puts a mode into the table (its number set, its inputs registered);
  // slot 5 stays empty. Every other slot starts with a mode that does
  // nothing.
  void InstallMode(int index, std::unique_ptr<ActionMode> mode);
  ActionMode* GetModeAt(int index) const;
  qvl::InputActionSet_c& GetActionSet() { return m_actionSet; }

  // Runs after every event dispatch.
  void Update();
  // Has the current mode refresh its hints.
  void RefreshMode();

  // Switches to the mode, at once or after the delay (ms).
  void SetMode(int mode, float delayMs);
  // Told of every switch, with the mode left and the mode entered (the
  // diagnostics' input report); null for none.
  using ModeSwitchNote = void (*)(int from, int to);
  static void SetModeSwitchNote(ModeSwitchNote note);
  // Told of the plan edits the modes make by hand that the scripts hear of
  // no other way (a dropped waypoint); null for none.
  using EditNote = void (*)(const char* text);
  static void SetEditNote(EditNote note);
  static void NoteEdit(const char* text);
  int GetMode() const { return m_currentMode; }
  int GetPreviousMode() const { return m_previousMode; }
  int GetPendingMode() const { return m_pendingMode; }
  float GetPendingDelay() const { return m_pendingDelay; }
  // Clears the held-input flags when one is set, and puts back what they
  // held off.
  void ReleaseButtons();
  InputButtonState& GetButtonState() { return m_buttons; }
  const InputButtonState& GetButtonState() const { return m_buttons; }
  bool playbackStarted = false;
  // The hold action: the current mode's interface toggle with no held
  // input, else ReleaseButtons.
  void OnHoldAction(const qvl::InputInformation_c* event);
  // The pause key opens the in-game pause page, where the match allows it.
  void OnPauseAction(const qvl::InputInformation_c* event);
  // The preview key: the eject in the playback mode, else the preview.
  void OnPreviewAction(const qvl::InputInformation_c* event);
  // The controls-prompt key flips the saved keyboard or pad prompts.
  void ToggleControlsPrompt(const qvl::InputInformation_c* event);
  // The menu backdrop's handlers on its own input level: the zoom keys and
  // the pointer, each only while the match is the backdrop, the pointer
  // only left of 490 and below 60. Removing them takes every handler of
  // the controller on that level.
  void RegisterBackdropHandlers();
  void RemoveBackdropHandlers();
  bool HasBackdropHandlers() const { return m_backdropHandlers; }
  void OnBackdropZoomKeyDown(const qvl::InputInformation_c* event);
  void OnBackdropZoomKeyUp(const qvl::InputInformation_c* event);
  void OnBackdropPointerEvent(const qvl::InputInformation_c* event);

  bool IsWorldPointerBlocked() const;
  bool IsInPlacementMode() const;
  bool IsOutsidePlaybackModes() const;

  // The pointer: mouse and touch presses, drags and releases for the mode,
  // the pad and keyboard click, the right button and the pad mouse.
  void OnPointerEvent(const qvl::InputInformation_c* event);
  void OnPointerDown(float x, float y);
  void OnPointerUp(float x, float y);
  void OnPointerDrag(float x, float y);
  void OnPadClickDown(const qvl::InputInformation_c* event);
  void OnPadClickUp(const qvl::InputInformation_c* event);
  void OnRightButtonDown(const qvl::InputInformation_c* event);
  void OnRightButtonUp(const qvl::InputInformation_c* event);
  // Whether the mouse moved more than 2 pixels since the right press: a
  // right drag, not a click. Each call forgets the press.
  bool MouseMovedSincePress() const;
  void UpdatePointer();
  // The window shows the standard pointer, not the world cursor: a popup,
  // the pause, the backdrop, the result screen, a transition, the kill
  // camera and turn-flow modes, the pointer over the HUD or off the window.
  bool UsesStandardCursor() const { return m_standardCursor; }
  // The level sound follows the top-down camera's zoom.
  void UpdateLevelSound();
  // One axis of the pad mouse or the pan from the action pair starting at
  // the first action, with its speed state; pixels for this frame.
  float ReadPadMouseAxis(int firstAction, float& speed);
  // Keeps (x, y) the margin inside the screen; the overshoot is what lay
  // beyond. False when the point was inside.
  bool ClampToScreenMargin(float margin, float& x, float& y, float& overshootX,
                           float& overshootY) const;
  // Pans the camera by a screen distance at the screen's centre.
  void ScreenDeltaToWorldPan(float dx, float dy);
  float GetPointerX() const { return m_pointer[0]; }
  float GetPointerY() const { return m_pointer[1]; }
  bool IsPointerDown() const { return m_pointerDown; }
  bool IsDragMoved() const { return m_dragMoved; }
  // The Focus mode holds a pick: no grab panning.
  bool pickLock = false;
  int GetUpdateCount() const { return m_updates; }
  // The command wheel's default command for the selected unit (the turn
  // start runs it for each own unit); the count of requests is kept.
  void RunUnitCommandItem();
  int GetUnitCommandRequests() const { return m_unitCommandRequests; }
  // Whether the mouse last moved the pointer (not the pad).
  bool IsMouseThePointer() const { return m_mouseCursor; }
  // How much in-match input is taken: 0 none (a transition runs), 1 the map
  // preview's, 2 all. It is the input system's level, whose callers take
  // the events; without an input system the controller keeps it.
  void SetAcceptanceLevel(int level);
  int GetAcceptanceLevel() const;
  // The current mode; an outside mode set with SetCurrentMode stands in for
  // it (the viewer's HUD, which has no match).
  ActionMode* GetCurrentMode() const;
  void SetCurrentMode(ActionMode* mode) { m_outsideMode = mode; }
  // The turn's playback as the HUD and the keys run it. The preview enters
  // the playback mode from planning; the eject leaves it for the mode
  // before (the review after the match); the toggle plays or pauses; the
  // restart is the playback mode's back-to-the-turn-start; prime commits
  // the turn, or after the match runs the next one. An event the preview
  // or the eject takes is flagged consumed.
  void StartPlanPreview(const qvl::InputInformation_c* event);
  void EjectFromPlayback(const qvl::InputInformation_c* event);
  void TogglePlayback();
  void RestartTurn();
  void Prime();
  void BidOnFarthestAndPrime();
  // The unit and edge the preview started from (-1 none).
  int GetStoredUnitId() const { return m_storedUnit; }
  int GetStoredEdgeIndex() const { return m_storedEdge; }
  // How often each HUD request reached the controller: 0 toggle, 1 eject,
  // 2 preview, 3 bid and prime, 4 restart.
  int GetPlaybackRequests(int kind) const { return m_playbackRequests[kind]; }
  // Zoom and framing of the top-down camera. The camera hands over its
  // nearest and farthest distance when it is made; the five presets run
  // from the farthest (0) to the nearest (4), all 500 until then.
  static constexpr int kZoomPresetCount = 5;
  void SetZoomRange(float nearest, float farthest);
  float GetFarthestZoom() const { return m_zoomPresets[0]; }
  float GetNearestZoom() const { return m_zoomPresets[kZoomPresetCount - 1]; }
  float ZoomPreset(int index) const { return m_zoomPresets[index]; }
  float NextZoomPresetIn(float distance) const;
  float NextZoomPresetOut(float distance) const;
  void ZoomOutToAtLeast(float fraction);
  void ZoomInToAtMost(float fraction);
  void UpdateCloseZoomFlag(float distance);
  // The zoom keys (the event's second user value: -1 out, +1 in).
  void OnZoomKeyDown(const qvl::InputInformation_c* event);
  void OnZoomKeyUp(const qvl::InputInformation_c* event);
  void FrameUnits(bool teamOnly, bool unitsOnly, bool setPitch);
  void FramePlan();
  // Points the camera at the box between the corners (x, y on the ground).
  void FrameBounds(const GroundPoint& low, const GroundPoint& high);
  void UpdateEditLock();
  bool IsEditLocked() const { return m_editLock; }
  float GetZoomSpeed() const { return m_zoomSpeed; }

  // An order handle or a unit is being dragged; starting runs
  // ReleaseButtons, and the main HUD takes no input meanwhile.
  void SetDragging(bool dragging);
  bool IsDragging() const { return m_dragging; }
  // A popup is up.
  bool IsModal() const { return m_host->isModalUp(); }
  // The right button pans the camera by grabbing the ground.
  bool IsCameraPanning() const { return m_rightDrag; }
  // The ground point under the view cursor.
  GroundPoint GetCursorPoint() const;

  // The screen point the pointer is put back to.
  void SetScreenPoint(int x, int y) {
    m_pointer[0] = static_cast<float>(x);
    m_pointer[1] = static_cast<float>(y);
  }

  // What the overlays read of the controller. The modes that set these are
  // not built yet, so they keep their start values.
  struct OverlayRecord_s {
    // The plan overlays are not shown; the class icons are not shown; the
    // icons are drawn at most half opaque.
    bool hidden = false;
    bool iconSuppress = false;
    bool halfAlpha = false;
    // The overlays' fade-in: restarted (factor 0) when a turn's planning
    // begins, it rises to 1 over two seconds from the start time (ms).
    int fadeStartMs = 0;
    float fadeFactor = 1.0f;
  };
  OverlayRecord_s& GetOverlay() { return m_overlay; }
  const OverlayRecord_s& GetOverlay() const { return m_overlay; }
  // The redirect of the no-camera mode: a request for the path mode enters
  // the wait mode once while it is set.
  bool GetNoCameraModeRedirect() const { return m_noCameraRedirect; }
  void SetNoCameraModeRedirect(bool redirect) { m_noCameraRedirect = redirect; }
  // An order is being dragged, and the point it was taken at (x, y, z).
  bool overlayDrag = false;
  float pressPoint[3] = {0.0f, 0.0f, 0.0f};
  // The mouse previews of the overlays are held back (with the match's own
  // flag).
  bool previewSuppress = false;
  // The units' view cones are hidden.
  bool viewConeSuppress = false;
  // Screens, turn-flow modes and tutorial steps own the pointer.
  bool uiCapture = false;

 private:
  friend class qvl::TSingleton_c<InputController_c>;
  InputController_c();
  ~InputController_c();

  void RegisterInputHandlers();
  std::uint32_t Now() const { return m_host->nowMs(); }
  bool InputLevelIsZero() const;
  static constexpr int kPadMouseSettingCount = 5;
  void ReadPadMouseSettings();
  float PadMouseSetting(int index) const;
  void EdgeScroll(float margin, float x, float y);
  bool StandardCursorWanted(float mouseX, float mouseY) const;
  GroundPoint GroundUnder(float x, float y) const;
  bool IsZoomBlocked() const;
  void UpdateZoom(bool blocked);
  // Keeps the view cursor on a single contact, and just after a pinch;
  // whether a pinch started this frame.
  bool SyncTouchCursor();
  void PinchZoom(float delta, float centreX, float centreY, bool started);

  InputControllerHost m_headlessHost;
  InputControllerHost* m_host = &m_headlessHost;
  qvl::InputActionSet_c m_actionSet;
  std::unique_ptr<ActionMode> m_modes[kModeCount];
  ActionMode* m_outsideMode = nullptr;
  int m_currentMode = kModeIdle;
  int m_previousMode = kNoMode;
  int m_pendingMode = kNoMode;
  float m_pendingDelay = -1.0f;
  InputButtonState m_buttons;
  std::uint32_t m_releaseTime = 0;
  float m_releaseTimer = 0.0f;
  std::uint32_t m_frameTime = 0;
  float m_frameDelta = 0.0f;
  bool m_frameTimeSet = false;
  bool m_initialised = false;

  int m_playbackRequests[5] = {0, 0, 0, 0, 0};
  int m_storedUnit = -1;
  int m_storedEdge = -1;
  int m_updates = 0;
  int m_unitCommandRequests = 0;
  int m_acceptanceLevel = 2;
  float m_pointer[2] = {0.0f, 0.0f};
  bool m_mouseCursor = false;
  float m_zoomPresets[kZoomPresetCount] = {500.0f, 500.0f, 500.0f, 500.0f, 500.0f};
  bool m_keyZoomRunning = false;
  bool m_zoomHintShown = false;
  std::uint32_t m_keyZoomStart = 0;
  float m_zoomSpeed = 0.0f;
  float m_zoomDirection = 0.0f;
  std::uint32_t m_zoomHintTime = 0;
  // Zoom-out (0) and zoom-in (1) key: held, last release, long presses.
  bool m_zoomKeysHeld[2] = {false, false};
  std::uint32_t m_zoomKeyRelease[2] = {0, 0};
  bool m_zoomKeyReleaseSet[2] = {false, false};
  int m_longZoomCounts[2] = {0, 0};
  std::uint32_t m_bothKeysTime = 0;
  bool m_bothKeysTimeSet = false;
  bool m_editLock = false;
  bool m_dragging = false;
  bool m_dragMoved = false;
  bool m_grabPanned = false;
  bool m_rightDrag = false;
  float m_dragStart[2] = {0.0f, 0.0f};
  float m_padCursorSpeed[2] = {0.0f, 0.0f};
  float m_panSpeed[2] = {0.0f, 0.0f};
  GroundPoint m_hoverPoint;
  float m_panAnchor[2] = {0.0f, 0.0f};
  // The pointer where the right button went down; (0, 0) when none.
  mutable float m_rightPress[2] = {0.0f, 0.0f};
  bool m_pointerDown = false;
  bool m_padPress = false;
  bool m_padClickHeld = false;
  float m_lastPress[2] = {0.0f, 0.0f};
  std::uint32_t m_lastPressTime = 0;
  bool m_lastPressSet = false;
  float m_lastMouse[2] = {0.0f, 0.0f};
  bool m_lastMouseSet = false;
  bool m_backdropHandlers = false;
  bool m_cameraControlSet = false;
  bool m_cameraControlOff = false;
  bool m_standardCursor = false;
  // The pinch: active in the last frame, ended this frame, the settle
  // window after it (from its end, ms), and where it began (the screen
  // centre and the ground under it).
  bool m_pinchLastFrame = false;
  bool m_pinchEnded = false;
  bool m_pinchSettle = false;
  std::uint32_t m_pinchEndTime = 0;
  float m_pinchCentre[2] = {0.0f, 0.0f};
  GroundPoint m_pinchGround;
  qvl::ConfigVar_c* m_padMouseSettings[kPadMouseSettingCount] = {};
  OverlayRecord_s m_overlay;
  bool m_noCameraRedirect = false;
};
