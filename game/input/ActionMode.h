// ActionMode: an in-match mode of the input controller, as the HUD sees it:
// the hooks of the HUD's four command buttons and of the overlay's answer.
// CommandWheelAction is the mode that takes the command wheel's segments.
#pragma once

class ActionMode {
 public:
  virtual ~ActionMode() = default;
  virtual void OnCommandButton() {}
  virtual void OnLockButton() {}
  virtual void OnConfirmButton() {}
  virtual void OnUndoButton() {}
  // The overlay the mode showed has gone; answer: its first button was chosen.
  virtual void OnOverlayAnswer(bool answer) { (void)answer; }
};

class CommandWheelAction : public ActionMode {
 public:
  virtual void selectCommand(int segment) { (void)segment; }
  virtual void executeCommand() {}
};
