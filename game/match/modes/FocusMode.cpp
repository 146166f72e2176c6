/*
 * Gives the selected unit orders to target or ignore enemies and zones. A press stores its point
 * and time; if it is held still, update starts a zone drawing that dragTo then stretches. The
 * release selects a teammate, hands over a drawn zone, or treats the click as a plain one, and
 * placeFocus turns the last two into an order in the last stack of the selected waypoint edge. An
 * opposite click replaces the earlier order, and undoFocus takes one back. Both look back no
 * further than the last turn-wait order. The two leaving buttons and an undo with nothing to take
 * go through leaveFocus, which clears the selected order before switching mode.
 */
#include "game/match/modes/FocusMode.h"

#include <algorithm>

#include "engine/input/InputInterfaceSystem.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/OrderZones.h"
#include "game/encounter/Trigger.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/ui/HUDManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr int kActionDone = 0;   // E
constexpr int kActionWheel = 1;  // X
constexpr int kActionUndo = 3;
constexpr int kCallerLevel = 2;
constexpr std::uint32_t kConfirmDone = 0x1E180E73u;

// Tutorial events of focusing.
constexpr int kEventFocusDone = 27;
constexpr int kEventTargetZone = 31;
constexpr int kEventIgnoreZone = 61;
constexpr int kEventZoneDrawn = 59;

// The result hints: a heading, then one line by kind.
constexpr std::uint32_t kHintHeading = 0xE2A85BDBu;
// The first four entries are indexed by Result. The fifth is the standing line that refreshHints
// shows.
constexpr std::uint32_t kHintResults[] = {0xB76D36B4u, 0xE23E95BAu, 0xF7424966u, 0x17B56BECu,
                                          0x5229D3BCu};
enum Result { kZoneTargeted = 0, kZoneIgnored = 1, kEnemyIgnored = 2, kEnemyTargeted = 3 };

bool isFocusOrder(std::int32_t type) {
  return type == IgnoreEnemyOrder::kTypeCode || type == TargetEnemyOrder::kTypeCode ||
         type == IgnoreZoneOrder::kTypeCode || type == TargetZoneOrder::kTypeCode;
}

// Returns -1 for an order that names no unit, so comparing the result with a unit's id doubles as
// the type check. This relies on no unit having the id -1.
std::int32_t enemyOf(const Order& order) {
  if (order.typeCode == TargetEnemyOrder::kTypeCode)
    return static_cast<const TargetEnemyOrder&>(order).unitId;
  if (order.typeCode == IgnoreEnemyOrder::kTypeCode)
    return static_cast<const IgnoreEnemyOrder&>(order).unitId;
  return -1;
}

// Null means that the order names no zone. A caller comparing two names must rule out null first,
// or an enemy order would match an empty name.
StringTableEntry zoneOf(const Order& order) {
  if (order.typeCode == TargetZoneOrder::kTypeCode)
    return static_cast<const TargetZoneOrder&>(order).triggerName;
  if (order.typeCode == IgnoreZoneOrder::kTypeCode)
    return static_cast<const IgnoreZoneOrder&>(order).triggerName;
  return nullptr;
}

// The last stack of the selected edge when it is a waypoint edge.
OrderStack* selectedLastStack(PlanEditor& planEditor) {
  PlanEdge* edge = planEditor.getCurrent().getEdge();
  if (edge == nullptr || edge->kind != PlanEdge::kWaypointKind || edge->stacks.Count() == 0)
    return nullptr;
  return edge->stacks[edge->stacks.Count() - 1];
}

// The newest order of the stack back to a turn-wait order that matches.
template <typename Match>
std::int32_t newestInStack(const OrderStack& stack, Match match) {
  // With the orders target A, turn wait, ignore B, a search for B returns 2, while a search for A
  // stops at index 1 and returns -1. Orders from before the wait are therefore left alone.
  for (std::int32_t i = stack.orders.Count() - 1; i >= 0; --i) {
    const Order* order = stack.orders[i];
    if (order->typeCode == Order::kTurnWaitCode) return -1;
    if (match(*order)) return i;
  }
  return -1;
}

// Takes over the order: a refused one is deleted here, an accepted one goes to placeOrder. Callers
// pass a fresh object and keep no pointer to it.
bool addOrder(PlanEditor& planEditor, const char* function, Order* order) {
  if (!planEditor.mayAddOrder(function, PlanEditor::OrderRules{})) {
    delete order;
    return false;
  }
  return planEditor.placeOrder(order);
}

