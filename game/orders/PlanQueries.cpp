// Questions asked of a plan and of places in it: where a unit or a selection
// stands, selections at a unit's place or at the plan's end, the order of two
// places, whether two plans match, and walks over the edge kinds.
#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"

namespace {

Vec2 pointAlong(const PathEdge& path, float f) {
  return Vec2{path.start.x + (path.end.x - path.start.x) * f,
              path.start.y + (path.end.y - path.start.y) * f};
}

// A null or absent order gives -1, so in isBefore a selection of the stack without an order ranks
// ahead of one naming its first order.
std::int32_t orderIndexIn(const OrderStack& stack, const Order* order) {
  for (std::int32_t i = 0; i < stack.orders.Count(); ++i) {
    if (stack.orders[i] == order) return i;
  }
  return -1;
}

}  // namespace

// --- Places ----------------------------------------------------------------------

Vec2 Plan::getProgressPosition(const PlanProgress& progress) const {
  // An index outside the plan yields (0, 0), which a caller cannot tell from a real place at the
  // origin.
  if (progress.edgeIndex < 0 || progress.edgeIndex >= edges.Count()) return Vec2{};
  const PlanEdge* edge = edges[progress.edgeIndex];
  if (const PathEdge* path = asPathEdge(edge)) return pointAlong(*path, progress.fraction);
  const Waypoint& at = static_cast<const WaypointEdge*>(edge)->waypoint;
  return Vec2{at.x, at.y};
}

Vec2 PlanSelection::getPosition(const float* range) const {
  const PlanEdge* selected = getEdge();
  if (selected == nullptr) return Vec2{};
  if (const PathEdge* path = asPathEdge(selected)) {
    float f = fraction;
    // The lower bound is applied first, so the upper one wins if the two cross: with range {0.6,
    // 0.4}, a fraction of 0.5 rises to 0.6 and then falls to 0.4.
    if (range != nullptr) {
      if (f < range[0]) f = range[0];
      if (f > range[1]) f = range[1];
    }
    return pointAlong(*path, f);
  }
  const Waypoint& at = static_cast<const WaypointEdge*>(selected)->waypoint;
  return Vec2{at.x, at.y};
}

void Plan::selectionAtProgress(const PlanProgress& progress, PlanSelection& selection) {
  selection.setPlan(this);
  const bool onEdge = progress.edgeIndex >= 0 && progress.edgeIndex < edges.Count();
  PlanEdge* edge = onEdge ? edges[progress.edgeIndex] : nullptr;
  selection.setEdge(edge);
  selection.setPathPoint(edge != nullptr ? &edge->getStartWaypoint() : nullptr);
  selection.fraction = progress.fraction;
  selection.time = progress.time;
  // The record names the last finished stack and order, so one is added to reach those due next:
  // stackIndex -1 with orderIndex 0 selects order 1 of stack 0. Past the last stack or order the
  // selection gets null.
  const std::int32_t s = progress.stackIndex + 1;
  OrderStack* stack = edge != nullptr && s >= 0 && s < edge->stacks.Count() ? edge->stacks[s] : nullptr;
  const std::int32_t o = progress.orderIndex + 1;
  selection.setStack(stack);
  selection.setOrder(stack != nullptr && o >= 0 && o < stack->orders.Count() ? stack->orders[o]
                                                                            : nullptr);
}

void Plan::selectEdgeAtProgress(const PlanProgress& progress, PlanSelection& selection) {
  selection.setStack(nullptr);
  selection.setOrder(nullptr);
  if (progress.edgeIndex < 0 || progress.edgeIndex >= edges.Count()) {
    selection.setEdge(nullptr);
    return;
  }
  PlanEdge* edge = edges[progress.edgeIndex];
  // A path edge that turnBoundary also selects is passed over for the start of the edge after it.
  // If it is the plan's last edge there is nothing to move to, and it is selected at the record's
  // own place.
  if (asPathEdge(edge) != nullptr && turnBoundary.getEdge() == edge &&
      progress.edgeIndex + 1 < edges.Count()) {
    selection.setEdge(edges[progress.edgeIndex + 1]);
    selection.time = 0.0f;
    selection.fraction = 0.0f;
    return;
  }
  selection.setEdge(edge);
  selection.fraction = progress.fraction;
  selection.time = progress.time;
}

