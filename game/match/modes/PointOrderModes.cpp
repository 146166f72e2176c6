/*
 * Places and drags orders that aim at a point on the ground, in two variants: a check that
 * replaces its old order and a sweep that moves its old one. PointOrderMode handles dragging, the
 * tutorial's drag limit and the hints, and asks the concrete mode for its order type, icon, hint
 * ids and event numbers. Each placeAt edits the last stack of the selected edge, posts the
 * tutorial event, names the waypoint in the selection again and ends with finish; a refused
 * placement returns false before finish.
 */
#include "game/match/modes/PointOrderModes.h"

#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/orders/AimOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PointOrder.h"
#include "game/orders/Waypoint.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr std::uint32_t kHintOtherUnit = 0x532B6E7Au;
constexpr std::uint32_t kHintWheel = 0xACE03684u;

// Tutorial events of the check and sweep points.
constexpr int kEventCheckPlaced = 22;
// The "again" numbers are posted when the order handle is active, that is, when an order already
// there is placed anew. The tutorial check accepts either number of a pair.
constexpr int kEventCheckPlacedAgain = 50;
constexpr int kEventCheckDone = 25;
constexpr int kEventSweepPlaced = 21;
constexpr int kEventSweepPlacedAgain = 47;
constexpr int kEventSweepDone = 26;

bool redirectSet() {
  InputController_c* input = InputController_c::Instance();
  // Without an input controller the answer is false, so refreshHints keeps the hints that depend
  // on it.
  return input != nullptr && input->GetNoCameraModeRedirect();
}

void postEventAt(int type, const Vec2& point) {
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventAtPosition(type, point.x, point.y);
}

void postEvent(int type) {
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(type);
}

// Outside a tutorial every placement may go on; in one the step must take
// one of the two events at the point.
bool tutorialAccepts(int first, int second, const Vec2& point) {
  TutorialManager_c* tutorial = getTutorialManager();
  if (tutorial == nullptr || !tutorial->IsInTutorial()) return true;
  return tutorial->TestCurrentStep({first, point.x, point.y, -1}) ||
         tutorial->TestCurrentStep({second, point.x, point.y, -1});
}

// The selection names its waypoint again after an edit of its stack.
void reselectWaypoint(PlanEditor& planEditor) {
  PlanSelection& current = planEditor.getCurrent();
  if (Waypoint* waypoint = current.getWaypoint()) {
    current.waypoint.Set(&waypoint->refList());
    waypoint->clearState();
  }
}

}  // namespace

// --- The shared part ------------------------------------------------------------

bool PointOrderMode::findLastOrder(const PlanEdge& edge) const {
  return edge.findLastOrderOfTypes(orderType(), -1, -1, -1) != nullptr;
}

// Outside a tutorial dragging is free. In one, the current step must be one of the two drag steps
// the concrete mode names.
bool PointOrderMode::canDragOrder() const {
  if (!inTutorial()) return true;
  const int step = getTutorialManager()->GetCurrentStepType();
  return step == dragStepType(0) || step == dragStepType(1);
}

void PointOrderMode::showIconOnEnter() {
  HUDManager_c* hud = getHUDManager();
  hud->SetCommandButtonMode(icon(), true);
  hud->EnableCommandButton(true);
}

// Moves the target by the pointer's movement, not to the pointer, so an order grabbed off its
// centre doesn't jump. With the target at (10, 4), a press at (10.5, 4) and a drag to (12.5, 5),
// the step is (2, 1) and the new target (12, 5).
void PointOrderMode::dragTo(const GroundPoint& ground) {
  ActionModeBase::dragTo(ground);
  auto* order = static_cast<PointOrder*>(selectedOrder());
  PlanEditor* planEditor = editor();
  // The type test must come before any use of the target fields, because the cast above is
  // unchecked and the selection can hold another kind of order.
  if (!orderHandleActive || order == nullptr || planEditor == nullptr ||
      order->typeCode != orderType())
    return;
  releaseHeldInput();
  const Vec2 point = toPlane(ground);
  const Vec2 step = dragStep(point);
  planEditor->setTargetFromPoint(order, order->targetX + step.x, order->targetY + step.y);
  postEventAt(movedEvent(), point);
  requestRedraw();
  afterMove(point);
}

void PointOrderMode::refreshHints() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  PlanSelection& hover = planEditor->getMouseOver();
  // Validated before its unit and order are read below.
  hover.validate();
  Player* unit = planEditor->getSelectedPlayer();
  const Order* hovered = hover.getOrder();
  if (unit != nullptr && hover.getUnit() != nullptr && hover.getUnit() != unit &&
      (hover.kind == PlanSelection::kUnit || hover.kind == PlanSelection::kWaypoint)) {
    if (!redirectSet()) hints.addTextId(kHintOtherUnit);
  } else if (hovered != nullptr && hovered->typeCode == orderType()) {
    hints.addTextId(selectedHint());
  } else {
    // The loop asks for hints 0, 1 and 2, so each concrete mode's placeHint table needs three
    // entries.
    for (int i = 0; i < 3; ++i) hints.addTextId(placeHint(i));
    if (!redirectSet()) hints.addTextId(kHintWheel);
  }
  getHUDManager()->SetHintStrings(hints, false);
}

// --- Check -------------------------------------------------------------------------