InputController_c* controller() {
  return InputController_c::Instance();
}

void setDragging(bool dragging) {
  if (InputController_c* input = controller()) input->SetDragging(dragging);
}

void postEventAt(int type, const Vec2& point) {
  if (TutorialManager_c* tutorial = getTutorialManager())
    tutorial->PostEventAtPosition(type, point.x, point.y);
}

}  // namespace

// Reads what the editor last recorded under the pointer, not a point passed in. Units on the
// selected unit's own team give null, as does having no selected unit.
Player* FocusMode::focusableUnitHovered() {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr) return nullptr;
  const PlanSelection& hover = planEditor->getMouseOver();
  Player* hovered = hover.kind == PlanSelection::kUnit ? hover.getUnit() : nullptr;
  if (hovered == nullptr || hovered->getTeam() == unit->getTeam() ||
      !PlanEditor::canSelectUnit(*hovered))
    return nullptr;
  return hovered;
}

// A missing unit or missing data counts as false, so update keeps the mode open when nothing is
// selected.
bool FocusMode::projectileUnit() {
  Player* unit = selectedUnit();
  const PlayerData* data = unit != nullptr ? unit->getPlayerData() : nullptr;
  return data != nullptr && (data->projectileType == 1 || data->projectileType == 2);
}

void FocusMode::enter(int previous) {
  ActionModeBase::enter(previous);
  refreshHints();
  // Stays 0 although hints were just set: hoverAt hides the bar only for a nonzero state, so the
  // standing hints survive moving over empty ground.
  hintState = 0;
  pressTime = 0;
  zoneDrawing = false;
  HUDManager_c* hud = getHUDManager();
  hud->SetCommandButtonMode("FocusIcon", true);
  hud->EnableCommandButton(true);
  if (!inTutorial()) {
    hud->SetConfirmButtonMode(kConfirmDone);
    hud->EnableConfirmButton(true);
    hud->SetLockButtonMode(false, false);
  }
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  // An edge that already holds a focus order opens with that order and its stack selected.
  if (edge != nullptr) {
    const OrderInStack found = edge->findLastOrderOfTypesWithStack(
        TargetZoneOrder::kTypeCode, TargetEnemyOrder::kTypeCode, IgnoreEnemyOrder::kTypeCode,
        IgnoreZoneOrder::kTypeCode);
    if (found.order != nullptr) planEditor->selectOrder(found.stack, found.order);
  }
  hud->EnableUndoButton(!inTutorial() && edge != nullptr);
  if (previous == kCommandWheelMode) {
    if (InputController_c* input = controller()) {
      input->ZoomOutToAtLeast(0.3f);
      input->ZoomInToAtMost(0.5f);
    }
  }
}

void FocusMode::exit(int next) {
  ActionModeBase::exit(next);
  // A half-drawn zone has no order yet, so it is cancelled rather than kept. A zone finished by
  // releaseAt is no longer being dragged and passes this check.
  if (zoneTool.isDragging()) zoneTool.cancel();
  zoneDrawing = false;
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hintState = 0;
  hud->EnableCommandButton(false);
  hud->EnableUndoButton(false);
  hoveredZone = nullptr;
  requestRedraw();
}

void FocusMode::update() {
  ActionModeBase::update();
  if (!isActive()) return;
  // Tested on every active update, not just in enter, so selecting such a unit while the mode is
  // open also leads to the command wheel.
  if (projectileUnit()) {
    switchTo(kCommandWheelMode);
    return;
  }
  const bool unit = focusableUnitHovered() != nullptr;
  const bool zone = hoveredZone != nullptr;
  // The hints are rebuilt only when one of the two hover states flips. Doing it every update would
  // overwrite a result hint straight away.
  if (unit != unitHovered || zone != zoneHovered) {
    unitHovered = unit;
    zoneHovered = zone;
    refreshHints();
  }
  InputController_c* input = controller();
  const bool dragging = input != nullptr && input->IsDragMoved();
  // A pressTime of 0 means no press is waiting. A press at 1000 ms that has not moved starts
  // drawing at the first update from 1301 ms on, since the comparison is strict.
  if (pressTime != 0 && !dragging && nowMs() - pressTime > kHoldToDrawMs) startDrawing();
}

void FocusMode::startDrawing() {
  // Clearing the time keeps the next update from starting the same drawing again.
  pressTime = 0;
  zoneDrawing = true;
  // The zone starts where the press landed, which is also the corner that releaseAt measures from.
  zoneTool.begin(drawStart);
  playSound("ZoneOn");
}

