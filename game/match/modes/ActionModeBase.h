// ActionModeBase: the behaviour every action mode shares, on the slots of
// the input controller's ActionMode: hover picking, selecting units and
// waypoints, dragging waypoints and cycling units and waypoints
// (ActionModeBase.cpp, ActionModeEditing.cpp). Every concrete mode derives
// from it. Plans change only through the plan editor and the plan
// operations the scripts use, so that a plan made by hand and one made by
// script are one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/memory/Ref.h"
#include "game/encounter/PlaneTypes.h"
#include "game/campaign/TutorialStep.h"
#include "game/input/ActionMode.h"

class Plan;
class PlanEditor;
class Player;
class VorskManager;
class Waypoint;
class WorldObject;

namespace qvl {
class InputInformation_c;
}

class ActionModeBase : public ActionMode {
 public:
  // The controller's table holds the modes 0 to 22 (kNoMode, 23, is none).
  static constexpr std::int32_t kPathMode = 0;
  static constexpr std::int32_t kCommandWheelMode = 1;
  static constexpr std::int32_t kAimMode = 2;
  static constexpr std::int32_t kCheckMode = 3;
  static constexpr std::int32_t kSweepMode = 4;
  static constexpr std::int32_t kFocusMode = 6;
  static constexpr std::int32_t kWaitMode = 7;
  static constexpr std::int32_t kKillCameraMode = 8;
  static constexpr std::int32_t kReviewMode = 9;
  static constexpr std::int32_t kTurnReplayMode = 10;
  static constexpr std::int32_t kPlaybackMode = 11;
  static constexpr std::int32_t kCommitMode = 12;
  static constexpr std::int32_t kBidMode = 13;
  static constexpr std::int32_t kOutcomeMode = 16;
  static constexpr std::int32_t kIntroMode = 20;
  static constexpr std::int32_t kFreeViewMode = 22;

  ActionModeBase() = default;
  ActionModeBase(const ActionModeBase&) = delete;
  ActionModeBase& operator=(const ActionModeBase&) = delete;
  // Empties every callback that still points at the mode.
  ~ActionModeBase() override;

  // --- The slots, with the shared behaviour ----------------------------------
  void enter(int previous) override;
  void exit(int next) override;
  // Once a frame while current.
  void update() override;
  void hoverAt(const GroundPoint& point) override;
  void dragTo(const GroundPoint& point) override;
  // fromPointer: the mouse (else the pad's select button at its cursor).
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  // The bound actions' value: backward when it is 0 or less.
  void cycleWaypoint(const qvl::InputInformation_c* input) override;
  void cycleUnit(const qvl::InputInformation_c* input) override;
  // Backward when direction is 0 or less; 0 itself keeps the selection.
  void cycleWaypointBy(std::int32_t direction);
  virtual void cycleUnitBy(std::int32_t direction);
  // Every concrete mode hides its interface and writes its hints.
  void hideInterface() override = 0;
  void refreshHints() override = 0;

  // --- Non-virtual operations ----------------------------------------------
  std::int32_t getPreviousMode() const { return previousMode; }
  bool isActive() const { return active; }
  void disableInputs();
  void enableInputs();
  // Actions 14/15 cycle units (W and S), 16/17 waypoints (A and D).
  void registerUnitCycleInputs();
  void registerWaypointCycleInputs();
  void registerCycleInputs();

  // What lies under the point becomes the plan editor's hover selection.
  void pick(const Vec2& point);
  void pressSelect(const Vec2& point);
  void pressFollowUp(const Vec2& point, bool doublePress);
  // Splits the selected plan's path edge with a waypoint at its point
  // nearest to the given point (kept within 1 % and 99 % of its length),
  // which is written back; the edge's order stacks beyond the split go to
  // the new path edge. The new waypoint is selected. The index of its
  // waypoint edge, or -1 when refused.
  std::int32_t insertWaypoint(Plan& plan, std::int32_t pathEdge, Vec2& point);

