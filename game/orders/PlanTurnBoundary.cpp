// The turn-boundary conversion of a plan: when a turn ends, the plan is made
// to restart from the exact place its unit reached. A path edge is split
// there, a turn-wait order holds the unit at the place until the playback
// passes the boundary, and the aim and target lists in force are repeated
// after it so that the next turn starts with them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

float edgeLength(const PathEdge& path) {
  return std::hypot(path.end.x - path.start.x, path.end.y - path.start.y);
}

// The standing orders in force at the place: the aim and the four target
// lists, in plan order.
struct StandingOrders {
  // At most one of aim and pointAim is set, because take clears the other when it stores one.
  const MoveAimDirectionOrder* aim = nullptr;
  const MoveAimOrder2* pointAim = nullptr;
  std::vector<const TargetZoneOrder*> zoneTargets;
  std::vector<const IgnoreZoneOrder*> zoneIgnores;
  std::vector<const TargetEnemyOrder*> enemyTargets;
  std::vector<const IgnoreEnemyOrder*> enemyIgnores;

  void clearLists() {
    zoneTargets.clear();
    zoneIgnores.clear();
    enemyTargets.clear();
    enemyIgnores.clear();
  }
  bool anyList() const {
    return !zoneTargets.empty() || !zoneIgnores.empty() || !enemyTargets.empty() ||
           !enemyIgnores.empty();
  }

  // Replays one order's effect on the standing state. Orders must be fed in plan order, since a
  // later aim replaces an earlier one and a clearing order drops what came before it. The hidden
  // flag keeps an order out of the four lists, but a hidden aim or clearing order still counts.
  void take(const Order& order) {
    switch (order.typeCode) {
      case MoveAimDirectionOrder::kTypeCode:
        aim = static_cast<const MoveAimDirectionOrder*>(&order);
        pointAim = nullptr;
        break;
      case MoveAimOrder2::kTypeCode:
        pointAim = static_cast<const MoveAimOrder2*>(&order);
        aim = nullptr;
        break;
      case CancelMoveAimOrder::kTypeCode:
        aim = nullptr;
        pointAim = nullptr;
        break;
      case COSOrder::kTypeCode:
      case ResetTargetingOrder::kTypeCode:
        aim = nullptr;
        pointAim = nullptr;
        clearLists();
        break;
      case ClearPriorityListsOrder::kTypeCode:
        clearLists();
        break;
      // This order empties the zone targets as well as the zone ignores; the enemy lists stay.
      case ClearIgnoreZonesOrder::kTypeCode:
        zoneTargets.clear();
        zoneIgnores.clear();
        break;
      case TargetZoneOrder::kTypeCode:
        if (order.hidden == 0) zoneTargets.push_back(static_cast<const TargetZoneOrder*>(&order));
        break;
      case IgnoreZoneOrder::kTypeCode:
        if (order.hidden == 0) zoneIgnores.push_back(static_cast<const IgnoreZoneOrder*>(&order));
        break;
      case TargetEnemyOrder::kTypeCode:
        if (order.hidden == 0)
          enemyTargets.push_back(static_cast<const TargetEnemyOrder*>(&order));
        break;
      case IgnoreEnemyOrder::kTypeCode:
        if (order.hidden == 0)
          enemyIgnores.push_back(static_cast<const IgnoreEnemyOrder*>(&order));
        break;
      default:
        break;
    }
  }
};

// A zone order is repeated only while its zone is in the encounter and not
// ended; an enemy order only while its unit is alive.
StringTableEntry liveZoneName(StringTableEntry name) {
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr || name == nullptr) return nullptr;
  const Trigger* zone = match->findTriggerByName(name);
  return zone != nullptr && !zone->ended ? zone->name : nullptr;
}

bool isLiveUnit(std::int32_t id) {
  const Player* unit = findPlayerInCurrentWorld(id);
  return unit != nullptr && unit->alive != 0;
}

// Marks the cancel and reset orders that introduce a repeated group; the repeated aim and list
// orders themselves are not marked.
Order* autoAdded(Order* order) {
  order->autoAdded = 1;
  return order;
}

