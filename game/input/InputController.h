// InputController_c: the game's in-match input controller with its table of
// modes. No modes are built yet; it keeps the current mode number and the
// flags the overlays read.
#pragma once

#include "engine/core/memory/Singleton.h"
#include "game/input/ActionMode.h"

class InputController_c : public qvl::TSingleton_c<InputController_c> {
 public:
  // Numbers in the mode table of the modes the program switches to.
  enum Mode_e { kModeCommandWheel = 1, kModeKillCamera = 8 };

  using TSingleton_c::Instance;

  void Init() {}
  // Runs after every event dispatch.
  void Update() { ++m_updates; }
  // Has the current mode refresh itself.
  void RefreshMode() {}
  void SetMode(int mode, float blend);
  int GetMode() const { return m_mode; }
  bool MouseMovedSincePress() const { return false; }
  int GetUpdateCount() const { return m_updates; }
  // The unit command of the second action item, for the selected unit. No
  // command wheel is built yet, so only the request is counted.
  void RunUnitCommandItem() { ++m_unitCommandRequests; }
  int GetUnitCommandRequests() const { return m_unitCommandRequests; }
  // No pointer device is read yet, so the mouse is never the pointer.
  bool IsMouseThePointer() const { return false; }
  // How much in-match input is taken: 0 none (a transition runs), 1 the map
  // preview's, 2 all.
  void SetAcceptanceLevel(int level) { m_acceptanceLevel = level; }
  int GetAcceptanceLevel() const { return m_acceptanceLevel; }
  // The current mode's HUD hooks; null while no mode is built.
  ActionMode* GetCurrentMode() const { return m_currentMode; }
  void SetCurrentMode(ActionMode* mode) { m_currentMode = mode; }
  // The HUD's playback controls; no playback mode is built yet, so each
  // only counts the request.
  void TogglePlayback() { ++m_playbackRequests[0]; }
  void EjectFromPlayback() { ++m_playbackRequests[1]; }
  void EnterPlayback() { ++m_playbackRequests[2]; }
  void AutoBid() { ++m_playbackRequests[3]; }
  void RestartTurn() { ++m_playbackRequests[4]; }
  // 0 toggle, 1 eject, 2 enter, 3 auto bid, 4 restart.
  int GetPlaybackRequests(int kind) const { return m_playbackRequests[kind]; }
  // The top-down camera's closest and widest distance, which it hands over
  // when it is made.
  void SetZoomLimits(float closest, float widest) {
    m_zoomLimits[0] = closest;
    m_zoomLimits[1] = widest;
  }
  float GetClosestZoom() const { return m_zoomLimits[0]; }
  float GetWidestZoom() const { return m_zoomLimits[1]; }
  // The screen point the pointer is put back to.
  void SetScreenPoint(int x, int y) {
    m_screenPoint[0] = x;
    m_screenPoint[1] = y;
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
  // The redirect of the no-camera mode: the selected waypoint follows the
  // pointer while it is set.
  bool GetNoCameraModeRedirect() const { return m_noCameraRedirect; }
  void SetNoCameraModeRedirect(bool redirect) { m_noCameraRedirect = redirect; }
  // An order is being dragged, and the point it was taken at (x, y, z).
  bool overlayDrag = false;
  float pressPoint[3] = {0.0f, 0.0f, 0.0f};
  // The mouse previews of the overlays are held back (with the match's own
  // flag).
  bool previewSuppress = false;

 private:
  friend class qvl::TSingleton_c<InputController_c>;
  InputController_c() = default;

  int m_mode = 0;
  ActionMode* m_currentMode = nullptr;
  int m_playbackRequests[5] = {0, 0, 0, 0, 0};
  int m_updates = 0;
  int m_unitCommandRequests = 0;
  int m_acceptanceLevel = 2;
  int m_screenPoint[2] = {0, 0};
  float m_zoomLimits[2] = {150.0f, 1500.0f};
  OverlayRecord_s m_overlay;
  bool m_noCameraRedirect = false;
};