std::int32_t CheckMode::orderType() const {
  return CheckLocationOrder2::kTypeCode;
}

std::uint32_t CheckMode::placeHint(int which) const {
  static constexpr std::uint32_t kHints[] = {0x1C0BCBEBu, 0x69C2C30Bu, 0xAA88E893u};
  return kHints[which];
}

void CheckMode::enter(int previous) {
  OrderPlacementMode::enter(previous);
  showIconOnEnter();
}

void CheckMode::finish() {
  // The base finish runs first, so the done event is posted after its work.
  OrderPlacementMode::finish();
  postEvent(kEventCheckDone);
}

// Replaces the look point by deleting the old order and placing a new one. The tutorial check
// comes before the deletion, so a step that refuses the point leaves the stack untouched.
bool CheckMode::placeAt(const Vec2& point) {
  OrderPlacementMode::placeAt(point);
  if (!readyToPlace() || !tutorialAccepts(kEventCheckPlaced, kEventCheckPlacedAgain, point))
    return false;
  PlanEditor* planEditor = editor();
  // One look point a stop: the new one replaces the first of the last stack.
  if (OrderStack* stack = selectedLastStack()) {
    for (std::int32_t i = 0; i < stack->orders.Count(); ++i) {
      if (stack->orders[i]->typeCode != CheckLocationOrder2::kTypeCode) continue;
      // Deleting shifts the later orders down by one, so the loop stops here and does not go on
      // with an outdated index.
      stack->deleteOrderAt(i);
      break;
    }
  }
  // The new order is created only once mayAddOrder has agreed, because the second condition is not
  // evaluated after a refusal.
  if (!planEditor->mayAddOrder("addCheckLocationOrder2",
                               PlanEditor::OrderRules{false, true, nullptr}) ||
      !planEditor->placeOrder(new CheckLocationOrder2(point.x, point.y, false)))
    return false;
  if (Waypoint* waypoint = planEditor->getCurrent().getWaypoint()) waypoint->clearState();
  // The handle flag is read before finish ends the placement.
  postEventAt(orderHandleActive ? kEventCheckPlacedAgain : kEventCheckPlaced, point);
  reselectWaypoint(*planEditor);
  playSound("Apply");
  getHUDManager()->EnableUndoButton(canUndo());
  finish();
  return true;
}

// --- Sweep -------------------------------------------------------------------------

std::int32_t SweepMode::orderType() const {
  return MoveAimOrder2::kTypeCode;
}

std::uint32_t SweepMode::placeHint(int which) const {
  static constexpr std::uint32_t kHints[] = {0x35A4D6C3u, 0x76B63D63u, 0xAA88E893u};
  return kHints[which];
}

void SweepMode::enter(int previous) {
  OrderPlacementMode::enter(previous);
  showIconOnEnter();
}

void SweepMode::update() {
  OrderPlacementMode::update();
  // The base update may already have left this mode, and a second switch must not follow then.
  if (!isActive()) return;
  // Thrown and launched weapons sweep no point: the wheel offers the rest.
  Player* unit = selectedUnit();
  const PlayerData* data = unit != nullptr ? unit->getPlayerData() : nullptr;
  if (data != nullptr && (data->projectileType == 1 || data->projectileType == 2))
    switchTo(kCommandWheelMode);
}

void SweepMode::finish() {
  OrderPlacementMode::finish();
  postEvent(kEventSweepDone);
}

// Retargets the sweep orders already in the last stack and adds one only if there are none, so a
// repeated placement doesn't pile up sweeps.
bool SweepMode::placeAt(const Vec2& point) {
  OrderPlacementMode::placeAt(point);
  if (!readyToPlace() || !tutorialAccepts(kEventSweepPlaced, kEventSweepPlacedAgain, point))
    return false;
  PlanEditor* planEditor = editor();
  const int event = orderHandleActive ? kEventSweepPlacedAgain : kEventSweepPlaced;
  bool found = false;
  OrderStack* stack = selectedLastStack();
  if (stack != nullptr) {
    std::int32_t aimDirection = -1;
    for (std::int32_t i = 0; i < stack->orders.Count(); ++i) {
      Order* order = stack->orders[i];
      // Only the index is noted. Deleting inside the loop would shift the orders still to be
      // visited.
      if (order->typeCode == MoveAimDirectionOrder::kTypeCode) aimDirection = i;
      if (order->typeCode != MoveAimOrder2::kTypeCode) continue;
      planEditor->selectOrder(stack, order);
      // A refused target returns before the aim direction is deleted, so the stack keeps it.
      if (!planEditor->setTargetFromPoint(order, point.x, point.y)) return false;
      postEventAt(event, point);
      faceOnFirstEdge(point);
      found = true;
    }
    // A sweep replaces an aim direction.
    if (aimDirection >= 0) stack->deleteOrderAt(aimDirection);
  }
  // Adding may create the stack that was missing above, so the last stack is looked up again and
  // put into the selection.
  if (!found) {
    if (!planEditor->addMoveAimOrder2(point.x, point.y)) return false;
    postEventAt(event, point);
    if (OrderStack* last = selectedLastStack()) planEditor->getCurrent().setStack(last);
  }
  reselectWaypoint(*planEditor);
  playSound("Apply");
  getHUDManager()->EnableUndoButton(canUndo());
  finish();
  return true;
}