// The repeated list orders, each list in its own order, in the sequence the
// caller gives (zone targets, zone ignores, enemy targets, enemy ignores).
void appendZoneTargets(const StandingOrders& standing, std::vector<Order*>& out) {
  for (const TargetZoneOrder* o : standing.zoneTargets) {
    if (StringTableEntry name = liveZoneName(o->triggerName)) out.push_back(new TargetZoneOrder(name));
  }
}
void appendZoneIgnores(const StandingOrders& standing, std::vector<Order*>& out) {
  for (const IgnoreZoneOrder* o : standing.zoneIgnores) {
    if (StringTableEntry name = liveZoneName(o->triggerName)) out.push_back(new IgnoreZoneOrder(name));
  }
}
void appendEnemyTargets(const StandingOrders& standing, std::vector<Order*>& out) {
  for (const TargetEnemyOrder* o : standing.enemyTargets) {
    if (isLiveUnit(o->unitId)) out.push_back(new TargetEnemyOrder(o->unitId));
  }
}
void appendEnemyIgnores(const StandingOrders& standing, std::vector<Order*>& out) {
  for (const IgnoreEnemyOrder* o : standing.enemyIgnores) {
    if (isLiveUnit(o->unitId)) out.push_back(new IgnoreEnemyOrder(o->unitId));
  }
}

void appendReversed(std::vector<Order*> group, std::vector<Order*>& out) {
  out.insert(out.end(), group.rbegin(), group.rend());
}

}  // namespace

