/*
 * Keeps a waypoint's wait as two parallel lists, the slots with their moments in plan time and the
 * waypoint edges behind them, plus a copy of the slots in bar time for the HUD. Entering finds or
 * creates the split, fills the lists and hands this object to the HUD as the bar's source. The
 * bar's calls and the undo then edit lists and plan together, with a slot's moment written back as
 * the wait of the edge before it. Leaving through leaveWait dissolves a two-slot split that holds
 * no wait, then switches to the Path mode.
 */
#include "game/match/modes/WaitMode.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/OrderZones.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"

namespace {

constexpr int kActionLeave = 0;    // E
constexpr int kActionCommand = 1;  // X
constexpr int kActionUndo = 3;
constexpr int kCallerLevel = 2;
constexpr std::uint32_t kConfirmDone = 0x1E180E73u;
constexpr std::uint32_t kHintPlanFull = 0x857AC45Cu;
// Posted in two forms: applyBarList sends it with the last slot's plan time, leaveWait without a
// value.
constexpr int kEventWaitDone = 28;
// The tutorial step at which the command button does not open the wheel.
constexpr int kStepNoWheel = 14;
constexpr float kTimedHintSeconds = 5.0f;

// The icon of a slot for each group of order codes on its waypoint edge.
struct IconBit {
  std::int32_t bit;
  // -1 fills the places a group does not use.
  std::int32_t codes[4];
};
// The bits are distinct powers of two, so one slot can show several icons: orders with codes 3 and
// 8 on its edge give 1 | 16 = 17, while codes 11 and 27 together give just 128.
constexpr IconBit kIconBits[] = {
    {1, {3, 39, -1, -1}},   {2, {52, -1, -1, -1}},   {4, {6, -1, -1, -1}},
    {8, {5, -1, -1, -1}},   {16, {8, -1, -1, -1}},   {32, {9, -1, -1, -1}},
    {64, {69, -1, -1, -1}}, {128, {11, 27, 44, 54}}, {256, {1, 47, -1, -1}},
};

InputController_c* controller() {
  return InputController_c::Instance();
}

void setCameraControl(bool enabled) {
  if (MatchPresentation* view = MatchPresentation::attached()) view->setCameraControl(enabled);
}

// Compares addresses and does not read the edge, so it can be asked about a pointer whose edge has
// left the plan. Callers take -1 as the sign to leave such an edge alone.
std::int32_t indexIn(const Plan& plan, const PlanEdge* edge) {
  for (std::int32_t i = 0; i < plan.edges.Count(); ++i)
    if (plan.edges[i] == edge) return i;
  return -1;
}

Plan* selectedPlan() {
  PlanEditor* planEditor = VorskManager::getPlanEditor();
  return planEditor != nullptr ? planEditor->getCurrent().getPlan() : nullptr;
}

// The selected unit's progress edge on its first plan, -1 without one.
std::int32_t progressEdge() {
  PlanEditor* planEditor = VorskManager::getPlanEditor();
  Player* unit = planEditor != nullptr ? planEditor->getSelectedPlayer() : nullptr;
  PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  return progress != nullptr ? progress->edgeIndex : -1;
}

// The selection names the edge and its waypoint.
void selectEdge(Plan& plan, PlanEdge& edge) {
  if (PlanEditor* planEditor = VorskManager::getPlanEditor())
    planEditor->selectWaypoint(&edge.getStartWaypoint(), &plan, &edge);
}

// Deletes the edge at the index, taking it out of the plan.
void destroyEdgeAt(Plan& plan, std::int32_t index) {
  // The plan's list holds plain pointers, so the edge has to be deleted here as well as erased.
  // The pointer is fetched first, because the erase moves the later edges down one index.
  PlanEdge* edge = plan.edges[index];
  plan.edges.Erase(plan.edges.begin() + index);
  delete edge;
}

void showTimedHint(std::uint32_t id) {
  HintStringList list;
  list.displayTime = kTimedHintSeconds;
  list.addTextId(id);
  getHUDManager()->SetHintStrings(list, false);
}

}  // namespace

// --- Bar time ------------------------------------------------------------------------

std::vector<WaitSlot> WaitMode::toBar(std::vector<WaitSlot> list) const {
  // Moves plan time to bar time, in which the first slot found on entry stands at 0. timeOffset is
  // timeBase plus that slot's moment, so the first slot needs timeBase added back. With a timeBase
  // of 1500 and slots at 0 and 2500, the offset is 1500 and the bar gets 0 and 1000.
  for (WaitSlot& slot : list) slot.time -= timeOffset;
  if (!list.empty()) list.front().time += timeBase;
  return list;
}

