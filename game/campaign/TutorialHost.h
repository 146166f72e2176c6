// TutorialHost: what a running tutorial asks of and does to the match on
// screen: the loading state and the pause menu, the input controller, the
// plan editor, the encounter's trigger zones and the HUD. The tutorial sits
// below the HUD, so the program implements this (app/GameTutorialHost); the
// base answers as a match with no HUD and no input would and changes
// nothing, which is what a tutorial has without a program around it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Clock.h"

class TutorialHost {
 public:
  struct ZoneRect_s {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
  };

  virtual ~TutorialHost() = default;

  // The engine's millisecond tick count, wrapping at 2^32.
  virtual std::uint32_t nowMs() const { return os::tickCountMs(); }
  // The Game's control-scheme flag (pad texts rather than key texts).
  virtual bool padControls() const { return false; }

  // The match manager: its loading transition is idle; the in-game pause
  // menu is open; the tutorial's turn limit (also the script variable
  // "turnLimit") and visibility mode.
  virtual bool isLoadingIdle() const { return true; }
  virtual bool isPauseMenuOpen() const { return false; }
  virtual void setTurnLimit(std::int32_t limit) { (void)limit; }
  virtual void setVisibilityMode(std::int32_t mode) { (void)mode; }
  // The first trigger zone of the encounter with exactly this name: shows
  // or hides it as a tutorial zone (the tutorial flag stays once set) and
  // gives its rectangle. False when the encounter has no such zone.
  virtual bool showTutorialZone(const std::string& name, bool shown, ZoneRect_s& rect) {
    (void)name, (void)shown, (void)rect;
    return false;
  }

  // The input controller: its current mode; the cursor held back; the
  // command mode left and entered again so that its wheel follows the new
  // step (only when it is current); the lock state of the current mode.
  virtual std::int32_t inputMode() const { return 23; }
  virtual void setCursorDisabled(bool disabled) { (void)disabled; }
  virtual void reenterCommandMode() {}
  virtual bool currentModeLockState() const { return false; }
  // The command mode's wheel segments read the steps' rules again.
  virtual void refreshCommandWheel() {}

  // The plan editor: its selected waypoint's position; its selected unit
  // (0 for none); a unit chosen with the start waypoint of the edge its
  // plan progress is on; a cancel order after a pending move-and-aim.
  virtual bool selectedWaypoint(float& x, float& y) const {
    (void)x, (void)y;
    return false;
  }
  virtual std::int32_t selectedUnitId() const { return 0; }
  virtual void selectUnitAtItsProgress(std::int32_t unitId) { (void)unitId; }
  virtual void cancelPendingMoveAim() {}

  // The HUD: an in-game message is shown; the hint bar; its buttons, time
  // bar, wait bar and command wheel.
  virtual bool isShowingMessage() const { return false; }
  // Hides the message shown when it belongs to the sequence (a script
  // object id), which is about to go.
  virtual void hideMessageOf(std::int32_t sequenceId) { (void)sequenceId; }
  virtual void hideHintBar() {}
  // Shows the one hint, even in a tutorial, for as long as the bar wants.
  virtual void showHint(std::uint32_t textId) { (void)textId; }
  virtual void setConfirmButton(std::uint32_t modeHash, bool enabled) {
    (void)modeHash, (void)enabled;
  }
  virtual void setUndoButton(std::uint32_t modeHash, bool enabled) {
    (void)modeHash, (void)enabled;
  }
  virtual void setLockButton(bool enabled, bool locked) { (void)enabled, (void)locked; }
  virtual void enableTimeBar(bool enabled) { (void)enabled; }
  virtual void setWaitBarInput(bool accepts) { (void)accepts; }
  virtual void setWaitBarTutorialMode(bool on) { (void)on; }
  virtual void setCommandWheelInput(bool accepts) { (void)accepts; }
};