void FocusMode::hoverAt(const GroundPoint& ground) {
  VorskManager* manager = match();
  if (manager != nullptr && manager->isHoverSuspended()) return;
  ActionModeBase::hoverAt(ground);
  // An enemy wins over a zone beneath it, the same priority placeFocus uses, so the highlighted
  // thing is the one a click acts on.
  if (focusableUnitHovered() != nullptr) {
    hoveredZone = nullptr;
  } else if (Trigger* zone = pickTriggerAtPoint(toPlane(ground), false)) {
    hoveredZone = zone->name;
  } else {
    hoveredZone = nullptr;
    // A result hint stays up while the pointer is on an enemy or a zone and goes once it reaches
    // empty ground.
    if (hintState != 0) {
      getHUDManager()->HideHintBar(false);
      hintState = 0;
    }
  }
  requestRedraw();
}

void FocusMode::dragTo(const GroundPoint& ground) {
  ActionModeBase::dragTo(ground);
  if (zoneDrawing) zoneTool.drag(toPlane(ground));
}

void FocusMode::pressAt(const GroundPoint& ground, bool fromPointer, bool doublePress,
                        bool shiftHeld) {
  ActionModeBase::pressAt(ground, fromPointer, doublePress, shiftHeld);
  // Tutorials start no drawing from here, but a plain click still places focus orders through
  // releaseAt.
  if (!isActive() || inTutorial()) return;
  PlanEditor* planEditor = editor();
  if (planEditor == nullptr || planEditor->getCurrent().getWaypoint() == nullptr) return;
  drawStart = toPlane(ground);
  // The pad's press starts drawing at the next update; the pointer's after
  // it has been held still.
  pressTime = fromPointer ? nowMs() : nowMs() - kHoldToDrawMs - 1;
}

void FocusMode::releaseAt(const GroundPoint& ground, bool fromPointer) {
  ActionModeBase::releaseAt(ground, fromPointer);
  // Cleared ahead of the early returns, so a finished press cannot start a drawing later, whatever
  // the release does.
  pressTime = 0;
  if (!isActive()) return;
  const Vec2 point = toPlane(ground);
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr) return;
  // Must be read before zoneDrawing is cleared on the next line. The tool may also have no zone
  // yet, in which case the release counts as a click.
  const bool drawn = zoneDrawing && zoneTool.getZone() != nullptr;
  zoneDrawing = false;
  PlanSelection& hover = planEditor->getMouseOver();
  Player* hovered = hover.kind == PlanSelection::kUnit ? hover.getUnit() : nullptr;
  // A click on another selectable teammate changes the selection and places nothing. A drawn zone
  // skips this, so ending the drag over a teammate still yields the zone.
  if (!drawn && hovered != nullptr && hovered != unit && hovered->getTeam() == unit->getTeam() &&
      hovered->friendlyAI == 0 && PlanEditor::canSelectUnit(*hovered)) {
    planEditor->selectUnit(hovered, false);
    setDragging(false);
    requestRedraw();
    return;
  }
  if (drawn) {
    // Fetched before the tool is reset, because the zone is still resized and named in an order
    // below.
    Trigger* zone = zoneTool.getZone();
    zoneTool.reset();
    // Too small a zone grows to the least size, away from where the drag
    // began.
    RectF rect = zone->rect;
    // Dragging left from x = 100 to x = 80 gives x 80 and width 20. The left edge moves by 40 to x
    // = 40 and the width becomes 60, so the right edge stays at 100. Dragging right leaves x alone
    // and extends the width.
    if (rect.width < kMinimumZoneSize) {
      if (point.x < drawStart.x) rect.x -= kMinimumZoneSize - rect.width;
      rect.width = kMinimumZoneSize;
    }
    if (rect.height < kMinimumZoneSize) {
      if (point.y < drawStart.y) rect.y -= kMinimumZoneSize - rect.height;
      rect.height = kMinimumZoneSize;
    }
    zone->setRect(rect);
    // The zone gets its final size before this call, so the order is placed for the enlarged area.
    placeFocus(point, zone);
    postEventAt(kEventZoneDrawn, point);
  } else {
    placeFocus(point, nullptr);
  }
  pick(point);
  setDragging(false);
}

