// ReviewMode: mode 9, after the match's outcome: the whole match can be
// watched again. The camera frames the units while the match plays from the
// start, a click on a fallen unit shows its death through the kill camera,
// and Return cycles the review's view.
#pragma once

#include "game/match/modes/ActionModeBase.h"

class ReviewMode : public ActionModeBase {
 public:
  static constexpr int kOutcomeMode = 16;
  static constexpr int kReplayMode = 17;
  static constexpr int kReplayTheatreMode = 18;

  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override;
  void registerInputs() override;

  // The next view of the review: 0, 1 (and 2 online or in the replay
  // theatre), then 0 again.
  void cycleView();

 private:
  void onAction(const qvl::InputInformation_c* event);
  // The unit under the pointer when it is out of play and the tutorial lets
  // the player look at it.
  static Player* fallenUnitHovered();

  bool tipShown = false;
  bool startFramed = false;
  bool cameraFree = false;
  bool noteShown = false;
  bool lastPlaying = false;
  bool lastOverlay = false;
  bool lastHoverUnit = false;
};