std::vector<WaitSlot> WaitMode::fromBar(std::vector<WaitSlot> list) const {
  // The inverse of toBar: with offset and base at 1500, bar times 0 and 1000 become 0 and 2500
  // again. The two have to change together.
  for (WaitSlot& slot : list) slot.time += timeOffset;
  if (!list.empty()) list.front().time -= timeBase;
  return list;
}

// Makes the bar's copy afresh from waitSlots and reads the icons from the orders on the edges.
// getShownSlots hands out this copy, so an edit to waitSlots alone does not show there.
void WaitMode::rebuildShownSlots() {
  shownSlots = toBar(waitSlots);
  Plan* plan = selectedPlan();
  for (std::size_t i = 0; i < shownSlots.size() && i < slotEdges.size(); ++i) {
    // An edge the plan no longer holds (the plan was replaced) shows none.
    if (plan == nullptr || indexIn(*plan, slotEdges[i]) < 0) continue;
    std::int32_t flags = 0;
    for (const IconBit& icon : kIconBits) {
      if (slotEdges[i]->findLastOrderOfTypes(icon.codes[0], icon.codes[1], icon.codes[2],
                                             icon.codes[3]) != nullptr)
        flags |= icon.bit;
    }
    shownSlots[i].iconFlags = flags;
  }
}

// Turns moments back into waits: an edge waits until the next slot's moment, so plan times 0, 2000
// and 2500 give waits of 2000 and 500. The last slot has no successor, and its edge keeps the wait
// it had.
void WaitMode::applySlotWaits() {
  Plan* plan = selectedPlan();
  if (plan == nullptr) return;
  for (std::size_t i = 0; i + 1 < waitSlots.size() && i + 1 < slotEdges.size(); ++i) {
    if (indexIn(*plan, slotEdges[i]) < 0) continue;
    slotEdges[i]->timeHere = static_cast<float>(waitSlots[i + 1].time - waitSlots[i].time);
  }
}

// --- Enter and exit ------------------------------------------------------------------

void WaitMode::insertWaitSplit(WaypointEdge& owner, std::int32_t index, Plan& plan) {
  // The caller makes sure an edge follows the owner, as that edge's start waypoint becomes the end
  // of the new path edge. Afterwards the plan reads owner, path edge, locked edge, old successor,
  // which keeps waypoint and path edges alternating; enter relies on that when it steps by two.
  Waypoint fresh;
  fresh.setPosition(owner.waypoint.x, owner.waypoint.y, Waypoint::kNormal);
  auto* path = new PathEdge;
  path->setStartWaypoint(fresh);
  path->setEndWaypoint(plan.edges[index + 1]->getStartWaypoint());
  owner.waypoint = fresh;
  owner.waypoint.changed = 1;
  auto* locked = new WaypointEdge;
  locked->waypoint = fresh;
  locked->waypoint.state = Waypoint::kLocked;
  locked->timeHere = 0.0f;
  PlanEdge* added[2] = {path, locked};
  plan.edges.InsertRange(plan.edges.begin() + index + 1, added, added + 2);
}

