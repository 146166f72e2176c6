/*
 * Carries the flow shared by the modes that place orders, with acceptsOrderType and findLastOrder
 * deciding which orders belong to the mode. On entry placementPending records whether an order is
 * still to be placed. A press grabs the selected order or remembers a unit, and the release then
 * finishes a drag, selects that unit or calls placeAt. The finish action places at the cursor if a
 * placement is still pending and leaves for path mode, while the command action leaves for the
 * wheel. Undo removes one accepted order from the last stack, or finishes when there is none.
 */
#include "game/match/modes/OrderPlacementMode.h"

#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"

namespace {

// The input actions the placement modes bind (keyboard defaults in brackets).
constexpr int kActionFinish = 0;  // E
constexpr int kActionWheel = 1;   // X
constexpr int kActionUndo = 3;    // Backspace
constexpr int kCallerLevel = 2;
// The confirm button's look in the placement modes.
constexpr std::uint32_t kConfirmDone = 0x1E180E73u;
// The held-input flags a hidden interface sets.
constexpr int kHideFlags = 8;

InputController_c* controller() {
  return InputController_c::Instance();
}

void setDragging(bool dragging) {
  if (InputController_c* input = controller()) input->SetDragging(dragging);
}

bool isWaypointEdge(const PlanEdge* edge) {
  return edge != nullptr && edge->kind == PlanEdge::kWaypointKind;
}

// The selection keeps its waypoint without an order or a stack.
void dropSelectedOrder(PlanEditor& planEditor) {
  PlanSelection& current = planEditor.getCurrent();
  current.setOrder(nullptr);
  current.setStack(nullptr);
  if (current.kind == PlanSelection::kNothing && current.getWaypoint() != nullptr)
    current.kind = PlanSelection::kWaypoint;
}

}  // namespace

Order* OrderPlacementMode::selectedOrder() {
  PlanEditor* planEditor = editor();
  return planEditor != nullptr ? planEditor->getCurrent().getOrder() : nullptr;
}

// Gives null unless the selected edge is a waypoint edge with at least one stack, so callers need
// just one check.
OrderStack* OrderPlacementMode::selectedLastStack() {
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  if (!isWaypointEdge(edge) || edge->stacks.Count() == 0) return nullptr;
  return edge->stacks[edge->stacks.Count() - 1];
}

void OrderPlacementMode::enter(int previous) {
  ActionModeBase::enter(previous);
  orderHandleActive = false;
  leaving = false;
  refreshHints();
  HUDManager_c* hud = getHUDManager();
  if (!inTutorial()) {
    hud->SetConfirmButtonMode(kConfirmDone);
    hud->EnableConfirmButton(true);
    hud->SetLockButtonMode(false, false);
  }
  // An order of the mode's kinds on the selected edge is moved, not added
  // to; the selection stays as it is, so that an order a press chose keeps
  // its handle.
  placementPending = false;
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  // While this is set, finish still owes a placement at the cursor. Having no selected edge counts
  // as pending too.
  if (edge == nullptr || !findLastOrder(*edge)) placementPending = true;
  hud->EnableUndoButton(canUndo());
  if (previous == kCommandWheelMode) {
    if (InputController_c* input = controller()) {
      input->ZoomOutToAtLeast(0.3f);
      input->ZoomInToAtMost(0.5f);
    }
  }
}

void OrderPlacementMode::exit(int next) {
  ActionModeBase::exit(next);
  HUDManager_c* hud = getHUDManager();
  hud->EnableCommandButton(false);
  hud->EnableUndoButton(false);
}

void OrderPlacementMode::update() {
  Player* unit = selectedUnit();
  // Runs before the base update and on every update, because confirmOrWheel may decline, for
  // instance after the mouse has moved since the press.
  if (unit != nullptr && !unit->isStateActive()) {
    // An unarmed unit places no target orders: the wheel offers what it can.
    confirmOrWheel();
    return;
  }
  ActionModeBase::update();
  if (!isActive()) return;
  const bool selected = unit != nullptr;
  if (selected != unitSelected) {
    unitSelected = selected;
    refreshHints();
  }
  InputController_c* input = controller();
  // The handle flag is frozen during a drag, since releaseAt needs to know whether the drag began
  // on an order.
  if (input != nullptr && input->IsDragging()) return;
  const Order* order = selectedOrder();
  const bool handle = order != nullptr && acceptsOrderType(order->typeCode);
  if (handle != orderHandleActive) {
    orderHandleActive = handle;
    refreshHints();
  }
}

