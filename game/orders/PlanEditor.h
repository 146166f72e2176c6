// PlanEditor: the one object through which planning reaches the plans. It
// holds what is selected and answers the placement questions of the planning
// modes and the path finder. The match manager owns one.
#pragma once

#include <cstdint>
#include <memory>

#include "game/encounter/PlaneTypes.h"
#include "game/orders/Plan.h"
#include "game/orders/WaypointEdge.h"

class Order;
class OrderStack;
class PlanEdge;
class Player;
class Trigger;
class Waypoint;
class WorldObject;
class WorldState;

class PlanEditor {
 public:
  // The selection: a unit, one of its plans, a zone, and the slot the zone
  // drawing tool points at the zone it creates.
  struct Selection {
    WorldObject* unit = nullptr;
    Plan* plan = nullptr;
    Trigger* zone = nullptr;
    Trigger** zoneSlot = nullptr;
  };

  PlanEditor() = default;
  PlanEditor(const PlanEditor&) = delete;
  PlanEditor& operator=(const PlanEditor&) = delete;

  const Selection& getSelection() const { return m_current; }
  // A new unit or plan drops the place held in the old plan.
  void select(const Selection& selection);
  // The place the selection names in its plan (edge, waypoint, stack and
  // order, with the time or fraction on the edge), kept with the selected
  // plan and unit. Its plan and unit change only through the editor.
  const PlanSelection& getCurrent() const { return m_place; }
  PlanSelection& getCurrent() { return m_place; }
  // Names the waypoint of the plan's edge (kind 2); stack and order drop.
  void selectWaypoint(Waypoint* waypoint, Plan* plan, PlanEdge* edge);
  // Names the plan's edge; on a path edge the fraction is the place nearest
  // the point (the edge's start without one), on a waypoint edge time 0.
  void selectEdge(Plan* plan, PlanEdge* edge, const Vec2* point);
  // Names a stack of the selected edge and one of its orders (kind 4).
  void selectOrder(OrderStack* stack, Order* order);
  // Names the edge indivId of the selected plan with its first stack and
  // order (individual-section mode).
  void selectIndivEdge(std::int32_t indivId);
  // The place of the order added last becomes the selection.
  void adoptLastAdded();
  // Moves the place to the selected unit's progress point on the selected
  // plan (its edge there, at the unit's time or fraction). With onlyBehind
  // a place at or after that point stays: only one that names no edge, or
  // lies on the part of the plan the unit has already walked, moves.
  void anchorAtUnitProgress(bool onlyBehind);
  WorldObject* getSelectedUnit() const { return m_current.unit; }
  // The selected unit when it is a unit of the match, else null.
  Player* getSelectedPlayer() const;
  // A plan that loses its edges or dies is no longer selected.
  void forgetPlan(const Plan* plan);
  // The selected plan counts as full with n edges more when it would hold
  // 100 edges or more beyond the selected unit's first progress edge; count
  // (when asked for) receives the edges beyond it. False without a selected
  // plan and a selected unit with a progress record.
  bool isPlanFull(std::int32_t* count, std::int32_t n) const;
  // The place of the order added last (kept until the next one is added or
  // an order is deleted).
  PlanSelection* getLastAdded() const { return m_lastAdded.get(); }
  void setLastAdded(std::unique_ptr<PlanSelection> selection) {
    m_lastAdded = std::move(selection);
  }
  void clearLastAdded() { m_lastAdded.reset(); }
  Trigger* getSelectedZone() const { return m_current.zone; }
  void clearSelection();
  // Keeps the selection (a world is about to go) and, with clear, clears it.
  // A selection already kept stays the kept one.
  void storeSelection(bool clear);
  // Brings the kept selection back, its unit found again by id in the world
  // (a rebuilt world holds copies); without that unit nothing is selected.
  void restoreStoredSelection(const WorldState* world);
  bool hasStoredSelection() const { return m_selectionSaved; }
  // The editor's own empty plan, used to preview routes.
  Plan& getScratchPlan() { return m_scratchPlan; }

  // Ticks since the mouse last moved (the match's per-tick update counts
  // them, the input code sets 0 on a move), and whether the long idle was
  // reported.
  std::int32_t idleTicks = 0;
  bool idleReported = false;