void FocusMode::placeFocus(const Vec2& point, Trigger* zone) {
  PlanEditor* planEditor = editor();
  Player* unit = selectedUnit();
  if (planEditor == nullptr || unit == nullptr) return;
  const bool given = zone != nullptr;
  // A given zone skips the enemy lookup, so a zone drawn across an enemy still yields a zone
  // order.
  Player* target = given ? nullptr : focusableUnitHovered();
  if (!given && target == nullptr) zone = pickTriggerAtPoint(point, false);
  OrderStack* stack = selectedLastStack(*planEditor);
  if (target != nullptr) {
    // Clicking an enemy toggles between targeting and ignoring it.
    bool wasTargeted = false;
    // Without a stack there is nothing to replace, and the click counts as the first one, which
    // targets.
    if (stack != nullptr) {
      const std::int32_t id = target->getId();
      // Clicking the same enemy repeatedly gives target, ignore, target: the newest order for it
      // is removed and its kind decides the next. Removing it first keeps the two kinds from
      // standing side by side.
      const std::int32_t found =
          newestInStack(*stack, [id](const Order& order) { return enemyOf(order) == id; });
      if (found >= 0) {
        wasTargeted = stack->orders[found]->typeCode == TargetEnemyOrder::kTypeCode;
        stack->deleteOrderAt(found);
      }
    }
    const std::int32_t id = target->getId();
    if (wasTargeted) {
      if (addOrder(*planEditor, "addIgnoreEnemyOrder", new IgnoreEnemyOrder(id)))
        showResult(kEnemyIgnored);
    } else if (addOrder(*planEditor, "addTargetEnemyOrder", new TargetEnemyOrder(id))) {
      showResult(kEnemyTargeted);
    }
    playSound("Apply");
  } else if (zone != nullptr) {
    bool wasTargeted = false;
    if (stack != nullptr) {
      // Unlike the enemy search, this matches a zone order whichever zone it names, so a new zone
      // order replaces the newest one instead of joining it.
      const std::int32_t found =
          newestInStack(*stack, [](const Order& order) { return zoneOf(order) != nullptr; });
      if (found >= 0) {
        wasTargeted = stack->orders[found]->typeCode == TargetZoneOrder::kTypeCode;
        stack->deleteOrderAt(found);
      }
    }
    // A freshly drawn zone is targeted whatever order it replaced. Only a click on an existing
    // zone can turn into ignoring.
    if (given || !wasTargeted) {
      if (addOrder(*planEditor, "addTargetZoneOrder", new TargetZoneOrder(zone->name))) {
        postEventAt(kEventTargetZone, point);
        showResult(kZoneTargeted);
      }
    } else if (addOrder(*planEditor, "addIgnoreZoneOrder", new IgnoreZoneOrder(zone->name))) {
      postEventAt(kEventIgnoreZone, point);
      showResult(kZoneIgnored);
    }
    playSound("Apply");
  } else {
    // Empty ground leaves the orders, the selection and the undo button untouched.
    return;
  }
  PlanSelection& current = planEditor->getCurrent();
  // Points the selection at the waypoint again, so that several focus orders can be given in a row
  // from the same one.
  if (Waypoint* waypoint = current.getWaypoint()) {
    waypoint->clearState();
    current.waypoint.Set(&waypoint->refList());
  }
  getHUDManager()->EnableUndoButton(!inTutorial() && current.getEdge() != nullptr);
  requestRedraw();
}

void FocusMode::showResult(int kind) {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addTextId(kHintHeading);
  // A kind outside the table shows the heading alone.
  if (kind >= 0 && kind < 5) hints.addTextId(kHintResults[kind]);
  getHUDManager()->SetHintStrings(hints, false);
  // Tells hoverAt that the bar now holds a result, which it may hide.
  hintState = 1;
}