// Works in three steps: find or create the waypoint edge where the unit stands, add the turn wait
// there with the standing orders behind it, and store the resulting selection in turnBoundary. An
// edge index outside the plan leaves everything unchanged.
void Plan::addTBO(PlanProgress& progress, std::int32_t time) {
  if (progress.edgeIndex < 0 || progress.edgeIndex >= edges.Count()) return;
  const std::int32_t edgeIndex = progress.edgeIndex;
  WaypointEdge* stop = asWaypointEdge(edges[edgeIndex]);
  PathEdge* path = asPathEdge(edges[edgeIndex]);
  if (stop == nullptr && path == nullptr) return;

  PlanSelection selection;
  selection.setPlan(this);
  if (stop != nullptr) {
    selection.setEdge(stop);
    selection.time = progress.time;
    // A unit held by a waiting order is placed at that order and its stack; otherwise the
    // selection has just the edge and the time.
    if (progress.waiting != 0) selectionAtProgress(progress, selection);
  } else {
    // The plan splits at the unit's place: P keeps its start and ends at the
    // place, a waypoint edge W stands there, and P2 walks on to P's old end.
    const float x = path->start.x + (path->end.x - path->start.x) * progress.fraction;
    const float y = path->start.y + (path->end.y - path->start.y) * progress.fraction;
    Waypoint place;
    place.setPosition(x, y, Waypoint::kNormal);
    auto* halt = new WaypointEdge;
    auto* onward = new PathEdge;
    // The old length must be taken before setEndWaypoint shortens P. For a path from (0, 0) to
    // (100, 0) and fraction 0.4, l1 is 100, l2 is 40 and l3 is 60.
    const float l1 = edgeLength(*path);
    halt->setStartWaypoint(place);
    onward->setStartWaypoint(place);
    onward->setEndWaypoint(path->end);
    path->setEndWaypoint(place);
    const float l2 = edgeLength(*path);
    const float l3 = edgeLength(*onward);

    // A stack counts as started once one of its orders has finished or is being waited on; it then
    // stays on P even though stackIndex does not include it yet.
    const bool started = progress.waiting != 0 || progress.orderIndex > -1;
    const std::int32_t begun = progress.stackIndex + 1;
    OrderStack* begunStack =
        begun >= 0 && begun < path->stacks.Count() ? path->stacks[begun] : nullptr;
    const std::int32_t begunCount = begunStack != nullptr ? begunStack->orders.Count() : 0;
    // While waiting, the order at orderIndex + 1 is still running and stays, so orders are left
    // over only from orderIndex + 2 on. The second case can also hold while waiting with none
    // left, and then taken simply stays empty.
    const bool remaining =
        begunStack != nullptr &&
        ((progress.waiting != 0 && progress.orderIndex < begunCount - 2) ||
         (progress.orderIndex > -1 && progress.orderIndex < begunCount - 1));

    // The last stack that stays on P: stackIndex 0 with the next stack started gives 1. It is -1
    // when none stays.
    const std::int32_t lastKept =
        std::min(progress.stackIndex + (started ? 1 : 0), path->stacks.Count() - 1);
    for (std::int32_t i = 0; i <= lastKept; ++i) {
      OrderStack* stack = path->stacks[i];
      // Keeps the stack at the same distance from P's start: in the example, 0.3 of 100 becomes 30
      // / 40 = 0.75. A P without length puts its stacks at 0.
      stack->pathFraction = l2 == 0.0f ? 0.0f : std::min(stack->pathFraction * l1 / l2, 1.0f);
    }
    std::vector<Order*> taken;
    if (remaining) {
      // With 4 orders, orderIndex 0 and waiting set, this is 2: order 0 is done, order 1 is
      // running, and orders 2 and 3 move on. The pointers are copied out before the pops because
      // the same order objects go into a new stack below.
      const std::int32_t from = progress.orderIndex + 1 + (progress.waiting != 0 ? 1 : 0);
      for (std::int32_t o = from; o < begunStack->orders.Count(); ++o)
        taken.push_back(begunStack->orders[o]);
      while (begunStack->orders.Count() > from) begunStack->pop();
    }
    // The stacks not yet reached move on to P2; a unit standing at P's very
    // end leaves P2 without length, and they stand at its start.
    const std::int32_t firstMoved = std::max(lastKept + 1, 0);
    for (std::int32_t i = firstMoved; i < path->stacks.Count(); ++i) {
      OrderStack* stack = path->stacks[i];
      // The distance from the old start, less the part left on P, over P2's length: in the example
      // a stack at 0.7 lands at (70 - 40) / 60 = 0.5.
      const float f = l3 == 0.0f ? 0.0f : (stack->pathFraction * l1 - l2) / l3;
      stack->pathFraction = std::min(std::max(f, 0.0f), 1.0f);
      onward->stacks.PushBack(stack);
    }
    // The moved stacks now belong to P2, so P's list is cut to keep any stack from sitting on two
    // edges.
    if (firstMoved < path->stacks.Count()) path->stacks.SetCount(firstMoved);
    if (!taken.empty()) {
      // The unfinished orders of the started stack go to the very start of P2, ahead of the moved
      // stacks, so they run first once the unit walks on.
      auto* rest = new OrderStack;
      rest->pathFraction = 0.0f;
      rest->waitTime = -1.0f;
      for (Order* order : taken) rest->push(order);
      onward->stacks.InsertRange(onward->stacks.begin(), &rest, &rest + 1);
    }
    PlanEdge* added[2] = {halt, onward};
    // P keeps its index, so edgeIndex still names the part already walked, with W and P2 right
    // after it.
    edges.InsertRange(edges.begin() + edgeIndex + 1, added, added + 2);
    selection.setEdge(halt);
    selection.setPathPoint(&halt->waypoint);
    selection.time = 0.0f;
  }

  auto* turnWait = new TurnWaitOrder(static_cast<float>(time));

  // The standing orders in force up to the place, in plan order.
  StandingOrders standing;
  const Player* unit = progress.getUnit();
  if (unit != nullptr) {
    // This must follow the split: orders still ahead have moved to P2, beyond edgeIndex, and so
    // are not taken as being in force.
    for (std::int32_t e = 0; e <= edgeIndex; ++e) {
      for (const OrderStack* stack : edges[e]->stacks) {
        for (const Order* order : stack->orders) standing.take(*order);
      }
    }
  }
  VorskManager* match = VorskManager::getInstance();
  // Standing orders are repeated for the active team's units. Without a unit the lists were never
  // filled, so a true value adds nothing.
  const bool repeatStanding =
      unit == nullptr || match == nullptr || unit->getTeam() == match->activeTeam;
  // Holds when the unit was on a waypoint edge, turnStartTime is 0 and the edge's first stack
  // fires at once. The turn wait then has to go in front of that stack's own orders, which the
  // insertion below does directly instead of through addOrder.
  const bool firstTurnAtStack = stop != nullptr && match != nullptr &&
                                match->turnStartTime == 0.0f && !stop->stacks.IsEmpty() &&
                                stop->stacks[0]->waitTime == 0.0f;

  if (firstTurnAtStack) {
    std::vector<Order*> front{turnWait};
    if (repeatStanding) {
      if (standing.anyList()) {
        front.push_back(autoAdded(new ResetTargetingOrder));
        // Here the groups run from enemy ignores to zone targets and each is reversed, so zone
        // targets A and B go in as B and A.
        std::vector<Order*> group;
        appendEnemyIgnores(standing, group);
        appendReversed(std::move(group), front);
        group.clear();
        appendEnemyTargets(standing, group);
        appendReversed(std::move(group), front);
        group.clear();
        appendZoneIgnores(standing, group);
        appendReversed(std::move(group), front);
        group.clear();
        appendZoneTargets(standing, group);
        appendReversed(std::move(group), front);
      }
      if (standing.aim != nullptr || standing.pointAim != nullptr) {
        // The aim comes after the reset because a ResetTargetingOrder ends the aim too, as take
        // shows.
        front.push_back(autoAdded(new CancelMoveAimOrder));
        if (standing.aim != nullptr)
          front.push_back(new MoveAimDirectionOrder(standing.aim->dirX, standing.aim->dirY));
        else
          front.push_back(
              new MoveAimOrder2(standing.pointAim->targetX, standing.pointAim->targetY, true));
      }
    }
    OrderStack* stack = stop->stacks[0];
    // Inserting from the back at index 0 keeps the order of front: the turn wait ends up first,
    // then the repeated orders, then what the stack already held.
    for (auto it = front.rbegin(); it != front.rend(); ++it) stack->insertAt(0, *it);
    float x;
    float y;
    stop->getStackPlace(*stack, x, y);
    for (Order* order : front) order->setPlace(x, y);
    selection.setStack(stack);
  } else {
    addOrder(turnWait, selection, false);
    PlanEditor* editor = VorskManager::getPlanEditor();
    const PlanSelection* added = editor != nullptr ? editor->getLastAdded() : nullptr;
    // Points the selection at the stack that received the turn wait, so the repeated orders below
    // are added with that stack selected. The editor's last addition is used only if it lies in
    // this plan.
    if (added != nullptr && added->getPlan() == this && added->getStack() != nullptr)
      selection.setStack(added->getStack());
    if (repeatStanding) {
      std::vector<Order*> repeated;
      // At most one of the two aim blocks runs, each pairing a cancel with the aim it repeats.
      if (standing.aim != nullptr) {
        repeated.push_back(autoAdded(new CancelMoveAimOrder));
        repeated.push_back(new MoveAimDirectionOrder(standing.aim->dirX, standing.aim->dirY));
      }
      if (standing.pointAim != nullptr) {
        repeated.push_back(autoAdded(new CancelMoveAimOrder));
        repeated.push_back(
            new MoveAimOrder2(standing.pointAim->targetX, standing.pointAim->targetY, true));
      }
      if (standing.anyList()) {
        repeated.push_back(autoAdded(new ResetTargetingOrder));
        appendZoneTargets(standing, repeated);
        appendZoneIgnores(standing, repeated);
        appendEnemyTargets(standing, repeated);
        appendEnemyIgnores(standing, repeated);
      }
      for (Order* order : repeated) addOrder(order, selection, false);
    }
  }

  // The selection is set back to the turn wait, since it is the boundary, not the orders repeated
  // after it. The kind is set last, once the order it needs is in place.
  selection.setOrder(turnWait);
  selection.kind = PlanSelection::kStackOrOrder;
  // Applies to a unit that stood on an existing waypoint edge; after a split stop is null, and W
  // was created with a normal waypoint.
  if (stop != nullptr) {
    stop->timeHereBase = selection.time;
    if (stop->waypoint.state == Waypoint::kLocked) stop->waypoint.state = Waypoint::kNormal;
  }
  // The local selection ends with this method, so its fields are copied into the plan's own, which
  // selectEdgeAtProgress consults.
  turnBoundary.assign(selection);
}