void OrderPlacementMode::pressAt(const GroundPoint& point, bool fromPointer, bool doublePress,
                                 bool shiftHeld) {
  ActionModeBase::pressAt(point, fromPointer, doublePress, shiftHeld);
  releaseHeldInput();
  // Reset before the early returns, so a unit remembered from an earlier press cannot be selected
  // by this release.
  pressedUnit.Reset();
  // The press may have handed over to the mode of another order.
  if (!isActive()) return;
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  if (OrderStack* stack = selectedLastStack()) {
    for (Order* order : stack->orders) {
      // Just the selected order can be grabbed, and only if it lies in the last stack. Other
      // accepted orders are passed over.
      if (!acceptsOrderType(order->typeCode) || order != selectedOrder()) continue;
      planEditor->getCurrent().setOrder(order);
      planEditor->getCurrent().setStack(stack);
      if (canDragOrder()) {
        orderHandleActive = true;
        // The starting point for dragStep, which measures the first movement from here.
        pressPoint = toPlane(point);
        setDragging(true);
      }
      break;
    }
  }
  // The unit is fixed at press time, so the release acts on it even if something else is under the
  // pointer by then.
  const PlanSelection& hover = planEditor->getMouseOver();
  if (hover.kind == PlanSelection::kUnit) pressedUnit.Set(hover.getUnit());
}

void OrderPlacementMode::releaseAt(const GroundPoint& point, bool fromPointer) {
  ActionModeBase::releaseAt(point, fromPointer);
  if (!isActive()) return;
  InputController_c* input = controller();
  // Copied first because clearPress resets the flag before it is needed.
  const bool hadHandle = orderHandleActive;
  auto clearPress = [this] {
    pressedUnit.Reset();
    orderHandleActive = false;
    setDragging(false);
  };
  // A moved drag places nothing new: with a grabbed order it completes the move, without one it is
  // dropped.
  if (input != nullptr && input->IsDragMoved()) {
    clearPress();
    if (hadHandle) finish();
    return;
  }
  PlanEditor* planEditor = editor();
  Player* pressed = pressedUnit.Get();
  if (pressed != nullptr && planEditor != nullptr && PlanEditor::canSelectUnit(*pressed) &&
      pressed->untargetable == 0) {
    planEditor->selectUnit(pressed, false);
    PlanSelection& current = planEditor->getCurrent();
    current.validate();
    // Selects the waypoint again through the editor, with the plan and edge that the validated
    // selection holds.
    if (current.kind == PlanSelection::kWaypoint)
      planEditor->selectWaypoint(current.getWaypoint(), current.getPlan(), current.getEdge());
    clearPress();
    return;
  }
  // A click on the grabbed order without movement leaves it where it is, with no second order
  // placed.
  if (!hadHandle) placeAt(toPlane(point));
  clearPress();
}

void OrderPlacementMode::hideInterface() {
  if (InputController_c* input = controller()) {
    InputButtonState& buttons = input->GetButtonState();
    // Sets flags 0 to 7 and clears the rest, so flags raised earlier above that range are dropped
    // as well.
    for (int i = 0; i < InputButtonState::kFlags; ++i) buttons.flags[i] = i < kHideFlags;
  }
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
}

void OrderPlacementMode::onCommandButton() {
  // Dropped even if confirmOrWheel then stays in the mode, so a later finish places nothing at the
  // cursor.
  placementPending = false;
  confirmOrWheel();
}

void OrderPlacementMode::registerInputs() {
  registerCycleInputs();
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int action : {kActionFinish, kActionWheel, kActionUndo}) {
    input->AddCaller(this, &OrderPlacementMode::onAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                     action, qvl::INPUT_RELEASED, false, action);
  }
}

void OrderPlacementMode::onAction(const qvl::InputInformation_c* event) {
  switch (event->userValueA) {
    case kActionFinish:
      // Set before finish, which may switch to another mode.
      event->consumed = true;
      finish();
      break;
    case kActionWheel:
      confirmOrWheel();
      break;
    case kActionUndo:
      undo();
      break;
    default:
      break;
  }
}

