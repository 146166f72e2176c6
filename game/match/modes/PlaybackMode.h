// PlaybackMode: mode 11. While planning, the player runs and pauses the
// playback of the match (C), goes back to the turn start (Z) and steps to
// the previous (A) or next turn (D); a click on a unit selects it.
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"

class PlaybackMode : public ActionModeBase {
 public:
  void enter(int previous) override;
  void exit(int next) override;
  void dragTo(const GroundPoint& point) override;
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override;
  void registerInputs() override;

  // The keys' operations.
  void togglePlay();
  void backToTurnStart() override;
  void previousTurn();
  void nextTurn();
  bool wasSelectedHere() const { return selectedHere; }

 private:
  void onAction(const qvl::InputInformation_c* event);

  bool dragged = false;
  bool selectedHere = false;
  std::int32_t rememberedUnitId = -1;
};
