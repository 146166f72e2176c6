// GameInputHost: the in-match input controller's host in the program: it
// answers the controller's questions from the match manager, the HUD, the
// game view with its cameras, the tutorial and the sound manager, and
// passes its requests on to them.
#pragma once

#include "game/input/InputControllerHost.h"

// A thin bridge with no fields of its own, so anything it reports has to come from the objects
// behind it. The controller calls it through the InputControllerHost interface, and being final it
// ends that chain of overrides. Nearly all questions are const and requests are not. Answers of
// several parts come back through reference parameters, often with a bool beside them.
class GameInputHost final : public InputControllerHost {
 public:
  bool isInMapPreview() const override;
  void requestRefresh() override;
  bool isInGamePause() const override;
  bool isMatchOver() const override;
  bool hasReviewStarted() const override;
  bool isCampaignMission() const override;
  bool isFrontEndMatch() const override;
  void gotoFrontEndPage(std::uint32_t page) override;
  bool runScript(const char* name) override;
  bool isInTutorial() const override;
  bool isContextBlocked(int context) const override;
  bool isShowingInGameMessage() const override;
  bool isCommandWheelShown() const override;
  void showCommandWheel() override;
  void enableTimeBar() override;
  bool isPlaybackRunning() const override;
  int playbackMs() const override;
  int turnStartMs() const override;
  // The caller supplies the time, so this can be asked about a moment other than the current
  // playback position.
  bool isAtTurnEnd(int timeMs) const override;
  void playPlayback() override;
  void pausePlayback() override;
  void goToTime(int timeMs) override;
  void goToTurnStart() override;
  void setPlaybackRestart(bool restart) override;
  void storeSelection() override;
  // The unit id and edge index form a pair, in the same order that reselectUnit takes them, so a
  // selection read here can be handed back there.
  void selectedUnitAndEdge(int& unitId, int& edgeIndex) const override;
  void reselectUnit(int unitId, int edgeIndex) override;
  int turnLengthMs() const override;
  int activeTeam() const override;
  // The zone is described by its origin and its size, not by two corners.
  bool gameZone(float& x, float& y, float& width, float& height) const override;
  // The list is returned by value, so the caller owns it and may keep or change it; the selected
  // entry is reported separately through the reference.
  std::vector<FramedUnit_s> framedUnits(int& selected) const override;
  bool hasSelectedEdge() const override;
  bool isModalUp() const override;
  bool isZoomInAllowed() const override;
  bool isZoomOutAllowed() const override;
  void postTutorialEvent(int type) override;
  void setCloseZoom(bool close) override;
  void showHint(std::uint32_t textId, float seconds, int list) override;
  void setMainHUDAcceptsInput(bool accepts) override;
  bool isMainHUDExpanded() const override;
  void setMainHUDCollapsed(bool collapsed) override;
  void showMainHUD(bool shown) override;
  void toggleControlsPrompt() override;
  void playSound(const char* name) override;
  bool hasTopDownCamera() const override;
  float cameraDistance() const override;
  void setCameraDistance(float distance) override;
  void cameraTarget(float& x, float& y, float& z) const override;
  void setCameraTarget(float x, float y, float z, bool wrap, bool snap) override;
  // The pitch is in radians, so a right angle is about 1.571, not 90.
  void setCameraPitch(float radians) override;
  float cameraAngle() const override;
  bool isKillCameraShown() const override;
  // Unlike the other bool questions this one is not const, so a call may change state and should
  // not be repeated as if it were a plain query.
  bool pollIntroCamera() override;
  void setCameraControl(bool enabled) override;
  void viewCursor(float& x, float& y) const override;
  void setViewCursor(float x, float y) override;
  bool screenToGround(float x, float y, GroundPoint& ground) const override;
  void screenSize(float& width, float& height) const override;
  void panCamera(float dx, float dy) override;
  bool mousePosition(float& x, float& y) const override;
  bool isShiftHeld() const override;
  bool mouseWheelMoved() const override;
  int touchContactCount() const override;
  bool isPinching() const override;
  // One pinch is three values together: the change and the point it is centred on.
  bool pinch(float& delta, float& centreX, float& centreY) const override;
  bool isPointOverHUD(float x, float y) const override;
  bool acceptsPointerInput() const override;
  bool isResultShown() const override;
  void setPointerOverHUD(bool over) override;
  bool isTransitionSettled() const override;
  bool isMouseOutsideWindow(float x, float y) const override;
  void showWindowCursor(bool standard) override;
  bool isFrontEndInMatch() const override;
  bool cameraZoomReach(float& distance, float& farthest) const override;
  void setLevelOutLevel(float level) override;
  void stopLevelOut() override;
};
