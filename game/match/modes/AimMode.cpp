/*
 * Turns clicks and drags into aim orders for the selected unit. A click goes through placeAt to
 * placeAimAt, which turns the aims already at the selected stop or adds a new one; a drag of the
 * aim's icon goes through dragTo, which shifts the target of the selected order. Both work on
 * orders through the plan editor, and placing looks only at the orders after the stack's last
 * turn-wait order. In the tutorial the current step can refuse a click or a drag, and the edits
 * post events back to it. refreshAimHints picks the hint texts from the hover, the selected order
 * and the shots already placed.
 */
#include "game/match/modes/AimMode.h"

#include <string>

#include "game/campaign/TutorialManager.h"
#include "game/input/InputController.h"
#include "game/orders/AimOrders.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// Tutorial events of aiming.
constexpr int kEventAimed = 20;
// Posted instead of kEventAimed when a new aim is placed while the order handle is active.
constexpr int kEventAimedAgain = 44;
constexpr int kEventAimMoved = 43;
constexpr int kEventAimDone = 24;
constexpr int kEventAimRemoved = 45;
// The tutorial steps at which the aim's icon may be dragged.
constexpr int kStepDragAim = 43;
constexpr int kStepDragAimAgain = 44;

// Hint texts.
constexpr std::uint32_t kHintOtherUnit = 0x532B6E7Au;
constexpr std::uint32_t kHintAimSelected = 0x1945F09Du;
constexpr std::uint32_t kHintClickToAim = 0x100113E4u;
constexpr std::uint32_t kHintIndirectCount = 0x9753DCA7u;
constexpr std::uint32_t kHintDragAim = 0x816C4504u;
constexpr std::uint32_t kHintUndo = 0xAA88E893u;
constexpr std::uint32_t kHintWheel = 0xACE03684u;

bool redirectSet() {
  InputController_c* input = InputController_c::Instance();
  return input != nullptr && input->GetNoCameraModeRedirect();
}

void postEventAt(int type, const Vec2& point) {
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventAtPosition(type, point.x, point.y);
}

void postEvent(int type) {
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(type);
}

// The indirect-fire orders after the last turn-wait order of the stack.
std::int32_t indirectFireCount(const OrderStack* stack) {
  std::int32_t count = 0;
  if (stack == nullptr) return 0;
  // Walks back from the newest order and stops at the first turn wait, so earlier shots do not use
  // up the limit: shot, wait, shot, shot gives 2.
  for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
    const std::int32_t type = stack->orders[i]->typeCode;
    if (type == Order::kTurnWaitCode) break;
    if (type == IndirectFireOrder::kTypeCode) ++count;
  }
  return count;
}

// The localised text with its first two "%d" replaced by the numbers; a
// text without them gets the numbers after it.
std::string withCount(std::uint32_t id, int count, int limit) {
  // With count 2 and limit 4, "Shot %d of %d" becomes "Shot 2 of 4", and a text "Shots" without a
  // mark becomes "Shots 2/4". A text with one mark shows only the count.
  std::string text = LocalisedTextRef{id, ""}.Resolve();
  const std::string numbers[] = {std::to_string(count), std::to_string(limit)};
  std::size_t from = 0;
  int replaced = 0;
  for (const std::string& number : numbers) {
    const std::size_t at = text.find("%d", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, number);
    // The next search starts behind the inserted number, so the limit goes into the second mark
    // and the inserted text is not searched again.
    from = at + number.size();
    ++replaced;
  }
  if (replaced == 0) text += " " + numbers[0] + "/" + numbers[1];
  return text;
}

// A unit without player data counts as one that does not lob, so placeAimAt gives it a direction
// to aim in.
bool lobsShots(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && (data->projectileType == 1 || data->projectileType == 2);
}

}  // namespace

void AimMode::enter(int previous) {
  OrderPlacementMode::enter(previous);
  HUDManager_c* hud = getHUDManager();
  hud->SetCommandButtonMode("AimIcon", true);
  hud->EnableCommandButton(true);
}