  // The two points a co-operative partner pinged, kept for the display.
  std::uint8_t coopPingActive = 0;
  float coopPingX = 0.0f;
  float coopPingY = 0.0f;
  std::uint8_t coopPing2Active = 0;
  float coopPing2X = 0.0f;
  float coopPing2Y = 0.0f;

  // How far a hostage may be planned: 0 for no unit or no hostage; 1 while
  // the match is in its first turn; 2 while the turn start is before the
  // match's hostage move time; 0 afterwards (HostageMoveState.cpp).
  static std::int32_t getHostageMoveState(const Player* unit);
  // The world's placement test with the match manager's game zone and current world.
  static bool isPointPlaceableInGameZone(float x, float y);
  // The same test on the current world; a zero-length segment is shifted by
  // nothing, and the answer is false as soon as one side is blocked.
  static bool isCorridorClear(float x0, float y0, float x1, float y1);
  // A free spot for a 20 x 20 box centred on (x, y), kept inside the game
  // zone (margin 1) and pushed out of the walls it overlaps, each direction
  // used once. With reuseHits and a box that needed no move, the hits of the
  // caller's preceding placement test stand for the overlaps. False when the
  // box cannot be pushed free.
  static bool findFreeSpot(float x, float y, bool reuseHits, Vec2& out);
  // Moves (x, y) up to 10 times to 12 units beyond the nearest side of the
  // first wall within 8 of it (with ownHalfOnly, only the sides on the
  // point's half of the wall); the free point, or the fallback after 10 moves.
  static Vec2 nudgeOutOfBlocks(float fallbackX, float fallbackY, float x, float y, bool ownHalfOnly,
                               WorldState* world);

  // --- Units (PlanEditorUnits.cpp) -------------------------------------------
  // Whether the player may select the unit now: own units that are not side
  // units; enemies only from the turn start on, and not untargetable side
  // units; no unit of a team other than 1 while the playback is before the
  // turn start.
  static bool canSelectUnit(const Player& unit);
  // Selects the unit at its first plan's progress and its current edge's
  // start waypoint, and tells script "scriptPlayerSelected". False for a unit
  // without a first plan and progress, or a hostage that may not move.
  bool selectUnit(Player* unit, bool force);
  // The nearest alive unit of the current world (selectable ones only with
  // selectableOnly, out-of-play ones only with includeOutOfPlay); null when
  // it lies farther than maxDistance.
  Player* findUnitNear(float x, float y, bool selectableOnly, float maxDistance,
                       bool includeOutOfPlay) const;
  // The nearest alive unit of another side than the selected unit's (the
  // active side's without a selection), less than 100 units away.
  Player* findEnemyAt(float x, float y) const;
  // The selected unit is among the objects at (x, y).
  bool isSelectedUnitAt(float x, float y) const;

  // --- Placing orders (PlanEditorOrders.cpp) ---------------------------------
  struct OrderRules {
    // The selection must name an edge of its plan as well as the plan.
    bool needsEdge = false;
    // Refused while a hostage is selected.
    bool noHostage = false;
    // The script global that lets the order through while most orders are
    // disabled (the tutorial's), or null.
    const char* tutorialGate = nullptr;
  };
  // The checks every order adder makes before it builds its order: a
  // selected plan (and edge), a selected unit that is alive and of the
  // active side (any side while the player controls the computer's units),
  // the edit gate, the hostage rule and the disabled orders. A refusal of
  // the selection or the unit is written to the debug log under function.
  bool mayAddOrder(const char* function, const OrderRules& rules);
  // Places the order (the plan takes it) at the selection; the selection
  // then names the order. True when it was placed.
  bool placeOrder(Order* order);
  // The selected unit's type has the automatic continue-on-sight rule.
  bool selectedUnitHasAutoCOS() const;

  // --- Adders shared with the planning modes (PlanEditorModeOrders.cpp) ------
  // Each runs the adder checks and places its order at the selection. The
  // modes mark the stance, aim and sight-rule orders as added by themselves
  // (autoAdded); the scripts' adders do not. A unit whose type continues on
  // sight by itself takes no sight rule.
  bool addCancelMoveAimOrder(bool autoAdded);
  bool addDuckOrder(bool autoAdded);
  bool addStandOrder(bool autoAdded);
  bool addEOSOrder(bool autoAdded);
  bool addCOSOrder(bool autoAdded);
  // A second move-aim order at (x, y) that checks the point; no hostage.
  bool addMoveAimOrder2(float x, float y);
  bool addResetTargetingOrder();
  // Indirect fire at (x, y), placed after the last order of the selected
  // stack; the tutorial's move-aim permission lets it through.
  bool addIndirectFireOrder(float x, float y);