// The order matters: the split must exist before its edges are numbered, the slots must be
// collected before the time offset is known, and the offset must be set before the bar's copy is
// made. Without a plan that holds the selected waypoint edge, the lists stay empty and the bar is
// left alone.
void WaitMode::enter(int previous) {
  selectedSlot = -1;
  ActionModeBase::enter(previous);
  waitSlots.clear();
  slotEdges.clear();
  PlanEditor* planEditor = editor();
  Plan* plan = selectedPlan();
  WaypointEdge* edge =
      planEditor != nullptr ? asWaypointEdge(planEditor->getCurrent().getEdge()) : nullptr;
  if (plan == nullptr || edge == nullptr || indexIn(*plan, edge) < 0) return;
  setCameraControl(false);
  // Clears the numbers of an earlier split throughout the plan, because applyBarList matches edges
  // to slots by them.
  for (PlanEdge* each : plan->edges)
    if (WaypointEdge* stop = asWaypointEdge(each)) stop->waitSlotIndex = -1;

  std::int32_t i = indexIn(*plan, edge);
  if (plan->hasOtherSelectableWaypoint(i)) {
    // Moves the index itself, which is passed by reference, so that an existing split is taken up
    // from its start instead of being split a second time.
    plan->prevSelectableWaypointEdge(i);
    edge = asWaypointEdge(plan->edges[i]);
  } else {
    // One second more than already waited, rounded down to 0.1 s.
    edge->timeHere = 100.0f * std::floor((edge->timeHereBase + 1000.0f) / 100.0f);
    // A timeHereBase of 1530 has just given a wait of 2500. With edges behind the waypoint the
    // split goes in between; at the plan's end a locked waypoint is appended at the same place.
    if (i + 2 < plan->edges.Count())
      insertWaitSplit(*edge, i, *plan);
    else
      plan->addWaypoint(edge->waypoint.x, edge->waypoint.y, 0.0f, Waypoint::kLocked, true);
  }
  std::int32_t last = i;
  plan->nextSelectableWaypointEdge(last);
  const std::int32_t progress = progressEdge();
  // The bar selects the slot of the edge the editor has selected.
  const PlanEdge* selectedEdge = planEditor->getCurrent().getEdge();
  std::int32_t barSelection = 0;
  float planTime = 0.0f;
  // Waypoint edges lie two apart with a path edge between them. k also counts stops before the
  // progress edge, which get a number but no slot, so a slot's id can differ from its place in the
  // list.
  for (std::int32_t e = i, k = 0; e <= last && e < plan->edges.Count(); e += 2, ++k) {
    WaypointEdge* stop = asWaypointEdge(plan->edges[e]);
    if (stop == nullptr) break;
    stop->waitSlotIndex = k;
    if (stop == selectedEdge) barSelection = k;
    if (e >= progress) {
      waitSlots.push_back({k, static_cast<std::int32_t>(planTime), 0});
      slotEdges.push_back(stop);
    }
    // Added after the slot is stored, so a stop's own wait counts towards the slots behind it, not
    // towards itself.
    planTime += std::trunc(stop->timeHere);
  }
  timeBase = 0;
  timeOffset = 0;
  if (!waitSlots.empty()) {
    // Time already waited at the first open stop is cut from the bar in whole tenths of a second:
    // 1530 ms gives a timeBase of 1500. Without a progress edge nothing is cut.
    const std::int32_t waited =
        progress < 0 ? 0 : static_cast<std::int32_t>(slotEdges.front()->timeHereBase);
    timeBase = waited / 100 * 100;
    timeOffset = timeBase + waitSlots.front().time;
  }
  rebuildShownSlots();
  if (!inTutorial() && shownSlots.size() > 1) {
    // barTime is in tenths, and -1 means not set yet: a second slot shown at 1000 ms gives 10. The
    // cap below keeps it from pointing past the last slot.
    if (barTime == -1) barTime = shownSlots[1].time / 100;
    barTime = std::min(barTime, shownSlots.back().time / 100);
  }
  HUDManager_c* hud = getHUDManager();
  hud->SetWaypointListSource(this, barSelection, barTime);
  hud->SetWaitBarState(true, false);
  hud->SetCommandButtonMode("WaitIcon", true);
  hud->EnableCommandButton(false);
  if (!inTutorial()) {
    hud->EnableUndoButton(true);
    hud->SetConfirmButtonMode(kConfirmDone);
    hud->EnableConfirmButton(true);
    hud->SetLockButtonMode(false, false);
    // Back from the command wheel, the earlier slot is found by its place in the list, because the
    // ids were renumbered above. Otherwise the second slot is selected if there is one.
    if (previous == kCommandWheelMode && reentryIndex >= 0 &&
        reentryIndex < static_cast<std::int32_t>(waitSlots.size()))
      selectSlot(waitSlots[reentryIndex].slotId);
    else if (waitSlots.size() > 1)
      selectSlot(waitSlots[1].slotId);
  }
  if (InputController_c* input = controller()) input->SetDragging(true);
  hud->SetMainHUDActive(true);
  if (Waypoint* waypoint = planEditor->getCurrent().getWaypoint()) {
    // Frames an area of 200 by 200 with the waypoint a third of the way from its low y edge.
    if (InputController_c* input = controller())
      input->FrameBounds({waypoint->x - 100.0f, waypoint->y - 200.0f / 3.0f, 0.0f},
                         {waypoint->x + 100.0f, waypoint->y + 400.0f / 3.0f, 0.0f});
  }
}

