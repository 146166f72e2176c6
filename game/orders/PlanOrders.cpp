// Orders in a plan: placing an order at a selected place, deleting orders,
// searching the plan for orders of a type, and keeping edits after the last
// turn's boundary.
#include <memory>

#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

// On a waypoint edge the orders within this many ms of the unit's time are near.
constexpr float kNearWaitMs = 200.0f;
// On a path edge the stack within this fraction ahead of the unit is near.
constexpr float kNearFraction = 0.05f;
// A unit beyond this fraction of a path edge is about to reach its end.
constexpr float kPathEndFraction = 0.99f;
// The next waypoint's first stack is near when it fires within this many ms.
constexpr float kNextStackMs = 64.0f;

// Compares pointers, not contents, and gives -1 when the order is not in the list.
std::int32_t indexOf(const qvl::Vector_c<Order*>& orders, const Order* order) {
  for (std::int32_t i = 0; i < orders.Count(); ++i) {
    if (orders[i] == order) return i;
  }
  return -1;
}

std::int32_t indexOf(const qvl::Vector_c<OrderStack*>& stacks, const OrderStack* stack) {
  for (std::int32_t i = 0; i < stacks.Count(); ++i) {
    if (stacks[i] == stack) return i;
  }
  return -1;
}

// A turn-boundary order the playback has not passed.
bool isUnpassedTurnWait(Order* order, bool strictlyLater) {
  // The two modes differ only at the boundary itself: with the playback at 5000 ms, an order for
  // 5000 is still unpassed normally but passed when strictlyLater is set.
  const TurnWaitOrder* wait = asTurnWaitOrder(order);
  if (wait == nullptr) return false;
  return strictlyLater ? wait->time > VorskManager::currentPlaybackTime()
                       : wait->time >= VorskManager::currentPlaybackTime();
}

// Inserts a new stack holding the order at index of the edge's stacks.
OrderStack* insertNewStack(PlanEdge& edge, std::int32_t index, float waitTime, float pathFraction,
                           Order* order) {
  // The edge holds the stack from here on. The index must keep the stacks in ascending order of
  // their place, since plan following stops at the first stack not yet reached; an index equal to
  // the count appends. The measure that the edge type does not use is passed as -1.
  OrderStack* stack = new OrderStack;
  stack->waitTime = waitTime;
  stack->pathFraction = pathFraction;
  stack->push(order);
  edge.stacks.InsertRange(edge.stacks.begin() + index, &stack, &stack + 1);
  return stack;
}

// Appends the orders of the code from stack's order from on; a turn-boundary
// order the playback has not reached ends the search unless it is sought.
void collectNearOrders(const OrderStack& stack, std::int32_t from, std::int32_t code,
                       qvl::Vector_c<Order*>& out) {
  for (std::int32_t j = from < 0 ? 0 : from; j < stack.orders.Count(); ++j) {
    Order* order = stack.orders[j];
    if (code != Order::kTurnWaitCode && isUnpassedTurnWait(order, false)) return;
    if (order->typeCode == code) out.PushBack(order);
  }
}

// Where the near search starts in a stack: one past an order being waited on
// unless that is a turn-boundary order.
std::int32_t nearStart(const OrderStack& stack, std::int32_t from, const PlanProgress& progress) {
  // The index is that of the first unfinished order. If order 2 is being waited on, it has already
  // started, so the search begins at 3. A turn-boundary order is not skipped, so that the caller
  // still meets it and can stop there.
  if (progress.waiting != 0 && from >= 0 && from < stack.orders.Count() &&
      asTurnWaitOrder(stack.orders[from]) == nullptr) {
    return from + 1;
  }
  return from;
}

}  // namespace

// Gives null for an order of another class, so it serves as both the type test and the cast.
TurnWaitOrder* asTurnWaitOrder(Order* order) {
  return isRecordOf<TurnWaitOrder>(order) ? static_cast<TurnWaitOrder*>(order) : nullptr;
}

TAWOrder* asTAWOrder(Order* order) {
  return isRecordOf<TAWOrder>(order) ? static_cast<TAWOrder*>(order) : nullptr;
}

