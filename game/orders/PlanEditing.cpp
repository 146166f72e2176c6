// Building and editing a plan: waypoints appended and inserted, the last step
// taken back, the plan cut at the unit and emptied.
#include <cmath>

#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

WaypointEdge* newWaypointEdge(float x, float y, std::int32_t state, float timeHere) {
  WaypointEdge* edge = new WaypointEdge;
  edge->waypoint.setPosition(x, y, state);
  edge->timeHere = timeHere;
  return edge;
}

// A null order is held by no stack, which lets cutOffAfter pass its waiting order without checking
// whether the unit waits at all.
bool holdsOrder(const OrderStack& stack, const Order* order) {
  if (order == nullptr) return false;
  for (const Order* held : stack.orders) {
    if (held == order) return true;
  }
  return false;
}

bool holdsTurnWait(const OrderStack& stack) {
  for (const Order* held : stack.orders) {
    if (held->typeCode == Order::kTurnWaitCode) return true;
  }
  return false;
}

void deleteStackAt(PlanEdge& edge, std::int32_t index) {
  // The list holds plain pointers, so the stack must be deleted before its entry is erased.
  delete edge.stacks[index];
  edge.stacks.Erase(edge.stacks.begin() + index);
}

}  // namespace

bool Plan::addWaypoint(float x, float y, float timeHere, std::int32_t state, bool allowRepeat) {
  PlanEditor* editor = VorskManager::getPlanEditor();
  const bool selected = editor != nullptr && editor->getSelection().plan == this;
  if (editor != nullptr && editor->getSelection().plan != nullptr && editor->isPlanFull(nullptr, 0)) {
    return false;
  }
  if (edges.IsEmpty()) {
    // The first waypoint is the plan's start and has no path leading to it. Its time is 0 whatever
    // timeHere says.
    PlanEdge* first = newWaypointEdge(x, y, state, 0.0f);
    edges.PushBack(first);
    if (selected) editor->selectEdge(this, first, nullptr);
    return true;
  }
  const Waypoint last = edges.Back()->getEndWaypoint();
  // Only an exact repeat of the last position is refused. Callers that want a second stop at the
  // same place must pass allowRepeat.
  if (x == last.x && y == last.y && !allowRepeat) return false;
  PathEdge* path = new PathEdge;
  path->setStartWaypoint(last);
  path->end.setPosition(x, y, state);
  // A path and its waypoint are appended as a pair, so the plan grows from one edge to three and
  // then five, and still ends on a waypoint.
  edges.PushBack(path);
  PlanEdge* stop = newWaypointEdge(x, y, state, timeHere);
  edges.PushBack(stop);
  // The editor moves on to the new waypoint, where the next order goes.
  if (selected) {
    if (Player* unit = editor->getSelectedPlayer()) unit->faceFirstLeg();
    editor->selectEdge(this, stop, nullptr);
    editor->selectWaypoint(&stop->getStartWaypoint(), this, stop);
  }
  return true;
}

void Plan::insertWaypoint(std::int32_t edgeIndex, float x, float y) {
  // The index must name a path with an edge after it. Other input leaves the plan unchanged.
  if (edgeIndex < 0 || edgeIndex + 1 >= edges.Count()) return;
  PathEdge* path = asPathEdge(edges[edgeIndex]);
  if (path == nullptr || asWaypointEdge(edges[edgeIndex + 1]) == nullptr) return;
  // The old end is copied before the path is shortened, because the onward path has to lead there.
  const Waypoint oldEnd = edges[edgeIndex + 1]->getStartWaypoint();
  Waypoint inserted;
  inserted.setPosition(x, y, Waypoint::kIntermediate);
  path->setEndWaypoint(inserted);
  WaypointEdge* stop = new WaypointEdge;
  stop->setStartWaypoint(inserted);
  PathEdge* onward = new PathEdge;
  onward->setStartWaypoint(inserted);
  onward->setEndWaypoint(oldEnd);
  PlanEdge* added[2] = {stop, onward};
  // The new pair goes directly behind the shortened path. Inserting B at index 1 of A, A to C, C
  // gives A, A to B, B, B to C, C.
  edges.InsertRange(edges.begin() + edgeIndex + 1, added, added + 2);
}

void Plan::deleteLastStep() {
  if (edges.IsEmpty()) return;
  // A waiting time at the last waypoint counts as a step of its own: the first call removes only
  // the time, and the next one removes the waypoint with the path to it.
  if (WaypointEdge* last = asWaypointEdge(edges.Back()); last != nullptr && last->timeHere > 0.0f) {
    last->timeHere = 0.0f;
    return;
  }
  if (edges.Count() >= 2) {
    // Two edges go together, the waypoint and its path, so that the plan ends on a waypoint again.
    for (int i = 0; i < 2; ++i) {
      delete edges.Back();
      edges.SetCount(edges.Count() - 1);
    }
  } else {
    // The start waypoint is never deleted here and only loses its orders.
    edges[0]->deleteAllStacks();
  }
}