WaitMode::~WaitMode() {
  HUDManager_c* hud = findHUDManager();
  // Another target may have become the bar's source in the meantime, and that one has to stay.
  if (hud != nullptr && hud->GetWaypointListSource() == this)
    hud->SetWaypointListSource(nullptr, -1, 0);
}

void WaitMode::exit(int next) {
  HUDManager_c* hud = getHUDManager();
  InputController_c* input = controller();
  // The playback runs the plan as the bar has it.
  if (next == kPlaybackMode) hud->ForceDumpWaypoints();
  // pickSlot sets this flag before it opens the command wheel. The bar then stays up and barTime
  // survives; otherwise barTime goes back to -1, except for the playback, and the next entry works
  // it out anew.
  if (input != nullptr && input->GetNoCameraModeRedirect()) {
    hud->SetWaitBarState(true, true);
  } else {
    if (next != kPlaybackMode) barTime = -1;
    hud->SetWaitBarState(false, false);
  }
  hud->EnableConfirmButton(false);
  hud->EnableCommandButton(false);
  hud->EnableUndoButton(false);
  setCameraControl(true);
  if (input != nullptr) input->SetDragging(false);
  // Keeps the place of the selected slot, not its id, since entering numbers the stops again. A
  // switch to a mode other than the wheel leaves -1.
  reentryIndex = -1;
  if (next == kCommandWheelMode) {
    for (std::size_t i = 0; i < waitSlots.size(); ++i)
      if (waitSlots[i].slotId == selectedSlot) reentryIndex = static_cast<std::int32_t>(i);
  }
  ActionModeBase::exit(next);
}

// --- Per frame, hints, buttons ---------------------------------------------------------

void WaitMode::update() {
  ActionModeBase::update();
  // While waitHintTime is set, two hints take turns: the waypoint hint for the first 2 s, the
  // bar's hints up to 4 s, then the cycle starts over. A value of 0 stops it.
  if (waitHintTime == 0) return;
  const std::int64_t since = nowMs() - waitHintTime;
  if (since > 4000) {
    // Zeroed before the call, because refreshHints offers the waypoint hint only at 0.
    waitHintTime = 0;
    refreshHints();
  } else if (since > 2000) {
    refreshHints();
  }
}

void WaitMode::refreshHints() {
  // An empty waypoint hint leaves waitHintTime at 0, so the bar's hints stay up and the cycle in
  // update rests until the timer is set again.
  if (waitHintTime == 0) {
    if (const std::string waypoint = buildWaypointHint(); !waypoint.empty()) {
      HintStringList list;
      list.displayTime = kTimedHintSeconds;
      list.addText(waypoint);
      getHUDManager()->SetHintStrings(list, false);
      waitHintTime = nowMs();
      return;
    }
  }
  getHUDManager()->SetHintStrings(hints, false);
}

void WaitMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void WaitMode::onCommandButton() {
  InputController_c* input = controller();
  // A press that turned into a drag does not open the wheel.
  if (input != nullptr && input->MouseMovedSincePress()) return;
  if (getHUDManager()->IsShowingIM()) return;
  if (inTutorial() && getTutorialManager()->GetCurrentStepType() == kStepNoWheel) return;
  switchTo(kCommandWheelMode);
}

void WaitMode::registerInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  auto bind = [&](int action, void (WaitMode::*member)(const qvl::InputInformation_c*)) {
    // The action number is also passed as the user value, by which onKeyAction tells the three
    // bindings apart.
    input->AddCaller(this, member, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  };
  bind(kActionLeave, &WaitMode::onKeyAction);
  bind(kActionCommand, &WaitMode::onKeyAction);
  bind(kActionUndo, &WaitMode::onKeyAction);
}

void WaitMode::onKeyAction(const qvl::InputInformation_c* event) {
  switch (event->userValueA) {
    case kActionLeave:
      leaveWait();
      break;
    case kActionCommand:
      onCommandButton();
      break;
    case kActionUndo:
      undoSlot();
      break;
    default:
      break;
  }
}

// --- The bar's operations --------------------------------------------------------------

void WaitMode::openWheel() {
  switchTo(kCommandWheelMode);
}

bool WaitMode::planFull() const {
  const PlanEditor* planEditor = editor();
  return planEditor != nullptr && planEditor->isPlanFull(nullptr, 1);
}

