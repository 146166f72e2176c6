// GameTutorialHost: the tutorial's host in the program: it answers the
// tutorial's questions from the match manager, the input controller, the
// plan editor and the HUD, and passes its requests on to them.
#pragma once

#include "game/campaign/TutorialHost.h"

class GameTutorialHost final : public TutorialHost {
 public:
  // The Game's control scheme, which picks the tutorial's text tables.
  bool padControls() const override;

  bool isLoadingIdle() const override;
  bool isPauseMenuOpen() const override;
  void setTurnLimit(std::int32_t limit) override;
  void setVisibilityMode(std::int32_t mode) override;
  bool showTutorialZone(const std::string& name, bool shown, ZoneRect_s& rect) override;

  std::int32_t inputMode() const override;
  void reenterCommandMode() override;
  void refreshCommandWheel() override;

  bool selectedWaypoint(float& x, float& y) const override;
  std::int32_t selectedUnitId() const override;
  void selectUnitAtItsProgress(std::int32_t unitId) override;
  void cancelPendingMoveAim() override;

  bool isShowingMessage() const override;
  void hideMessageOf(std::int32_t sequenceId) override;
  void hideHintBar() override;
  void showHint(std::uint32_t textId) override;
  void setConfirmButton(std::uint32_t modeHash, bool enabled) override;
  void setUndoButton(std::uint32_t modeHash, bool enabled) override;
  void setLockButton(bool enabled, bool locked) override;
  void enableTimeBar(bool enabled) override;
  void setWaitBarInput(bool accepts) override;
  void setWaitBarTutorialMode(bool on) override;
  void setCommandWheelInput(bool accepts) override;
};