  // Shared with the modes.
  void requestRedraw();
  static bool pointsDiffer(const Vec2& a, const Vec2& b);
  // Turns the object to look from its position at the point (a plan edit:
  // the unit's heading enters its turn file).
  static void faceTowards(WorldObject& object, const Vec2& point);
  bool canUseLockButton() const;
  void refreshLockButton(bool mode);
  // The selected unit's current waypoint (at its plan progress) is selected.
  void selectCurrentWaypoint();
  void setHandleShown(bool shown);
  // What the selected unit does at the hovered (else the selected) waypoint
  // of its plan: how it meets an enemy in sight, its stance (not for
  // classes 5 and 6) and its wait there when it waits; empty without one.
  std::string buildWaypointHint() const;
  // A unit in play with more than one edge left after its progress, or an
  // order still to run on what is left (a turn-wait order ends its edge).
  static bool unitHasOpenPlan(const Player& unit);
  bool isHandleShown() const { return handleShown; }
  std::int32_t getDragState() const { return dragState; }
  bool isWheelRequested() const { return wheelRequested; }

  // The ground point of the slots as a point of the match plane.
  static Vec2 toPlane(const GroundPoint& point) { return {point.x, point.y}; }

  // The performance clock the modes time presses and hints with (ms); tests
  // set their own.
  using Clock_t = std::int64_t (*)();
  static std::int64_t nowMs();
  static void setClock(Clock_t clock);

  // The callbacks that point at the mode (ActionCallback); the mode's end
  // empties them.
  qvl::RefList_c& refList() { return referrers; }

  // The zone display's fields of the current mode: the linked zones are
  // hidden while set; the fade restarts at enter.
  bool hideLinkedZones = false;
  std::int32_t zoneFadeStartMs = 0;
  float zoneFadeProgress = 0.0f;

 protected:
  // The match and its plan editor; null without a match.
  static VorskManager* match();
  static PlanEditor* editor();
  // The selected unit when it is a unit of the match.
  static Player* selectedUnit();
  // The pick radius's square from the camera height (at least 64).
  static float pickArea();
  // The distance within which a press selects a unit.
  static float unitSnapDistance();
  // The input controller's held input is released (and its hints refreshed).
  static void releaseHeldInput();
  static bool anyHeldInput();
  // The mode of the number in the controller's table is made current.
  static void switchTo(std::int32_t mode);
  static void playSound(const char* name);
  static bool inTutorial();
  // Whether the running tutorial's current step would take the event (true
  // when no tutorial runs), and the event posted to it.
  static bool tutorialStepTakes(const TutorialEvent& event);
  static void postTutorialEvent(const TutorialEvent& event);
  // The camera is being panned (its button held).
  static bool cameraPanning();
  // A popup is up (the controller's modal flag).
  static bool popupUp();
  // The path-point drag in progress, if any, is finished.
  void finishPathPointDrag();
  // The handle is dropped and the lock button shows it (on a new selection).
  void dropHandle();
  // Moves the selected waypoint's group with the pointer.
  void dragWaypointTo(const Vec2& point);
  // Drops the dragged waypoint (first leg at least 15 units, placeable).
  void endWaypointDrag(const Vec2& point);
  // With the handle on, the drag moves a copy of the waypoint along the
  // plan's path, and the drop moves the waypoint's group, with its orders,
  // there; the group's old place stays as a corner unless it lies on the
  // straight line between its neighbours.
  void dropPathPointDrag(const Vec2& point);
  void endPathPointDrag();
  // The input report notes where the dropped waypoint ended.
  void noteDrop() const;

  qvl::RefList_c referrers{this};
  std::int32_t previousMode = kNoMode;
  bool active = false;
  bool handleShown = false;
  bool handleHeld = false;
  bool carryWaypoint = false;
  qvl::Ref_c pressedWaypoint;
  // 0 idle, 1 a press selected a unit or waypoint, 2 a waypoint is dragged.
  std::int32_t dragState = 0;
  bool wheelRequested = false;
  bool hintShown = false;
  bool stickyCursor = false;
  bool pickHold = false;
  bool pickGrown = false;
  bool pickShrunk = false;
  std::int32_t hintTime = 0;
  Vec2 stickyPoint = {0.0f, 0.0f};
  qvl::Ref_c highlightedOrder;
  bool inputsRegistered = false;

 private:
  Waypoint* pressedWaypointTarget() const;
};