void WaitMode::restartHintTimer() {
  // Backdates the start by 2 s, so the cycle in update goes on with the bar's hints rather than
  // the waypoint hint. The bar can fill the emptied list through barHints.
  waitHintTime = nowMs() - 2000;
  hints = HintStringList();
}

// An id of -1 that no slot carries selects the last slot's edge and clears selectedSlot, yet
// returns false, so pickSlot does not open the wheel for it. Another unknown id changes nothing. A
// known id counts as found even when its edge has left the plan; the editor's selection then stays
// as it was.
bool WaitMode::selectSlot(std::int32_t slotId) {
  Plan* plan = selectedPlan();
  if (plan == nullptr) return false;
  WaypointEdge* edge = nullptr;
  bool found = false;
  for (std::size_t i = 0; i < waitSlots.size() && i < slotEdges.size(); ++i) {
    if (waitSlots[i].slotId != slotId) continue;
    edge = slotEdges[i];
    found = true;
    break;
  }
  if (slotId == -1 && !slotEdges.empty()) edge = slotEdges.back();
  if (edge != nullptr && indexIn(*plan, edge) >= 0) selectEdge(*plan, *edge);
  if (found || slotId == -1) selectedSlot = slotId;
  return found;
}

void WaitMode::pickSlot(std::int32_t slotId) {
  if (!selectSlot(slotId)) return;
  // Set before the switch, because exit reads it to decide whether the bar stays up.
  if (InputController_c* input = controller()) input->SetNoCameraModeRedirect(true);
  switchTo(kCommandWheelMode);
}

void WaitMode::addSlot(std::int32_t slotId, std::int32_t barTimeMs) {
  PlanEditor* planEditor = editor();
  Plan* plan = selectedPlan();
  if (planEditor == nullptr || plan == nullptr) return;
  if (planEditor->isPlanFull(nullptr, 1)) {
    showTimedHint(kHintPlanFull);
    // Stops the hint cycle, which could otherwise replace this message before its 5 s are over.
    waitHintTime = 0;
    // The bar takes back the slot it added.
    getHUDManager()->SetWaypointListSource(this, -1, barTime);
    playSound("Locked");
    return;
  }
  const std::int32_t at = barTimeMs + timeOffset;
  std::int32_t n = -1;
  // Looks from the back for the last slot strictly before the new moment, which needs the slots in
  // time order. With an offset of 1500 and slots at 0 and 2500, a bar time of 500 becomes 2000 and
  // lands after the first slot; the waits are then 2000 and 500.
  for (std::int32_t i = static_cast<std::int32_t>(waitSlots.size()) - 1; i >= 0; --i) {
    if (waitSlots[i].time < at) {
      n = i;
      break;
    }
  }
  const std::int32_t after = n >= 0 ? indexIn(*plan, slotEdges[n]) : -1;
  // With no earlier slot, or with its edge gone from the plan, nothing is inserted and the bar's
  // copy is rebuilt without the new slot.
  if (after >= 0) {
    Waypoint fresh;
    fresh.setPosition(slotEdges[n]->waypoint.x, slotEdges[n]->waypoint.y, Waypoint::kLocked);
    auto* path = new PathEdge;
    path->setStartWaypoint(fresh);
    path->setEndWaypoint(slotEdges[n]->waypoint);
    auto* stop = new WaypointEdge;
    stop->waypoint = fresh;
    stop->timeHere = 0.0f;
    stop->waitSlotIndex = slotId;
    // Both lists take the entry at the same index, as they are read in parallel. In the plan the
    // path edge goes in ahead of the stop, so waypoint edges stay two apart.
    waitSlots.insert(waitSlots.begin() + n + 1, WaitSlot{slotId, at, 0});
    slotEdges.insert(slotEdges.begin() + n + 1, stop);
    PlanEdge* added[2] = {path, stop};
    plan->edges.InsertRange(plan->edges.begin() + after + 1, added, added + 2);
    applySlotWaits();
    selectSlot(slotId);
  }
  rebuildShownSlots();
  playSound("Apply");
}