// Takes ownership of the order. A stack named by the selection gets it at the end; otherwise the
// stack at exactly the selected time or fraction is used, or a new one is made there. The atFront
// flag matters only when an existing stack is found by time on a waypoint edge.
void Plan::addOrder(Order* order, const PlanSelection& selection, bool atFront) {
  if (order == nullptr) return;
  OrderStack* stack = selection.getStack();
  PlanEdge* edge = selection.getEdge();
  if (edge == nullptr && stack != nullptr) {
    // A selection may name a stack without its edge, so the edge is found through the stack.
    for (PlanEdge* candidate : edges) {
      if (indexOf(candidate->stacks, stack) >= 0) edge = candidate;
    }
  }
  if (edge == nullptr) {
    // With no edge there is nowhere to put the order, so it is freed and the caller must not use
    // it afterwards.
    delete order;
    return;
  }
  if (Player* unit = selection.getUnit()) {
    // A finished plan returns from its step before running anything, so an order added at its end
    // would not start without this.
    if (PlanProgress* progress = unit->findPlanProgress(this)) progress->finished = 0;
  }
  if (stack != nullptr) {
    stack->push(order);
  } else if (asWaypointEdge(edge) != nullptr) {
    std::int32_t i = 0;
    while (i < edge->stacks.Count() && edge->stacks[i]->waitTime < selection.time) ++i;
    // With stacks at 0, 500 and 1000 ms, a selected time of 500 joins the second stack, while 700
    // stops at index 2 and gets a new stack before the one at 1000.
    if (i < edge->stacks.Count() && edge->stacks[i]->waitTime == selection.time) {
      stack = edge->stacks[i];
      std::int32_t at = stack->orders.Count();
      if (atFront) {
        // The front means just behind the last turn-boundary order: in A, wait, B the new order
        // goes to index 2, giving A, wait, new, B. It thus stays on the later side of the
        // boundary.
        at = 0;
        for (std::int32_t j = 0; j < stack->orders.Count(); ++j) {
          if (asTurnWaitOrder(stack->orders[j]) != nullptr) at = j + 1;
        }
      }
      stack->insertAt(at, order);
    } else {
      stack = insertNewStack(*edge, i, selection.time, -1.0f, order);
    }
  } else {
    std::int32_t i = 0;
    while (i < edge->stacks.Count() && edge->stacks[i]->pathFraction < selection.fraction) ++i;
    if (i < edge->stacks.Count() && edge->stacks[i]->pathFraction == selection.fraction) {
      stack = edge->stacks[i];
      stack->push(order);
    } else {
      stack = insertNewStack(*edge, i, -1.0f, selection.fraction, order);
    }
  }
  float x;
  float y;
  edge->getStackPlace(*stack, x, y);
  order->setPlace(x, y);
  // The caller's selection is left alone; this copy names the edge and stack really used. The
  // editor takes it over, and adoptLastAdded can later make it the selection.
  auto placed = std::make_unique<PlanSelection>();
  placed->assign(selection);
  placed->setEdge(edge);
  placed->setStack(stack);
  placed->setOrder(order);
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->setLastAdded(std::move(placed));
}

// Removes the selected order and moves the selection to a neighbour. With deleteIt false the order
// is only taken out of its stack, and the caller must keep or free it.
void Plan::deleteSelectedOrder(PlanSelection& selection, bool deleteIt, bool allowTurnWait) {
  OrderStack* stack = selection.getStack();
  Order* order = selection.getOrder();
  if (stack == nullptr || order == nullptr) return;
  if (asTurnWaitOrder(order) != nullptr && !allowTurnWait) {
    // A protected boundary order stays in the plan and is merely deselected.
    selection.setOrder(nullptr);
    return;
  }
  const std::int32_t i = indexOf(stack->orders, order);
  if (i < 0) return;
  stack->removeAt(i);
  selection.setOrder(nullptr);
  if (deleteIt) delete order;
  if (!stack->orders.IsEmpty()) {
    // Selects the order that slid into the gap, or the new last one. From A, B, C, removing B
    // selects C, and removing C selects B.
    selection.setOrder(stack->orders[i < stack->orders.Count() ? i : i - 1]);
  } else if (PlanEdge* edge = selection.getEdge()) {
    // An emptied stack is taken off its edge and freed, so callers must not touch their stack
    // pointer after deleting its last order.
    const std::int32_t s = indexOf(edge->stacks, stack);
    if (s >= 0) {
      edge->stacks.Erase(edge->stacks.begin() + s);
      selection.setStack(nullptr);
      delete stack;
    }
  }
  // The remembered place may name the order or stack just removed, so it is dropped after each
  // removal.
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->clearLastAdded();
}