void Plan::cutOffAfter(PlanProgress& progress, float x, float y) {
  if (progress.edgeIndex < 0 || progress.edgeIndex >= edges.Count()) return;
  // A unit on a path keeps that path and the waypoint at its end, since the end is moved to the
  // unit below. On a path at index 1 three edges stay; on a waypoint at index 2 also three.
  const std::int32_t keep =
      progress.edgeIndex + (asPathEdge(edges[progress.edgeIndex]) != nullptr ? 2 : 1);
  // Edges beyond the unit's go, back to a turn-boundary order, which the unit
  // then waits on.
  bool boundaryFound = false;
  // Edges are dropped from the back until a turn wait turns up or only the kept ones remain. If
  // one is found, its edge stays and the record moves to it.
  while (edges.Count() > keep && !boundaryFound) {
    PlanEdge* last = edges.Back();
    for (std::int32_t s = last->stacks.Count() - 1; s >= 0 && !boundaryFound; --s) {
      OrderStack* stack = last->stacks[s];
      for (std::int32_t o = stack->orders.Count() - 1; o >= 0; --o) {
        if (stack->orders[o]->typeCode != Order::kTurnWaitCode) continue;
        progress.waiting = 1;
        progress.edgeIndex = edges.Count() - 1;
        progress.waitingOrder = stack->orders[o];
        // The record addresses the order it waits on.
        progress.stackIndex = s - 1;
        // The indexes name the last finished item. For the third order of the first stack they
        // become -1 for the stack and 1 for the order.
        progress.orderIndex = o - 1;
        progress.fraction = stack->pathFraction;
        progress.time = stack->waitTime;
        while (stack->orders.Count() > o + 1) stack->popAndDelete();
        boundaryFound = true;
        break;
      }
    }
    if (!boundaryFound) {
      delete last;
      edges.SetCount(edges.Count() - 1);
    }
  }
  const Order* waitingOrder = progress.waiting != 0 ? progress.waitingOrder : nullptr;
  // Looked up only now, because the loop above may have moved the record to a later edge.
  PlanEdge* current = edges[progress.edgeIndex];
  if (WaypointEdge* stop = asWaypointEdge(current)) {
    // The stop is shortened to the time already spent there, and orders beyond that point are
    // trimmed, up to the order being waited on if there is one.
    stop->timeHere = progress.time;
    if (progress.time == 0.0f && waitingOrder == nullptr) {
      stop->trimStacksFrom();
    } else {
      stop->trimStacksBeyond(waitingOrder);
    }
    return;
  }
  PathEdge* path = asPathEdge(current);
  if (path == nullptr || progress.edgeIndex + 1 >= edges.Count()) return;
  WaypointEdge* next = asWaypointEdge(edges[progress.edgeIndex + 1]);
  if (next == nullptr) return;
  next->deleteAllStacks();
  next->timeHere = 0.0f;
  const float length = std::hypot(path->end.x - path->start.x, path->end.y - path->start.y);
  // Both distances must be taken before the path's end moves to the unit's place further down.
  const float covered = std::hypot(x - path->start.x, y - path->start.y);
  if (length != 0.0f) {
    const float f = covered / length;
    for (std::int32_t s = path->stacks.Count() - 1; s >= 0; --s) {
      OrderStack* stack = path->stacks[s];
      if (stack->pathFraction > f) {
        // The stack with the order being waited on must survive, as the record still points at
        // that order.
        if (holdsOrder(*stack, waitingOrder)) break;
        if (holdsTurnWait(*stack)) {
          // A turn wait beyond the cut is not deleted but moved to the new end of the path, and
          // the plan's boundary fraction follows it.
          stack->pathFraction = 1.0f;
          turnBoundary.fraction = 1.0f;
          break;
        }
        deleteStackAt(*path, s);
      } else {
        // The fraction is converted to the shorter path so that the stack stays at the same spot.
        // At 0.25 of a path of 200 it stands at 50; with 100 covered it becomes 0.5. A unit still
        // at the start has covered 0, which would divide by zero.
        stack->pathFraction = covered != 0.0f ? stack->pathFraction * length / covered : 0.0f;
        if (holdsTurnWait(*stack)) turnBoundary.fraction = stack->pathFraction;
      }
    }
  }
  path->end.setPosition(x, y, path->end.state);
  next->waypoint.setPosition(x, y, next->waypoint.state);
  // The path now ends at the unit's place, so the unit stands at its full length.
  progress.fraction = 1.0f;
  progress.time = 0.0f;
}

void Plan::deleteAllEdges() {
  for (PlanEdge* edge : edges) delete edge;
  edges.RemoveAll();
  // The editor may still have this plan selected together with places inside it, so it must let go
  // of them once the edges are deleted.
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->forgetPlan(this);
}
