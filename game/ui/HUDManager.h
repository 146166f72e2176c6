// HUDManager_c: the one owner of the in-match HUD. It creates the HUD's
// screens by name, each on its layer (the main HUD, the processing screen,
// the overlay message, the command wheel, the hint bar, the wait bar, and
// in an online match the multiplayer indicator), feeds the timeline from
// the match's clock every frame, shows in-game messages with the camera on
// what they talk about, and offers one entry point per HUD action. Every
// operation does nothing without the UI system or before the screens are
// created; queries then answer their defaults. Callers go through
// getHUDManager each time and never keep a screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ui/hud/HintStringList.h"
#include "game/ui/hud/VsMessageDesc.h"

class ActionMode;
class CommandWheelAction;
class ControlWheelInterface_c;
class HintBarInterface_c;
class HUDInterface_c;
class MPHudIndicatorInterface_c;
class OffScreenMarkers_c;
class OverlayMessageInterface_c;
class ProcessingScreenInterface_c;
class WaitBarInterface_c;
class WaitBarTarget_c;
class IMMessage;
struct PrefsRecord;
class HJMission;

// How the multiplayer indicator takes input: whether at all, its input
// group, and whether it expands (1), collapses (-1) or stays (0).
struct MPIndicatorState {
  bool inputEnabled = false;
  std::uint32_t inputPriority = 0;
  std::int32_t expanded = 0;
};

class HUDManager_c {
 public:
  // Layers of the screens.
  static constexpr std::uint32_t kMainHUDLayer = 4100;
  static constexpr std::uint32_t kProcessingLayer = 1024;
  static constexpr std::uint32_t kOverlayLayer = 4098;
  static constexpr std::uint32_t kWheelLayer = 4100;
  static constexpr std::uint32_t kHintBarLayer = 4099;
  static constexpr std::uint32_t kWaitBarLayer = 4101;
  static constexpr std::uint32_t kIndicatorLayer = 0;
  static constexpr float kHUDScale = 0.666f;

  HUDManager_c() = default;
  ~HUDManager_c();
  HUDManager_c(const HUDManager_c&) = delete;
  HUDManager_c& operator=(const HUDManager_c&) = delete;

  void CreateInterfaces();
  void ReleaseInterfaces();
  bool Update();
  void RefreshIMAndHintBar();
  bool IsCreated() const { return m_created; }

  // The main HUD.
  void ShowMainHUD(bool show);
  bool IsMainHUDExpanded() const;
  void SetMainHUDCollapsed(bool collapse, bool animate);
  void ToggleMainHUDCollapsed(bool animate);
  void SetMainHUDActive(bool active);
  void SetMainHUDInput(bool active, std::uint32_t priority);
  void EnableTimeBar(bool enable);
  // The playback time shown on the time bar (the kill camera hides it).
  void EnableTimeReadout(bool enable);
  void EnableCommandButton(bool enable);
  void EnableConfirmButton(bool enable);
  void EnableUndoButton(bool enable);
  void SetCommandButtonMode(const std::string& icon, bool mode);
  void SetConfirmButtonMode(std::uint32_t nameHash);
  void SetUndoButtonMode(std::uint32_t nameHash);
  void SetLockButtonMode(bool enable, bool mode);
  bool IsShowingIM() const;
  bool IsPointOverHUD(float x, float y) const;
  void ResetIMCount();
  // Kept for the camera; nothing reads it yet.
  void SetCloseZoom(bool close) { m_closeZoom = close; }

  // The command wheel.
  void SetCommandWheelShown(bool shown);
  void SetCommandWheelActive(bool active);
  bool IsCommandWheelShown() const;
  bool HighlightWheelSegment(unsigned segment);
  void ChooseWheelSegment(unsigned segment);
  void ResetWheelSegments();
  void SetWheelDuck(bool duck);
  void SetWheelEngage(bool engage);
  void LockWheelSegment(unsigned segment, bool locked, bool third);
  void SetCommandWheelAction(CommandWheelAction* action);
  void SetCommandWheelScale(float scale);
  bool IsWheelPointerMoved() const { return false; }
  void TouchCommandWheel(unsigned) {}

  // The hint bar; a list is ignored during a tutorial unless forced.
  void SetHintStrings(const HintStringList& hints, bool force);
  void HideHintBar(bool keepHidden);
  void ShowHintBarMain();
  void SetHintBarVisible(bool visible);