void Plan::deleteOrdersOfType(Player* unit, std::int32_t code) {
  for (PlanEdge* edge : edges) {
    // From the last stack, so that a stack the deletion empties and removes
    // moves none still to be searched.
    for (std::int32_t s = edge->stacks.Count() - 1; s >= 0; --s) {
      OrderStack* stack = edge->stacks[s];
      for (std::int32_t o = stack->orders.Count() - 1; o >= 0; --o) {
        if (stack->orders[o]->typeCode != code) continue;
        // Built anew for each order because the deletion changes the selection it is given. Orders
        // are walked backwards, so a removal shifts only those already checked.
        PlanSelection selection;
        selection.setUnit(unit);
        selection.setPlan(this);
        selection.setEdge(edge);
        selection.setStack(stack);
        selection.setOrder(stack->orders[o]);
        // Must be read before the deletion, which frees the stack together with its last order.
        const bool lastOrder = stack->orders.Count() == 1;
        deleteSelectedOrder(selection, true, true);
        if (lastOrder) break;
      }
    }
  }
}

// Appends to out without clearing it. The full search runs from the start or the unit's progress
// to the plan's end; the near search looks only at what the unit is about to reach and fills no
// selections.
void Plan::collectOrdersOfType(std::int32_t code, qvl::Vector_c<Order*>& out, bool fromProgress,
                               const PlanProgress* progress, bool nearOnly, bool withSelections,
                               qvl::Vector_c<PlanSelection*>* outSelections) {
  std::int32_t e0 = 0;
  std::int32_t s0 = 0;
  std::int32_t o0 = 0;
  if (fromProgress && progress != nullptr) {
    e0 = progress->edgeIndex;
    // Progress stores the last finished stack and order, so the next ones are one further. A
    // freshly entered edge has -1 for both and starts at 0, 0.
    s0 = progress->stackIndex + 1;
    o0 = progress->orderIndex + 1;
  }
  if (e0 < 0) e0 = 0;
  if (s0 < 0) s0 = 0;
  if (nearOnly && progress != nullptr) {
    if (e0 >= edges.Count()) return;
    PlanEdge* edge = edges[e0];
    if (asWaypointEdge(edge) != nullptr) {
      // Only the next stack is looked at. At time 1000 a stack waiting for 1200 is near, and one
      // waiting for 1201 is not.
      if (s0 < edge->stacks.Count() && edge->stacks[s0]->waitTime <= progress->time + kNearWaitMs) {
        const OrderStack& stack = *edge->stacks[s0];
        collectNearOrders(stack, nearStart(stack, o0, *progress), code, out);
      }
      return;
    }
    // Marks where this call's finds begin, so that a turn boundary met below can take back those
    // from the next waypoint as well, without touching what the caller already had in the list.
    const std::int32_t before = out.Count();
    if (progress->fraction > kPathEndFraction && e0 + 1 < edges.Count()) {
      const PlanEdge* next = edges[e0 + 1];
      if (asWaypointEdge(next) != nullptr && !next->stacks.IsEmpty() &&
          next->stacks[0]->waitTime <= kNextStackMs) {
        collectNearOrders(*next->stacks[0], 0, code, out);
      }
    }
    if (s0 < edge->stacks.Count() &&
        edge->stacks[s0]->pathFraction <= progress->fraction + kNearFraction) {
      const OrderStack& stack = *edge->stacks[s0];
      for (std::int32_t j = nearStart(stack, o0, *progress); j < stack.orders.Count(); ++j) {
        Order* order = stack.orders[j];
        // Unlike collectNearOrders, this stops even when boundary orders are sought, and it
        // discards all finds of this call. A boundary exactly at the playback time does not stop
        // it.
        if (isUnpassedTurnWait(order, true)) {
          out.SetCount(before);
          return;
        }
        if (order->typeCode == code) out.PushBack(order);
      }
    }
    return;
  }
  for (std::int32_t e = e0; e < edges.Count(); ++e) {
    PlanEdge* edge = edges[e];
    for (std::int32_t s = e == e0 ? s0 : 0; s < edge->stacks.Count(); ++s) {
      OrderStack* stack = edge->stacks[s];
      // The order offset holds only for the first stack searched. Progress at edge 2, stack 0,
      // order 1 starts at edge 2, stack 1, order 2; later stacks start at order 0.
      const std::int32_t first = e == e0 && s == s0 && o0 > 0 ? o0 : 0;
      for (std::int32_t o = first; o < stack->orders.Count(); ++o) {
        Order* order = stack->orders[o];
        if (order->typeCode != code) continue;
        out.PushBack(order);
        if (withSelections && outSelections != nullptr) {
          // Allocated for the caller, who must free it. Selections are appended in the same order
          // as the orders found, with no unit set.
          PlanSelection* selection = new PlanSelection;
          selection->setPlan(this);
          selection->setEdge(edge);
          selection->setStack(stack);
          selection->setOrder(order);
          selection->time = stack->waitTime;
          selection->fraction = stack->pathFraction;
          outSelections->PushBack(selection);
        }
      }
    }
  }
}

