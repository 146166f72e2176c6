// PlanEditor: the one object through which planning reaches the plans. It
// holds what is selected and answers the placement questions of the planning
// modes and the path finder. The match manager owns one.
#pragma once

#include <cstdint>
#include <memory>

#include "game/encounter/PlaneTypes.h"
#include "game/orders/Plan.h"

class Player;
class Trigger;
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
  void select(const Selection& selection) { m_current = selection; }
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
  void setLastAdded(std::unique_ptr<PlanSelection> selection) { m_lastAdded = std::move(selection); }
  void clearLastAdded() { m_lastAdded.reset(); }
  Trigger* getSelectedZone() const { return m_current.zone; }
  void clearSelection() { m_current = Selection{}; }
  // Keeps the selection (a world is about to go) and, with clear, clears it.
  void storeSelection(bool clear);
  // Brings the kept selection back.
  void restoreStoredSelection();
  bool hasStoredSelection() const { return m_selectionSaved; }
  // The editor's own empty plan, used to preview routes.
  Plan& getScratchPlan() { return m_scratchPlan; }

  // Ticks since the mouse last moved (the match's per-tick update counts
  // them, the input code sets 0 on a move), and whether the long idle was
  // reported.
  std::int32_t idleTicks = 0;
  bool idleReported = false;

  // A 16 x 16 box at (x - 6.4, y - 6.4) must lie inside the zone (when one is
  // given), and no object of the world may come within 8 of (x, y).
  static bool isPointPlaceable(float x, float y, const Trigger* zone, WorldState* world);
  // The first placeable point (world test only) on the way from (x, y) along
  // the step, at most kPlaceSearchSteps steps out; (x, y) when none is.
  static constexpr int kPlaceSearchSteps = 20;
  static Vec2 findPlaceablePoint(float stepX, float stepY, float x, float y, WorldState* world);
  // How far a hostage may be planned: 0 for no unit or no hostage; 1 while
  // the match is in its first turn; 2 while the turn start is before the
  // match's hostage move time; 0 afterwards (HostageMoveState.cpp).
  static std::int32_t getHostageMoveState(const Player* unit);
  // The test with the match manager's game zone and current world.
  static bool isPointPlaceableInGameZone(float x, float y);
  // The corridor test: both copies of the segment shifted 8 units to either
  // side must be clear of walls (units move aside; walls do not). A zero-length segment is tested
  // unshifted; without a world every segment is clear. firstBlockerOnly answers without filling the
  // world's hit buffer.
  static bool isSegmentClear(float x0, float y0, float x1, float y1, WorldState* world,
                             bool firstBlockerOnly);

 private:
  Selection m_current;
  Selection m_saved;
  bool m_selectionSaved = false;
  std::unique_ptr<PlanSelection> m_lastAdded;
  Plan m_scratchPlan;
};
