// InputControllerHost: what the in-match input controller asks of the match,
// the HUD, the game view, the tutorial, the scripts and the sound, which all
// sit above it. The program gives the controller its host at start-up; this
// base answers as a headless run without a match, HUD or view would, so the
// controller works without one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/thread/TimeHelpers.h"
#include "game/input/ActionMode.h"

class InputControllerHost {
 public:
  // A unit as the framing sees it: where it is shown (its last known place
  // where the match hides it), its team, whether it is in play, carries the
  // out-of-turn flag or has a plan with a progress record, when it left
  // play (ms of playback, -1 never), and the points of its remaining plan.
  struct FramedUnit_s {
    GroundPoint position;
    int team = 0;
    bool inPlay = true;
    bool outOfTurn = false;
    bool hasPlan = true;
    int leftPlayMs = -1;
    std::vector<GroundPoint> planPoints;
  };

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
  // The match is over and its review runs; the review mode has started
  // replaying it; the match is a campaign mission.
  virtual bool isMatchOver() const { return false; }
  virtual bool hasReviewStarted() const { return false; }
  virtual bool isCampaignMission() const { return false; }
  // The match runs from the front end, whose page manager exists.
  virtual bool isFrontEndMatch() const { return false; }
  // Opens a page of the front end's page manager by its name hash.
  virtual void gotoFrontEndPage(std::uint32_t page) { (void)page; }
  // Runs a global script function by name; whether it answered true.
  virtual bool runScript(const char* name) {
    (void)name;
    return false;
  }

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

  // Playback of the match: running, the time (ms) it stands at, the start
  // of the turn being planned, and whether a time lies at or past the turn's
  // end.
  virtual bool isPlaybackRunning() const { return false; }
  virtual int playbackMs() const { return 0; }
  virtual int turnStartMs() const { return 0; }
  virtual bool isAtTurnEnd(int timeMs) const {
    (void)timeMs;
    return false;
  }
  virtual void playPlayback() {}
  virtual void pausePlayback() {}
  virtual void goToTime(int timeMs) { (void)timeMs; }
  // Playback goes back to the turn start and the kept selection returns.
  virtual void goToTurnStart() {}
  // The match plays on from time 0 without pausing at the turn ends.
  virtual void setPlaybackRestart(bool restart) { (void)restart; }
  // The plan editor keeps its selection (without clearing it).
  virtual void storeSelection() {}
  // The selected unit's id and the index of its plan edge that starts at
  // the selected waypoint, searched from the unit's progress on (-1 each
  // when there is none).
  virtual void selectedUnitAndEdge(int& unitId, int& edgeIndex) const { unitId = edgeIndex = -1; }
  // Selects the unit of the id again with the waypoint starting the edge
  // of the index while the plan still has it, and keeps it in view.
  virtual void reselectUnit(int unitId, int edgeIndex) { (void)unitId, (void)edgeIndex; }
  // The encounter's turn length (5000 ms without one).
  virtual int turnLengthMs() const { return 5000; }
  // The team whose turn is planned here.
  virtual int activeTeam() const { return 1; }
  // The game zone's rectangle (x, y, width, height); false without one.
  virtual bool gameZone(float& x, float& y, float& width, float& height) const {
    (void)x, (void)y, (void)width, (void)height;
    return false;
  }
  // The units of the current world in list order, and the index of the
  // selected one among them (-1 none).
  virtual std::vector<FramedUnit_s> framedUnits(int& selected) const {
    selected = -1;
    return {};
  }
  // The plan editor has a selected edge; the zone picker holds a pick.
  virtual bool hasSelectedEdge() const { return false; }
  virtual bool isZonePickerActive() const { return false; }
  // A popup is up (the match's modal count is above 0).
  virtual bool isModalUp() const { return false; }

  // The tutorial's zoom gates and its events.
  virtual bool isZoomInAllowed() const { return true; }
  virtual bool isZoomOutAllowed() const { return true; }
  virtual void postTutorialEvent(int type) { (void)type; }