void PlanSelection::selectPlanEnd(Plan* target) {
  setUnit(nullptr);
  setPlan(target);
  PlanEdge* last = target != nullptr && !target->edges.IsEmpty() ? target->edges.Back() : nullptr;
  setEdge(last);
  const WaypointEdge* stop = asWaypointEdge(last);
  time = stop != nullptr ? stop->timeHere : 0.0f;
  OrderStack* stack = last != nullptr && !last->stacks.IsEmpty() ? last->stacks.Back() : nullptr;
  // The last stack is taken on an exact match only: with timeHere 2000 a stack waiting 2000 is
  // selected, one waiting 1500 is not. A final path edge has time 0 here.
  if (stack != nullptr && stack->waitTime == time) {
    setStack(stack);
    setOrder(stack->orders.IsEmpty() ? nullptr : stack->orders.Back());
  } else {
    setStack(nullptr);
    setOrder(nullptr);
  }
}

// False also covers places that cannot be compared or are equal, so a false result does not mean
// that the other place comes first.
bool PlanSelection::isBefore(const PlanSelection& other) const {
  const Plan* mine = getPlan();
  if (mine == nullptr || mine != other.getPlan() || getEdge() == nullptr ||
      other.getEdge() == nullptr) {
    return false;
  }
  const std::int32_t a = getEdgeIndex();
  const std::int32_t b = other.getEdgeIndex();
  if (a != b) return a < b;
  const OrderStack* stackHere = getStack();
  // Within one stack the time and fraction do not separate two orders, so their positions decide;
  // different stacks of an edge fall through to the comparison below.
  if (stackHere != nullptr && stackHere == other.getStack()) {
    return orderIndexIn(*stackHere, getOrder()) < orderIndexIn(*stackHere, other.getOrder());
  }
  if (asPathEdge(getEdge()) != nullptr) return other.fraction > fraction;
  return other.time > time;
}

// --- Comparing and counting ----------------------------------------------------

bool Plan::plansMatch(const Plan& other, float t) const {
  // The comparison runs over this plan's edges, stacks and orders, so other may hold more of each
  // and still match; an empty plan matches any other.
  for (std::int32_t e = 0; e < edges.Count(); ++e) {
    if (e >= other.edges.Count()) return false;
    PlanEdge* mine = edges[e];
    PlanEdge* theirs = other.edges[e];
    if (mine->kind != theirs->kind) return false;
    const Waypoint& a = mine->getStartWaypoint();
    const Waypoint& b = theirs->getStartWaypoint();
    if (a.x != b.x || a.y != b.y) return false;
    const bool path = asPathEdge(mine) != nullptr;
    if (path) {
      const Waypoint& endA = mine->getEndWaypoint();
      const Waypoint& endB = theirs->getEndWaypoint();
      if (endA.x != endB.x || endA.y != endB.y) return false;
    }
    if (theirs->stacks.Count() < mine->stacks.Count()) return false;
    for (std::int32_t s = 0; s < mine->stacks.Count(); ++s) {
      const OrderStack& sa = *mine->stacks[s];
      const OrderStack& sb = *theirs->stacks[s];
      // A stack is placed by fraction on a path edge and by waiting time on a waypoint edge, so
      // just the value that applies is compared, exactly.
      if (path ? sa.pathFraction != sb.pathFraction : sa.waitTime != sb.waitTime) return false;
      for (std::int32_t o = 0; o < sa.orders.Count(); ++o) {
        if (o >= sb.orders.Count() || sa.orders[o]->typeCode != sb.orders[o]->typeCode) {
          return false;
        }
        const TurnWaitOrder* waitA = asTurnWaitOrder(sa.orders[o]);
        const TurnWaitOrder* waitB = asTurnWaitOrder(sb.orders[o]);
        // Both plans reach a turn wait for t at the same place, which settles the match: later
        // orders and edges, and this edge's timeHere, are not looked at.
        if (waitA != nullptr && waitB != nullptr && waitA->time == t && waitB->time == t) {
          return true;
        }
      }
    }
    if (!path && static_cast<const WaypointEdge*>(mine)->timeHere !=
                     static_cast<const WaypointEdge*>(theirs)->timeHere) {
      return false;
    }
  }
  return true;
}

