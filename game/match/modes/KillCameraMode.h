// KillCameraMode: mode 8, while a kill is watched through the kill camera.
// The time bar and its readout hide, the turn does not pause, and a click
// (outside tutorials) or the first Delete leaves: the top-down camera comes
// back, playback pauses and the mode before returns a second later.
#pragma once

#include "game/match/modes/ActionModeBase.h"

class KillCameraMode : public ActionModeBase {
 public:
  // The delay before the mode before comes back (ms).
  static constexpr float kLeaveDelayMs = 1000.0f;

  void enter(int previous) override;
  void exit(int next) override;
  void update() override {}
  void hoverAt(const GroundPoint&) override {}
  void dragTo(const GroundPoint&) override {}
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override {}
  void registerInputs() override;

  // Asks for the way out once.
  void leave();
  bool isLeaving() const { return leaving; }

 private:
  void onDelete(const qvl::InputInformation_c* event);

  bool leaving = false;
};