void WaitMode::removeSlot(std::int32_t slotId) {
  Plan* plan = selectedPlan();
  if (plan == nullptr) return;
  for (std::size_t i = 0; i < waitSlots.size() && i < slotEdges.size(); ++i) {
    if (waitSlots[i].slotId != slotId) continue;
    // The owner of the split is the waypoint itself: only the locked
    // waypoints after it are slots the bar may take away.
    const std::int32_t j = indexIn(*plan, slotEdges[i]);
    if (j < 0 || slotEdges[i]->waypoint.state != Waypoint::kLocked) return;
    // The stop goes first, so its path edge is still at j - 1 afterwards. Removing both keeps the
    // plan alternating.
    destroyEdgeAt(*plan, j);
    if (j > 0) destroyEdgeAt(*plan, j - 1);
    waitSlots.erase(waitSlots.begin() + static_cast<std::ptrdiff_t>(i));
    slotEdges.erase(slotEdges.begin() + static_cast<std::ptrdiff_t>(i));
    // The editor's selection may still name the deleted edge, so it moves to the last slot left.
    // applySlotWaits below hands a middle slot's wait to the slot before it: moments 0, 2000 and
    // 2500 without the 2000 leave one wait of 2500.
    if (!waitSlots.empty()) selectSlot(waitSlots.back().slotId);
    rebuildShownSlots();
    applySlotWaits();
    return;
  }
}

void WaitMode::applyBarList(const std::vector<WaitSlot>& list, bool leave) {
  if (list.empty()) return;
  const std::vector<WaitSlot> planList = fromBar(list);
  waitSlots.clear();
  slotEdges.clear();
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventWithValue(kEventWaitDone, planList.back().time);
  Plan* plan = selectedPlan();
  WaypointEdge* selected = asWaypointEdge(planEditor->getCurrent().getEdge());
  if (plan == nullptr || selected == nullptr || indexIn(*plan, selected) < 0) return;
  std::int32_t d = indexIn(*plan, selected);
  plan->prevSelectableWaypointEdge(d);
  // The rebuild starts no earlier than the unit's progress edge, so the edges before it stay as
  // they are.
  d = std::max(d, progressEdge());
  WaypointEdge* owner = asWaypointEdge(plan->edges[d]);
  if (owner == nullptr) return;
  const Waypoint ownerWaypoint = owner->waypoint;
  std::int32_t last = d;
  plan->nextSelectableWaypointEdge(last);

  // Takes the split out of the plan without freeing it; from here the pool holds the edges until
  // they are put back or deleted at the end. Erasing from the back keeps the lower indexes right.
  std::vector<PlanEdge*> pool(plan->edges.begin() + d, plan->edges.begin() + last + 1);
  for (std::int32_t e = last; e >= d; --e) plan->edges.Erase(plan->edges.begin() + e);
  std::vector<PlanEdge*> sequence;
  for (const WaitSlot& slot : planList) {
    // Matching by slot id lets a slot the bar still has keep its old edge, and with it the orders
    // on that edge, even when its moment has changed.
    auto kept = std::find_if(pool.begin(), pool.end(), [&](PlanEdge* edge) {
      const WaypointEdge* stop = asWaypointEdge(edge);
      return stop != nullptr && stop->waitSlotIndex == slot.slotId;
    });
    if (kept != pool.end()) {
      // A stop brings along the path edge that leads to it. The split's first edge has none before
      // it in the pool and goes in alone.
      if (kept != pool.begin() && asPathEdge(*(kept - 1)) != nullptr) {
        sequence.push_back(*(kept - 1));
        sequence.push_back(*kept);
        pool.erase(kept - 1, kept + 1);
      } else {
        sequence.push_back(*kept);
        pool.erase(kept);
      }
      continue;
    }
    Waypoint fresh;
    fresh.setPosition(ownerWaypoint.x, ownerWaypoint.y, Waypoint::kLocked);
    auto* path = new PathEdge;
    path->setStartWaypoint(fresh);
    path->setEndWaypoint(ownerWaypoint);
    auto* stop = new WaypointEdge;
    stop->waypoint = fresh;
    stop->timeHere = 0.0f;
    sequence.push_back(path);
    sequence.push_back(stop);
  }
  plan->edges.InsertRange(plan->edges.begin() + d, sequence.data(),
                          sequence.data() + sequence.size());
  // A single slot means there is nothing left to divide: waitSlots and slotEdges stay empty, as
  // cleared above, and applySlotWaits further down has nothing to do.
  if (planList.size() == 1) {
    if (WaypointEdge* only = asWaypointEdge(plan->edges[d])) {
      only->timeHere = 0.0f;
      selectEdge(*plan, *only);
    }
  } else {
    std::size_t k = 0;
    for (std::int32_t e = d; e < plan->edges.Count() && k < planList.size(); e += 2, ++k) {
      WaypointEdge* stop = asWaypointEdge(plan->edges[e]);
      if (stop == nullptr) break;
      if (k + 1 < planList.size())
        stop->timeHere = static_cast<float>(planList[k + 1].time - planList[k].time);
      slotEdges.push_back(stop);
    }
    waitSlots = planList;
    // The loop can end early at an edge that is not a waypoint edge; cutting the slots to the same
    // length keeps the lists parallel.
    waitSlots.resize(slotEdges.size());
    shownSlots = list;
  }
  // What remains in the pool belongs to slots the bar no longer lists. It is freed once the kept
  // edges are back in the plan.
  for (auto left = pool.rbegin(); left != pool.rend(); ++left) delete *left;
  applySlotWaits();
  if (leave) leaveWait();
}