  // Puts the enemy last in the unit's priority list from the last waypoint
  // at or before the selection that the enemy cannot see (the plan's first
  // edge at the latest).
  bool prepareShootEnemy(Player* enemy);
  // Swaps the selected order with the one before (up) or after it in its
  // stack; false at the end it would leave.
  bool moveSelectedOrder(bool up);
  // The planning modes' aim of a new direction order and target of a new
  // point order, from a map point (refused as the adders are).
  bool setAimFromPoint(Order* order, float x, float y);
  bool setTargetFromPoint(Order* order, float x, float y);

  // --- Deleting waypoints (PlanEditorDeletion.cpp) ----------------------------
  // Deletes the selected order when it may be deleted and no unit waits on
  // it, or else the plan's last step; the new last waypoint is selected.
  bool deleteLastWaypoint();
  // Removes the selected waypoint of the selected unit's first plan, with
  // the locked waypoints and inner route points that lead to it.
  void deleteSelectedWaypoint(std::int32_t depth);

  // --- Placing a unit at the start (PlanEditorUnitDrag.cpp) -------------------
  // A unit still at its first and only waypoint may be moved when it is
  // parked at the turn start, or at time 0 in the base view editor, or at
  // time 0 where its side (a hostage: the hostage zones) has a start zone.
  static bool canPlaceUnit(const Player& unit);
  // The same for the selected unit with its first waypoint selected.
  bool canDragSelectedUnit() const;
  // Ends the drag of the selected unit's start: a unit dropped where it may
  // not stand goes back to where the drag began.
  void endUnitDrag();
  float dragStartX = 0.0f;
  float dragStartY = 0.0f;
  bool unitDragActive = false;
  bool dragDisabled = false;
  bool selectedThisDrag = false;
  // The path-point drag: a copy of the dragged waypoint edge that slides
  // along the selected plan's path, the index of the dragged edge and that
  // of the path edge the copy lies on.
  std::unique_ptr<WaypointEdge> pathPointProxy;
  std::int32_t pathPointDragged = -1;
  std::int32_t pathPointPath = -1;

  // --- Script selections (storeCurrentSelection and the double click) -------
  PlanSelection& getStoredSelection() { return m_storedSelection; }
  PlanSelection& getDoubleClickSelection() { return m_doubleClickSelection; }
  PlanSelection& getMouseOver() { return m_mouseOver; }
  // The selection becomes a copy of the place (its plan and unit with it).
  void selectPlace(const PlanSelection& place);

  // --- Routes and splits (PlanEditorRoutes.cpp) -------------------------------
  // Appends a waypoint to the selected plan at (x, y), or at a free spot near
  // it; a refusal of the edit gate calls "scriptOnAddWaypointFailed".
  bool addWaypointHere(float x, float y, std::int32_t state);
  // Lays a route from the selected plan's last waypoint to (x, y) with the
  // path finder: inner points get state 2, the end state 0.
  bool addRouteTo(float x, float y);
  // Cuts the scratch plan back to one waypoint at (x0, y0) and lays the
  // route to (x1, y1) after it (directly with direct); false when either
  // end cannot be used.
  bool previewRoute(float x0, float y0, float x1, float y1, bool direct);
  void resetScratchPlan();
  // Registers a new split plan of the active side under the name and selects
  // it; only when the edit gate passes.
  bool createSplit(const char* name);
  // A new empty plan (the match gives one to every unit it adds without).
  static Plan* newPlan();
  // A new plan that starts with a normal waypoint at (x, y).
  static Plan* newPlanAt(float x, float y);

 private:
  Selection m_current;
  PlanSelection m_place;
  Selection m_saved;
  PlanSelection m_savedPlace;
  bool m_savedUnitIsPlayer = false;
  std::int32_t m_savedUnitId = -1;
  PlanSelection m_storedSelection;
  PlanSelection m_doubleClickSelection;
  PlanSelection m_mouseOver;
  bool m_selectionSaved = false;
  std::unique_ptr<PlanSelection> m_lastAdded;
  Plan m_scratchPlan;
};