  // The wait bar.
  void SetWaitBarState(bool shown, bool editing);
  void SetWaitBarActive(bool active);
  // Hands the bar the Wait mode (null: none) and sends that mode's list,
  // the selected id and the cursor (tenths of a second).
  void SetWaypointListSource(WaitBarTarget_c* waitMode, std::int32_t selected, std::int32_t cursor);
  // The Wait mode the bar shows, or null.
  WaitBarTarget_c* GetWaypointListSource() const;
  // The bar hands its list back to the Wait mode; it deletes its selected
  // waypoint, telling the mode.
  void ForceDumpWaypoints();
  void ExternalDeleteWaypoint();
  float GetSelectedWaypointTime() const;

  // The processing screen and the overlay message.
  void SetProcessingProgress(float fraction);
  void SetProcessingActive(bool active);
  bool IsProcessingActive() const { return m_processingActive; }
  void SetOverlayMessage(const std::string& text, int turn, std::uint32_t buttonTextId);
  void SetOverlayMode(int mode);
  void ShowVsMessage(const VsMessageDesc& desc);
  void ShowOverlayTimed(float seconds, ActionMode* completion);
  void FadeOutOverlay();
  void ResetOverlay();

  // The multiplayer indicator.
  void ShowMPHudIndicator(bool show);
  void SetOpponentName(const std::string& name);
  void SetOpponentPrimedString(int kind);
  void SetOpponentStatus(int kind);
  void SetOpponentSpeaking(bool speaking);
  void SetMPIndicatorType(int type);
  void SetMPIndicatorState(const MPIndicatorState& state);
  void UpdateMPIndicatorPlace();
  int GetMPIndicatorPlace() const { return m_mpIndicatorPlace; }

  // The off-screen markers.
  void EnableOffScreenMarkers(bool enable);
  // Draws them (the render view asks before the interface movies) while the
  // main HUD shows and the unit-markers option is on.
  void RenderOffScreenMarkers();
  OffScreenMarkers_c* GetOffScreenMarkers() const { return m_markers.get(); }

  // In-game messages.
  void ShowIM(const IMMessage* im, HJMission* mission, bool flag);
  void HideIM();
  void ShowNextIM();
  void SkipIMs();
  void FocusCameraOnIM(const IMMessage& im);

  // The screens, or null without them.
  HUDInterface_c* GetMainHUD() const;
  ProcessingScreenInterface_c* GetProcessingScreen() const;
  OverlayMessageInterface_c* GetOverlayMessage() const;
  ControlWheelInterface_c* GetCommandWheel() const;
  HintBarInterface_c* GetHintBar() const;
  WaitBarInterface_c* GetWaitBar() const;
  MPHudIndicatorInterface_c* GetMPIndicator() const;

 private:
  bool Ready() const;
  // The options "STR_OPTION_HINTS_BAR" and "STR_OPTION_UNIT_MARKERS"; on
  // without preferences.
  bool HintsBarOption() const;
  bool UnitMarkersOption() const;
  void ApplyMPIndicatorState(const MPIndicatorState& state);
  // This frame's markers from the view's corners projected to the ground
  // and the first units of the current world.
  void UpdateOffScreenMarkers();

  bool m_created = false;
  bool m_mainHUDShown = false;
  bool m_lastPlaying = false;
  bool m_processingActive = false;
  bool m_mpIndicatorShown = false;
  bool m_closeZoom = false;
  std::uint32_t m_mainHUD = 0;
  std::uint32_t m_processingScreen = 0;
  std::uint32_t m_overlayMessage = 0;
  std::uint32_t m_commandWheel = 0;
  std::uint32_t m_hintBar = 0;
  std::uint32_t m_waitBar = 0;
  std::uint32_t m_mpIndicator = 0;
  int m_mpIndicatorPlace = 0;
  std::unique_ptr<MPIndicatorState> m_pendingMPState;
  int m_lastTurnNumber = -1;
  int m_lastTurnIndex = -1;
  float m_lastTurnEnd = 0.0f;
  std::unique_ptr<OffScreenMarkers_c> m_markers;
  const PrefsRecord* m_prefs = nullptr;
};

// The HUD manager, made on first use.
HUDManager_c* getHUDManager();
// The HUD manager when it was made, else null.
HUDManager_c* findHUDManager();
// Releases the screens and deletes the manager; a later getHUDManager makes
// a fresh one.
void destroyHUDManager();