void WaitMode::undoSlot() {
  const std::size_t n = waitSlots.size();
  bool middle = false;
  if (n > 2) {
    // The first and last slots do not count as middle, so at least three are needed.
    for (std::size_t i = 1; i + 1 < n && i < shownSlots.size(); ++i)
      if (shownSlots[i].slotId == selectedSlot) middle = true;
  }
  if (inTutorial() || middle) {
    // The bar deletes its selected slot and has this mode remove it.
    getHUDManager()->ExternalDeleteWaypoint();
    selectedSlot = -1;
    return;
  }
  // Collapses a two-slot wait: shown times 0 and 1000 with barTime 10 become 0 and 0. With a base
  // of 1500, fromBar makes that 0 and 1500, so the first edge keeps just the rounded time already
  // waited. Another undo finds equal times, skips this branch and leaves.
  if (shownSlots.size() == 2 && shownSlots[1].time != shownSlots[0].time &&
      shownSlots[1].time == barTime * 100) {
    barTime = 0;
    shownSlots[1].time = shownSlots[0].time;
    waitSlots = fromBar(shownSlots);
    getHUDManager()->SetWaypointListSource(this, shownSlots[0].slotId, 0);
    applySlotWaits();
    return;
  }
  selectedSlot = -1;
  leaveWait();
}

void WaitMode::leaveWait() {
  if (getHUDManager()->IsShowingIM()) return;
  playSound("Done");
  PlanEditor* planEditor = editor();
  // Equal times mean that no wait lies between the two slots, so the split is dissolved before the
  // Path mode takes over.
  if (shownSlots.size() == 2 && shownSlots[0].time == shownSlots[1].time && planEditor != nullptr) {
    if (WaypointEdge* edge = asWaypointEdge(planEditor->getCurrent().getEdge()))
      removeWaitSplit(*edge);
  }
  switchTo(kPathMode);
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(kEventWaitDone);
}

void WaitMode::removeWaitSplit(WaypointEdge& x) {
  if (x.timeHere <= 0.0f && x.waypoint.state != Waypoint::kLocked) return;
  PlanEditor* planEditor = VorskManager::getPlanEditor();
  Plan* plan = selectedPlan();
  if (planEditor == nullptr || plan == nullptr) return;
  // x may be the owner or one of its locked stops. Its index is taken first, because the loop can
  // delete x itself, which is not read after this.
  std::int32_t c = indexIn(*plan, &x);
  if (c < 0) return;
  plan->prevSelectableWaypointEdge(c);
  c = std::max(c, progressEdge());
  WaypointEdge* owner = c < plan->edges.Count() ? asWaypointEdge(plan->edges[c]) : nullptr;
  for (;;) {
    // c stays on the owner while the later edges move up: a round deletes the nearest locked stop
    // and the path edge before it, until an unlocked waypoint or the last waypoint edge is
    // reached.
    std::int32_t next = c;
    if (!plan->nextWaypointEdge(next)) break;
    PlanEdge* edge = plan->edges[next];
    if (edge->getStartWaypoint().state != Waypoint::kLocked) break;
    // Needs the edge alive, so it comes before the delete.
    removeZonesOfOrder(*edge, nullptr);
    destroyEdgeAt(*plan, next);
    if (next - 1 > c) destroyEdgeAt(*plan, next - 1);
  }
  // With no owner to fall back on, the selection is emptied, since it may name a deleted edge.
  if (owner == nullptr) {
    planEditor->getCurrent().clear();
    return;
  }
  owner->timeHere = owner->timeHereBase;
  selectEdge(*plan, *owner);
}
