// InputControllerHost: what the in-match input controller asks of the match,
// the HUD, the game view, the tutorial, the scripts and the sound, which all
// sit above it. The program gives the controller its host at start-up; this
// base answers as a headless run without a match, HUD or view would, so the
// controller works without one.
#pragma once

#include <cstdint>

#include "engine/core/thread/TimeHelpers.h"
#include "game/input/ActionMode.h"

class InputControllerHost {
 public:
  virtual ~InputControllerHost() = default;

  // The performance clock in ms, which times presses, zoom taps and delayed
  // switches.
  virtual std::uint32_t nowMs() const {
    return static_cast<std::uint32_t>(qvl::getPerformanceTimeMs());
  }

  // The match.
  // The match shows the map preview behind the front end's menus.
  virtual bool isInMapPreview() const { return false; }
  // The match manager redraws the plans on its next update.
  virtual void requestRefresh() {}
  // The in-game pause page is up.
  virtual bool isInGamePause() const { return false; }

  // The tutorial: running, and whether its current step leaves the context
  // (a mode number) out of its allowed ones.
  virtual bool isInTutorial() const { return false; }
  virtual bool isContextBlocked(int context) const {
    (void)context;
    return false;
  }

  // The HUD.
  virtual bool isShowingInGameMessage() const { return false; }
  virtual bool isCommandWheelShown() const { return false; }
  virtual void showCommandWheel() {}
  virtual void enableTimeBar() {}

  // The game view.
  virtual bool isKillCameraShown() const { return false; }
  virtual void setCameraControl(bool enabled) { (void)enabled; }
  // The ground point under a screen point; false without a view.
  virtual bool screenToGround(float x, float y, GroundPoint& ground) const {
    (void)x, (void)y, (void)ground;
    return false;
  }
};