std::int32_t Plan::countWaypointEdges() const {
  std::int32_t count = 0;
  for (const PlanEdge* edge : edges) {
    if (asWaypointEdge(edge) != nullptr) ++count;
  }
  return count;
}

// --- Walkers -------------------------------------------------------------------

namespace {

template <typename IsKind>
bool stepBack(const qvl::Vector_c<PlanEdge*>& edges, std::int32_t& index, IsKind isKind) {
  // The search starts strictly before index, and an index past the end is pulled in first: with 5
  // edges and index 9 it starts at 4. When nothing is found index keeps its value, which the
  // walkers below rely on.
  for (std::int32_t i = (index > edges.Count() ? edges.Count() : index) - 1; i >= 0; --i) {
    if (isKind(edges[i])) {
      index = i;
      return true;
    }
  }
  return false;
}

template <typename IsKind>
bool stepForward(const qvl::Vector_c<PlanEdge*>& edges, std::int32_t& index, IsKind isKind) {
  // An index below -1 is raised to -1, so the search then starts at edge 0.
  for (std::int32_t i = (index < -1 ? -1 : index) + 1; i < edges.Count(); ++i) {
    if (isKind(edges[i])) {
      index = i;
      return true;
    }
  }
  return false;
}

bool isPath(const PlanEdge* edge) {
  return asPathEdge(edge) != nullptr;
}

bool isStop(const PlanEdge* edge) {
  return asWaypointEdge(edge) != nullptr;
}

}  // namespace

bool Plan::prevPathEdge(std::int32_t& index) const {
  return stepBack(edges, index, isPath);
}

bool Plan::prevWaypointEdge(std::int32_t& index) const {
  return stepBack(edges, index, isStop);
}

bool Plan::nextPathEdge(std::int32_t& index) const {
  return stepForward(edges, index, isPath);
}

bool Plan::nextWaypointEdge(std::int32_t& index) const {
  return stepForward(edges, index, isStop);
}

// Runs forward to the next unlocked waypoint edge, then steps back one waypoint edge, and reports
// whether the edge it rests on is locked. With waypoint edges 0, 2 and 4 locked and 6 unlocked, a
// start at 0 visits 2, 4 and 6 and ends on 4 with true. Index can move even when the result is
// false.
bool Plan::nextSelectableWaypointEdge(std::int32_t& index) const {
  auto locked = [this](std::int32_t i) {
    return i >= 0 && i < edges.Count() && edges[i]->getStartWaypoint().state == Waypoint::kLocked;
  };
  bool reachedUnlocked = false;
  while (nextWaypointEdge(index)) {
    if (!locked(index)) {
      reachedUnlocked = true;
      break;
    }
  }
  if (reachedUnlocked) prevWaypointEdge(index);
  return locked(index);
}

// Goes to the end of the locked run first, then back to the nearest unlocked waypoint edge. With 0
// and 6 unlocked, 2 and 4 locked, a start at 2 goes to 4 and then back to 0.
bool Plan::prevSelectableWaypointEdge(std::int32_t& index) const {
  if (!nextSelectableWaypointEdge(index)) return false;
  while (prevWaypointEdge(index)) {
    if (edges[index]->getStartWaypoint().state != Waypoint::kLocked) return true;
  }
  return false;
}

// Compares where the two walks stop and ignores their results. If the forward walk fails, both
// stop at the same index and the answer is false.
bool Plan::hasOtherSelectableWaypoint(std::int32_t index) const {
  std::int32_t a = index;
  std::int32_t b = index;
  prevSelectableWaypointEdge(a);
  nextSelectableWaypointEdge(b);
  return a != b;
}
