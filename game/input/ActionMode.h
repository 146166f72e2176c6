// ActionMode: one in-match mode of the input controller's table: the slots
// the controller calls as it switches modes and feeds them the pointer, and
// the hooks of the HUD's four command buttons and of the overlay's answer.
// Every slot does nothing here; a mode overrides what it handles.
// CommandWheelAction is the mode that takes the command wheel's segments.
#pragma once

namespace qvl {
class InputInformation_c;
}

// A point on the ground plane of the match (x, y, 0).
struct GroundPoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class ActionMode {
 public:
  // The number of no mode.
  static constexpr int kNoMode = 23;

  virtual ~ActionMode() = default;

  virtual void enter(int previousMode) { (void)previousMode; }
  virtual void exit(int nextMode) { (void)nextMode; }
  // Once per frame while current.
  virtual void update() {}
  virtual void hoverAt(const GroundPoint& point) { (void)point; }
  virtual void dragTo(const GroundPoint& point) { (void)point; }
  virtual void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
                       bool shiftHeld) {
    (void)point, (void)fromPointer, (void)doublePress, (void)shiftHeld;
  }
  virtual void releaseAt(const GroundPoint& point, bool fromPointer) {
    (void)point, (void)fromPointer;
  }
  virtual void cycleWaypoint(const qvl::InputInformation_c* input) { (void)input; }
  virtual void cycleUnit(const qvl::InputInformation_c* input) { (void)input; }
  // The interface toggle (the hold action) with no held input.
  virtual void hideInterface() {}
  virtual void refreshHints() {}
  virtual void onConfirmButton() {}
  virtual void onCommandButton() {}
  virtual void onLockButton() {}
  virtual void onUndoButton() {}
  // Binds the mode's keyboard and pad actions (disabled until it is entered).
  virtual void registerInputs() {}
  // The playback mode's way back to the turn start (the HUD's restart).
  virtual void backToTurnStart() {}
  // The command wheel's command that the turn start gives each own unit,
  // run for the selected unit.
  virtual void runDefaultCommand() {}
  // The overlay the mode showed has gone; answer: its first button was chosen.
  virtual void OnOverlayAnswer(bool answer) { (void)answer; }
  // The turn replay's marks: true when the mode holds a mark at exactly
  // that time (ms), with whether it marks a kill. The world step asks the
  // current mode after every step, to keep a turn record there.
  virtual bool findMark(int timeMs, bool& isKill) const {
    (void)timeMs, (void)isKill;
    return false;
  }

  void setModeNumber(int number) {
    m_modeNumber = number;
    registerInputs();
  }
  int getModeNumber() const { return m_modeNumber; }

 private:
  int m_modeNumber = kNoMode;
};

class CommandWheelAction : public ActionMode {
 public:
  virtual void selectCommand(int segment) { (void)segment; }
  virtual void executeCommand() {}
};