void AimMode::finish() {
  OrderPlacementMode::finish();
  postEvent(kEventAimDone);
}

// Outside the tutorial an aim can always be dragged; inside it only the two dragging steps allow
// it.
bool AimMode::canDragOrder() const {
  if (!inTutorial()) return true;
  const int step = getTutorialManager()->GetCurrentStepType();
  return step == kStepDragAim || step == kStepDragAimAgain;
}

// Looks for the two order types this mode edits. They have to stay in step with acceptsOrderType,
// which decides what a click may turn.
bool AimMode::findLastOrder(const PlanEdge& edge) const {
  return edge.findLastOrderOfTypes(MoveAimDirectionOrder::kTypeCode, IndirectFireOrder::kTypeCode,
                                   -1, -1) != nullptr;
}

void AimMode::onOrderRemoved() {
  postEvent(kEventAimRemoved);
}

void AimMode::dragTo(const GroundPoint& ground) {
  ActionModeBase::dragTo(ground);
  Order* order = selectedOrder();
  PlanEditor* planEditor = editor();
  // Without an active handle or a selected order the drag has nothing of this mode to move, and
  // only the base class's part of it takes effect.
  if (!orderHandleActive || order == nullptr || planEditor == nullptr) return;
  releaseHeldInput();
  const Vec2 point = toPlane(ground);
  const Vec2 step = dragStep(point);
  // The aim's target moves with the pointer, by the plan editor's point
  // setter as a script's aim would.
  Vec2 target;
  if (order->typeCode == MoveAimDirectionOrder::kTypeCode) {
    // A direction order keeps an origin and an offset, so its target is their sum: origin (10, 5)
    // and direction (3, 4) aim at (13, 9).
    const auto* aim = static_cast<const MoveAimDirectionOrder*>(order);
    target = {aim->originX + aim->dirX, aim->originY + aim->dirY};
  } else if (order->typeCode == IndirectFireOrder::kTypeCode) {
    const auto* shot = static_cast<const IndirectFireOrder*>(order);
    target = {shot->targetX, shot->targetY};
  } else {
    return;
  }
  // The target moves by the drag's step and does not jump to the pointer: from (13, 9) a step of
  // (1, 0) leads to (14, 9). The icon so keeps its distance from the pointer.
  planEditor->setTargetFromPoint(order, target.x + step.x, target.y + step.y);
  requestRedraw();
  postEventAt(kEventAimMoved, point);
  faceOnFirstEdge(point);
}

bool AimMode::placeAt(const Vec2& point) {
  OrderPlacementMode::placeAt(point);
  // A refused aim returns before finish, so the player can click again in the same mode.
  if (!placeAimAt(point, orderHandleActive)) return false;
  Player* unit = selectedUnit();
  if (unit != nullptr && unit->unitClass == kIndirectFireClass) refreshAimHints(1);
  getHUDManager()->EnableUndoButton(canUndo());
  finish();
  return true;
}