  // The HUD's close-zoom flag and hint bar (a text id for the display time,
  // in the list).
  virtual void setCloseZoom(bool close) { (void)close; }
  virtual void showHint(std::uint32_t textId, float seconds, int list) {
    (void)textId, (void)seconds, (void)list;
  }
  // The main HUD takes input.
  virtual void setMainHUDAcceptsInput(bool accepts) { (void)accepts; }
  // The main HUD is expanded (its planning buttons shown), not collapsed to
  // the time bar; collapsing or expanding it; showing or hiding it.
  virtual bool isMainHUDExpanded() const { return false; }
  virtual void setMainHUDCollapsed(bool collapsed) { (void)collapsed; }
  virtual void showMainHUD(bool shown) { (void)shown; }
  // The saved controls-prompt preference (keyboard or pad prompts) flips.
  virtual void toggleControlsPrompt() {}

  virtual void playSound(const char* name) { (void)name; }

  // The top-down camera, when the view shows it: its distance (its zoom),
  // target (x, height, z), pitch and the angle value that fits a size.
  virtual bool hasTopDownCamera() const { return false; }
  virtual float cameraDistance() const { return 0.0f; }
  virtual void setCameraDistance(float distance) { (void)distance; }
  virtual void cameraTarget(float& x, float& y, float& z) const { x = y = z = 0.0f; }
  virtual void setCameraTarget(float x, float y, float z, bool wrap, bool snap) {
    (void)x, (void)y, (void)z, (void)wrap, (void)snap;
  }
  virtual void setCameraPitch(float radians) { (void)radians; }
  virtual float cameraAngle() const { return 0.0f; }

  // The game view.
  virtual bool isKillCameraShown() const { return false; }
  // No intro camera runs (one that has finished ends here).
  virtual bool pollIntroCamera() { return true; }
  virtual void setCameraControl(bool enabled) { (void)enabled; }
  // The screen in pixels.
  virtual void screenSize(float& width, float& height) const {
    width = 1280.0f;
    height = 720.0f;
  }
  // Pans the top-down camera along the ground.
  virtual void panCamera(float dx, float dy) { (void)dx, (void)dy; }
  // The mouse's position in the window; false without a mouse.
  virtual bool mousePosition(float& x, float& y) const {
    x = y = 0.0f;
    return false;
  }
  virtual bool isShiftHeld() const { return false; }
  // The mouse wheel turned this frame.
  virtual bool mouseWheelMoved() const { return false; }
  // The touch surface: the contacts down, and whether a pinch runs.
  virtual int touchContactCount() const { return 0; }
  virtual bool isPinching() const { return false; }
  // The pinch's change of finger separation this frame (positive when the
  // fingers spread) and its centre on the screen; false without a pinch.
  virtual bool pinch(float& delta, float& centreX, float& centreY) const {
    delta = centreX = centreY = 0.0f;
    return false;
  }
  // The screen point lies over the main HUD or the shown command wheel.
  virtual bool isPointOverHUD(float x, float y) const {
    (void)x, (void)y;
    return false;
  }
  // The match takes pointer input: it plans, is primed, is over or shows
  // the map preview.
  virtual bool acceptsPointerInput() const { return false; }
  // The match's result screen is up.
  virtual bool isResultShown() const { return false; }
  // The pointer lies over the HUD (the match's flag).
  virtual void setPointerOverHUD(bool over) { (void)over; }
  // The turn transition has settled (no fade runs).
  virtual bool isTransitionSettled() const { return true; }
  // Outside full screen, the mouse lies outside the window's client area.
  virtual bool isMouseOutsideWindow(float x, float y) const {
    (void)x, (void)y;
    return false;
  }
  // Shows the window's cursor; the standard one is the plain pointer, else
  // the world cursor chooses.
  virtual void showWindowCursor(bool standard) { (void)standard; }
  // The front end's page shows the match (in play or paused).
  virtual bool isFrontEndInMatch() const { return false; }
  // The top-down camera's softened and farthest distance, when the view
  // shows that camera.
  virtual bool cameraZoomReach(float& distance, float& farthest) const {
    distance = farthest = 0.0f;
    return false;
  }
  // The level sound: the "LevelOut" loop's level (starting it), the level
  // mix voice's level, and the loop stopped.
  virtual void setLevelOutLevel(float level) { (void)level; }
  virtual void setLevelMixLevel(float level) { (void)level; }
  virtual void stopLevelOut() {}
  // The view cursor, the screen point the modes and the picking use.
  virtual void viewCursor(float& x, float& y) const { x = y = 0.0f; }
  virtual void setViewCursor(float x, float y) { (void)x, (void)y; }
  // The ground point under a screen point; false without a view.
  virtual bool screenToGround(float x, float y, GroundPoint& ground) const {
    (void)x, (void)y, (void)ground;
    return false;
  }
};
