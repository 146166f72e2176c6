// WaitMode: mode 7. The player divides the time the selected unit waits at
// the selected waypoint into slots, so that orders given at a slot fire at
// its moment. The waiting lives in the plan as a wait split: the waypoint
// edge that owns it followed by locked waypoint edges at the same place,
// each reached by a path edge of length 0 and each waiting its own time; a
// slot's moment is the sum of the waits before it. The HUD's wait bar draws
// the slots on a time line and calls the operations below to add, move,
// remove and pick them; the mode keeps its lists and the plan in step.
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/modes/ActionModeBase.h"
#include "game/ui/hud/HintStringList.h"
#include "game/ui/hud/WaitBarTarget.h"

class Plan;
class PlanEdge;
class WaypointEdge;

// A slot (WaitSlot) is the waypoint edge's wait-slot index or one the bar
// gave as its id, its moment in ms and the icons of its orders.
class WaitMode : public ActionModeBase, public WaitBarTarget_c {
 public:
  // The wait bar forgets a mode that goes away.
  ~WaitMode() override;
  void enter(int previous) override;
  void exit(int next) override;
  void update() override;
  void pressAt(const GroundPoint&, bool, bool, bool) override {}
  void releaseAt(const GroundPoint&, bool) override {}
  void hideInterface() override;
  void refreshHints() override;
  void onConfirmButton() override { leaveWait(); }
  void onCommandButton() override;
  void onUndoButton() override { undoSlot(); }
  void registerInputs() override;

  // --- What the wait bar calls ------------------------------------------------
  void openWheel() override;
  void restartHintTimer() override;
  // Tenths of a second.
  void setBarTime(std::int32_t tenths) override { barTime = tenths; }
  bool selectSlot(std::int32_t slotId) override;
  // Selects the slot and lets the command wheel act on its waypoint; the
  // controller comes back here afterwards.
  void pickSlot(std::int32_t slotId) override;
  // A slot at the bar time (ms) after the last slot before it.
  void addSlot(std::int32_t slotId, std::int32_t barTimeMs) override;
  void removeSlot(std::int32_t slotId) override;
  // The bar's list (bar time) becomes the split; an empty list changes
  // nothing.
  void applyBarList(const std::vector<WaitSlot>& list, bool leave) override;
  void leaveWait();
  // Undo: deletes the bar's selected middle slot, collapses a two-slot wait,
  // or leaves.
  void undoSlot();
  // Takes the locked waypoints of X's split out of the selected plan; the
  // owner keeps only the time already waited there.
  static void removeWaitSplit(WaypointEdge& edge);

  const std::vector<WaitSlot>& getWaitSlots() const { return waitSlots; }
  const std::vector<WaitSlot>& getShownSlots() const override { return shownSlots; }
  HintStringList& barHints() override { return hints; }
  bool planFull() const override;
  std::int32_t getSelectedSlot() const { return selectedSlot; }
  std::int32_t getBarTime() const { return barTime; }
  std::int32_t getTimeBase() const { return timeBase; }
  // The hints the bar leaves for the current state.
  HintStringList hints;

 private:
  std::vector<WaitSlot> toBar(std::vector<WaitSlot> list) const;
  std::vector<WaitSlot> fromBar(std::vector<WaitSlot> list) const;
  void rebuildShownSlots();
  void applySlotWaits();
  void onKeyAction(const qvl::InputInformation_c* event);
  void insertWaitSplit(WaypointEdge& owner, std::int32_t index, Plan& plan);

  std::vector<WaitSlot> waitSlots;
  std::vector<WaitSlot> shownSlots;
  std::vector<WaypointEdge*> slotEdges;
  std::int32_t selectedSlot = -1;
  std::int64_t waitHintTime = 0;
  std::int32_t barTime = -1;
  std::int32_t reentryIndex = -1;
  std::int32_t timeBase = 0;
  std::int32_t timeOffset = 0;
};