// Returns true only if an aim was turned or added. The checks that can refuse the click come
// before the waypoint's state is cleared and the sound is played.
bool AimMode::placeAimAt(const Vec2& point, bool alternate) {
  if (!readyToPlace()) return false;
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  const int event = alternate ? kEventAimedAgain : kEventAimed;
  if (inTutorial()) {
    TutorialManager_c* tutorial = getTutorialManager();
    // Either aiming event may satisfy the current step, whatever alternate says; alternate only
    // picks the event that is posted later.
    if (!tutorial->TestCurrentStep({kEventAimed, point.x, point.y, -1}) &&
        !tutorial->TestCurrentStep({kEventAimedAgain, point.x, point.y, -1}))
      return false;
  }
  OrderStack* stack = selectedLastStack();
  bool placed = false;
  if (unit->unitClass == kIndirectFireClass) {
    // The limit holds for one stop: with four shots after the last turn wait a fifth is refused,
    // while a later stop counts from 0 again.
    if (indirectFireCount(stack) >= kMaxIndirectFire) return false;
    placed = planEditor->addIndirectFireOrder(point.x, point.y);
  } else {
    bool found = false;
    if (stack != nullptr) {
      // Goes on after the first match, so each aim of this stop turns to the point. The walk is
      // from newest to oldest, which leaves the oldest of them selected.
      for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
        Order* order = stack->orders[i];
        if (order->typeCode == Order::kTurnWaitCode) break;
        if (!acceptsOrderType(order->typeCode)) continue;
        if (!planEditor->setTargetFromPoint(order, point.x, point.y)) return false;
        planEditor->selectOrder(stack, order);
        postEventAt(event, point);
        faceOnFirstEdge(point);
        found = true;
      }
      // An aim replaces the sweep point of the stop.
      for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
        const std::int32_t type = stack->orders[i]->typeCode;
        if (type == Order::kTurnWaitCode) break;
        if (type != MoveAimOrder2::kTypeCode) continue;
        // Only the newest sweep point is taken out, and the loop ends right after the deletion
        // because the indexes have shifted.
        stack->deleteOrderAt(i);
        break;
      }
    }
    placed = found;
    if (!found) {
      if (lobsShots(*unit)) {
        placed = planEditor->addIndirectFireOrder(point.x, point.y);
      } else {
        // The order takes a direction, not a point: a click at (8, 6) from a stop at (5, 2) gives
        // (3, 4). dragTo relies on this when it adds direction and origin.
        const Vec2 at = planEditor->getCurrent().getPosition();
        // The rules are asked first, so the order is created only when it may be added and is then
        // handed straight to placeOrder.
        placed = planEditor->mayAddOrder("addMoveAimDirectionOrder",
                                         PlanEditor::OrderRules{false, true, nullptr}) &&
                 planEditor->placeOrder(new MoveAimDirectionOrder(point.x - at.x, point.y - at.y));
      }
      if (placed) postEventAt(event, point);
    }
  }
  if (!placed) return false;
  if (Waypoint* waypoint = planEditor->getCurrent().getWaypoint()) waypoint->clearState();
  planEditor->getCurrent().validate();
  requestRedraw();
  playSound("Apply");
  return true;
}

void AimMode::refreshAimHints(int leading) {
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr) return;
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  // A nonzero leading value sets startNow; placeAt passes 1 after a shot, refreshHints passes 0.
  hints.startNow = leading != 0;
  PlanSelection& hover = planEditor->getMouseOver();
  // The hover is validated before its unit is read, since the plan may have changed since it was
  // set.
  hover.validate();
  Player* unit = planEditor->getSelectedPlayer();
  const Order* order = planEditor->getCurrent().getOrder();
  if (unit != nullptr && hover.getUnit() != nullptr && hover.getUnit() != unit &&
      (hover.kind == PlanSelection::kUnit || hover.kind == PlanSelection::kWaypoint)) {
    if (!redirectSet()) hints.addTextId(kHintOtherUnit);
  } else if (order != nullptr && acceptsOrderType(order->typeCode)) {
    hints.addTextId(kHintAimSelected);
  } else {
    hints.addTextId(kHintClickToAim);
    if (unit != nullptr && unit->unitClass == kIndirectFireClass) {
      const std::int32_t placed = indirectFireCount(selectedLastStack());
      // Shows the number of the shot the next click would place: after one shot it reads 2 of 4.
      // After the fourth the count is left out, because placeAimAt refuses another.
      if (placed < kMaxIndirectFire)
        hints.addText(withCount(kHintIndirectCount, placed + 1, kMaxIndirectFire));
    } else {
      hints.addTextId(kHintDragAim);
    }
    hints.addTextId(kHintUndo);
    if (!redirectSet()) hints.addTextId(kHintWheel);
  }
  getHUDManager()->SetHintStrings(hints, false);
}
