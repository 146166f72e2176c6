// PathMode: mode 0, the default planning mode. The player selects a unit,
// adds waypoints by a double click, a Shift-click or the pad's select button
// (on release, or after holding it 600 ms), drags waypoints, undoes steps,
// opens the command wheel and commits the turn.
#pragma once

#include <cstdint>

#include "game/match/modes/ActionModeBase.h"

class PlanSelection;

class PathMode : public ActionModeBase {
 public:
  // pendingSince's values besides a time: no press, and a waypoint already
  // added by holding the select button.
  static constexpr std::int64_t kNoPress = -601;
  static constexpr std::int64_t kAddedByHolding = -602;
  // A press older than this adds nothing on release; a held pad press adds
  // its waypoint after it.
  static constexpr std::int64_t kHoldMs = 600;

  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void dragTo(const GroundPoint& point) override;
  void pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
               bool shiftHeld) override;
  void releaseAt(const GroundPoint& point, bool fromPointer) override;
  void cycleUnitBy(std::int32_t direction) override;
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override;
  void onCommandButton() override;
  void onLockButton() override;
  void onUndoButton() override;
  void registerInputs() override;

  // Adds a waypoint at (x, y) to the selected unit's plan: insert false lays
  // a route there (or splits the hovered path edge), insert true puts one
  // waypoint there (a route when a path edge is hovered). True when one
  // was added and nothing had to be trimmed.
  bool addWaypointAt(float x, float y, bool insert);
  // Cuts a full plan back until it is not full; true when nothing was cut.
  bool trimFullPlan();
  bool canUndo() const;
  // Undo keeping the selected waypoint selected (Backspace).
  void undoKeepingSelection();
  void clearHintCountdown() { hintCountdown = 0.0f; }

 private:
  void onKeyAction(const qvl::InputInformation_c* event);
  void resetPathState();
  // In a tutorial a click selects the hovered unit or waypoint only when
  // the current step takes the selection.
  static bool tutorialTakesSelection(const PlanSelection& hover);

  float hintCountdown = 0.0f;
  Vec2 pendingPoint = {0.0f, 0.0f};
  std::int64_t pendingSince = kNoPress;
  bool pressDouble = false;
  bool pressFromPointer = false;
  bool pressShift = false;
  bool pressed = false;
  std::int32_t lastUnitId = -1;
  bool waypointHovered = false;
  bool unitNearCursor = false;
};