void FocusMode::undoFocus() {
  if (inTutorial()) return;
  PlanEditor* planEditor = editor();
  OrderStack* stack = planEditor != nullptr ? selectedLastStack(*planEditor) : nullptr;
  std::int32_t taken = -1;
  if (stack != nullptr) {
    const Player* hovered = focusableUnitHovered();
    // The null checks matter: without the second one, an enemy order, whose zone is null, would
    // match when no zone is hovered.
    taken = newestInStack(*stack, [&](const Order& order) {
      return (hovered != nullptr && enemyOf(order) == hovered->getId()) ||
             (hoveredZone != nullptr && zoneOf(order) == hoveredZone);
    });
    if (taken < 0) {
      // The focus order made last, after the last turn-wait order.
      std::int32_t newest = -1;
      for (std::int32_t i = stack->orders.Count() - 1; i >= 0; --i) {
        const Order* order = stack->orders[i];
        if (order->typeCode == Order::kTurnWaitCode) break;
        // Compares creation times because position in the stack need not follow them. With times
        // 70 at index 1 and 50 at index 2, index 1 is taken. On a tie the later index stays.
        if (isFocusOrder(order->typeCode) &&
            (newest < 0 || order->creationTime > stack->orders[newest]->creationTime))
          newest = i;
      }
      taken = newest;
    }
  }
  // With nothing left to take back, undo serves as the way out to path mode.
  if (taken < 0) {
    leaveFocus(kPathMode);
    return;
  }
  // A zone the order alone used goes with it.
  if (const StringTableEntry zoneName = zoneOf(*stack->orders[taken])) {
    VorskManager* manager = match();
    if (Trigger* zone = manager != nullptr ? manager->findTriggerByName(zoneName) : nullptr)
      releaseZoneIfLastUser(zone);
  }
  stack->deleteOrderAt(taken);
  // The deleted order may be the selected one, so the selection drops both pointers. If that
  // leaves it with no kind but still a waypoint, it becomes a waypoint selection again.
  PlanSelection& current = planEditor->getCurrent();
  current.setOrder(nullptr);
  current.setStack(nullptr);
  if (current.kind == PlanSelection::kNothing && current.getWaypoint() != nullptr)
    current.kind = PlanSelection::kWaypoint;
  playSound("Undo");
  requestRedraw();
}

void FocusMode::leaveFocus(int mode) {
  // The whole call is refused while this holds: the drawing, the selection and the mode all stay
  // as they are.
  if (getHUDManager()->IsShowingIM()) return;
  if (zoneTool.isDragging()) zoneTool.cancel();
  zoneDrawing = false;
  setDragging(false);
  hoveredZone = nullptr;
  // The next mode should not inherit a selected focus order, so the selection falls back to the
  // waypoint before the switch.
  if (PlanEditor* planEditor = editor()) {
    PlanSelection& current = planEditor->getCurrent();
    current.setOrder(nullptr);
    current.setStack(nullptr);
    if (current.kind == PlanSelection::kNothing && current.getWaypoint() != nullptr)
      current.kind = PlanSelection::kWaypoint;
  }
  switchTo(mode);
}

void FocusMode::onConfirmButton() {
  playSound("Done");
  if (TutorialManager_c* tutorial = getTutorialManager()) tutorial->PostEventType(kEventFocusDone);
  leaveFocus(kPathMode);
}

void FocusMode::onCommandButton() {
  InputController_c* input = controller();
  // A press during which the mouse moved is taken as a drag, not as a click on the button.
  if (input != nullptr && input->MouseMovedSincePress()) return;
  leaveFocus(kCommandWheelMode);
}

void FocusMode::onUndoButton() {
  PlanEditor* planEditor = editor();
  PlanEdge* edge = planEditor != nullptr ? planEditor->getCurrent().getEdge() : nullptr;
  // Undoes when one of these order types is on the edge; otherwise the button acts as the command
  // button. Without an edge, undoFocus finds no stack and leaves for path mode, except in
  // tutorials, where it does nothing.
  if (edge == nullptr || edge->findLastOrderOfTypes(11, 27, 44, 54) != nullptr) {
    undoFocus();
    return;
  }
  onCommandButton();
}

void FocusMode::hideInterface() {
  HUDManager_c* hud = getHUDManager();
  hud->HideHintBar(true);
  hud->EnableTimeBar(false);
  hintState = 0;
}

void FocusMode::refreshHints() {
  HintStringList hints;
  hints.displayTime = HintStringList::kUntilCleared;
  hints.addTextId(kHintHeading);
  hints.addTextId(kHintResults[4]);
  getHUDManager()->SetHintStrings(hints, false);
}

void FocusMode::registerInputs() {
  registerCycleInputs();
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  for (int action : {kActionDone, kActionWheel, kActionUndo}) {
    // The action is passed twice: once as the input to listen for and once as the user value that
    // onAction switches on.
    input->AddCaller(this, &FocusMode::onAction, kCallerLevel, qvl::INPUT_DEVICE_ACTION, action,
                     qvl::INPUT_PRESSED, false, action);
  }
}

void FocusMode::onAction(const qvl::InputInformation_c* event) {
  switch (event->userValueA) {
    case kActionDone:
      onConfirmButton();
      break;
    case kActionWheel:
      onCommandButton();
      break;
    case kActionUndo:
      // Calls undoFocus directly, so unlike the HUD button this input does not fall back to the
      // command wheel.
      undoFocus();
      break;
    default:
      break;
  }
}