void OrderPlacementMode::finish() {
  // Placing at the cursor finishes by itself; the outer finish then leaves.
  if (finishing) return;
  finishing = true;
  playSound("Done");
  // If placeAt itself calls finish, the inner call returns at the guard and leaving happens once,
  // below. Without a controller the point is a default GroundPoint.
  if (placementPending) {
    InputController_c* input = controller();
    const GroundPoint cursor = input != nullptr ? input->GetCursorPoint() : GroundPoint{};
    placeAt(toPlane(cursor));
  }
  finishing = false;
  leave(false);
}

void OrderPlacementMode::confirmOrWheel() {
  InputController_c* input = controller();
  if (input != nullptr && input->MouseMovedSincePress()) return;
  leave(true);
}

// This version places nothing; it clears the pending flag, so finish does not ask again, and
// reports false.
bool OrderPlacementMode::placeAt(const Vec2& point) {
  (void)point;
  placementPending = false;
  return false;
}

bool OrderPlacementMode::canUndo() const {
  return !inTutorial();
}

void OrderPlacementMode::undo() {
  // With input held, the first undo just releases it and the orders stay. The next one deletes.
  if (anyHeldInput()) {
    releaseHeldInput();
    return;
  }
  if (inTutorial()) return;
  PlanEditor* planEditor = editor();
  OrderStack* stack = selectedLastStack();
  // The accepted order that lies earliest after the last turn-wait order.
  std::int32_t found = -1;
  if (stack != nullptr && selectedUnit() != nullptr) {
    for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
      const Order* order = stack->orders[i];
      if (order->typeCode == Order::kTurnWaitCode) break;
      // The walk goes on after a match, so the lowest index wins. With turn wait, accepted, other,
      // accepted, found is first 3 and ends as 1.
      if (acceptsOrderType(order->typeCode)) found = i;
    }
  }
  if (found < 0) {
    // Cleared first, or finish would place an order at the cursor in answer to an undo.
    placementPending = false;
    finish();
    playSound("Locked");
    return;
  }
  orderHandleActive = false;
  setDragging(false);
  stack->deleteOrderAt(found);
  // The editor cannot be null here: a found order needs a stack, and selectedLastStack gives none
  // without an editor.
  dropSelectedOrder(*planEditor);
  // Selects the last accepted order that remains, so further undos or a drag have one to work on.
  // Unlike the search above, this walk does not stop at a turn-wait order.
  for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
    if (acceptsOrderType(stack->orders[i]->typeCode)) {
      planEditor->selectOrder(stack, stack->orders[i]);
      break;
    }
  }
  onOrderRemoved();
  requestRedraw();
  playSound("Undo");
  getHUDManager()->EnableUndoButton(canUndo());
}

void OrderPlacementMode::leave(bool toWheel) {
  // The request is dropped entirely while this holds, and the mode keeps its selection and handle.
  if (getHUDManager()->IsShowingIM()) return;
  leaving = true;
  orderHandleActive = false;
  setDragging(false);
  // Done before the switch, so the next mode starts from the waypoint and not from this mode's
  // order.
  if (PlanEditor* planEditor = editor()) dropSelectedOrder(*planEditor);
  switchTo(toWheel ? kCommandWheelMode : kPathMode);
}

// Returns the movement since the previous call, not since the press. From a press at (10, 10), the
// points (13, 14) and (15, 14) give (3, 4) and then (2, 0), so callers must add each step once.
Vec2 OrderPlacementMode::dragStep(const Vec2& point) {
  const Vec2 step = {point.x - pressPoint.x, point.y - pressPoint.y};
  pressPoint = point;
  return step;
}

void OrderPlacementMode::faceOnFirstEdge(const Vec2& point) {
  PlanEditor* planEditor = editor();
  VorskManager* manager = match();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || manager == nullptr || unit == nullptr) return;
  // Both must be zero: an order on a later edge or in a later turn does not turn the unit here.
  if (planEditor->getCurrent().getEdgeIndex() == 0 && manager->getTurnNumber() == 0)
    faceTowards(*unit, point);
}

bool OrderPlacementMode::readyToPlace() {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || planEditor->getCurrent().getPlan() == nullptr ||
      selectedUnit() == nullptr)
    return false;
  // This check has a side effect: held input is released and the attempt refused, so one click
  // lets go and the next one can place.
  if (anyHeldInput()) {
    releaseHeldInput();
    return false;
  }
  return true;
}