// Returns true when the place may be used as it is: there is no boundary, no match or a turn start
// of 0, or the place lies after the boundary. Otherwise it returns false, even when move has put
// the selection at a usable place.
bool Plan::clampToTurnBoundary(PlanSelection& selection, bool move) {
  const VorskManager* match = VorskManager::getInstance();
  if (turnBoundary.getOrder() == nullptr || match == nullptr || match->turnStartTime == 0.0f) {
    return true;
  }
  if (turnBoundary.isBefore(selection)) return true;
  if (!move) return false;
  // The boundary first takes on the selection's unit, plan and waypoint, so that the assign below
  // replaces the place without losing those three.
  turnBoundary.setUnit(selection.getUnit());
  turnBoundary.setPlan(selection.getPlan());
  turnBoundary.setPathPoint(selection.getWaypoint());
  selection.assign(turnBoundary);
  const std::int32_t e = turnBoundary.getEdgeIndex();
  // A boundary partway along a path edge moves the selection on to the next edge: from path edge 1
  // it goes to the start of edge 2. On the plan's last edge the selection stays at the boundary.
  if (e >= 0 && asPathEdge(edges[e]) != nullptr && e + 1 < edges.Count()) {
    PlanEdge* next = edges[e + 1];
    selection.setEdge(next);
    selection.time = 0.0f;
    selection.fraction = 0.0f;
    OrderStack* first = next->stacks.IsEmpty() ? nullptr : next->stacks[0];
    // Only a stack that fires at once belongs to time 0. Without one the selection names just the
    // edge and time, and addOrder makes the stack when needed.
    if (first != nullptr && first->waitTime == 0.0f) {
      selection.setStack(first);
      selection.setOrder(first->orders.IsEmpty() ? nullptr : first->orders[0]);
    } else {
      selection.setStack(nullptr);
      selection.setOrder(nullptr);
    }
  }
  return false;
}

// Looks only at the very first order of the plan; a spawner order behind another order, or in a
// later stack or edge, gives null.
SpawnerOrder* Plan::getLeadingSpawnerOrder() const {
  if (edges.IsEmpty() || edges[0]->stacks.IsEmpty() || edges[0]->stacks[0]->orders.IsEmpty()) {
    return nullptr;
  }
  Order* first = edges[0]->stacks[0]->orders[0];
  return first->typeCode == SpawnerOrder::kTypeCode ? static_cast<SpawnerOrder*>(first) : nullptr;
}
