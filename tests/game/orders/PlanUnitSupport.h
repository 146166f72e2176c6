// A match with units of the current world for the tests of following plans
// and executing orders: each unit gets a plan of its own.
#pragma once

#include <memory>

#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

class PlanUnitTest : public MatchTest {
 protected:
  // A unit of the current world at (x, y) with the plan as its base plan.
  Player* addUnit(std::int32_t id, std::int32_t team, float x, float y, Plan* plan) {
    Player* unit = new Player(&data, "");
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    world().addUnit(unit);
    if (plan != nullptr) unit->setBasePlan(plan);
    return unit;
  }

  static WaypointEdge* stop(float x, float y, float timeHere) {
    WaypointEdge* edge = new WaypointEdge;
    edge->waypoint.setPosition(x, y, Waypoint::kNormal);
    edge->timeHere = timeHere;
    return edge;
  }
  static PathEdge* path(float x0, float y0, float x1, float y1) {
    PathEdge* edge = new PathEdge;
    edge->start.setPosition(x0, y0, Waypoint::kNormal);
    edge->end.setPosition(x1, y1, Waypoint::kNormal);
    return edge;
  }
  // A stack at the wait time (waypoint edge) or fraction (path edge) with the orders.
  static OrderStack* addStack(PlanEdge* edge, float waitTime, float fraction,
                              std::initializer_list<Order*> orders) {
    OrderStack* stack = new OrderStack;
    stack->waitTime = waitTime;
    stack->pathFraction = fraction;
    for (Order* order : orders) stack->push(order);
    edge->stacks.PushBack(stack);
    return stack;
  }
  // A plan (0, 0) wait w0, path to (100, 0), (100, 0) wait w1.
  static Plan* walkPlan(float w0, float w1) {
    Plan* plan = new Plan;
    plan->edges.PushBack(stop(0.0f, 0.0f, w0));
    plan->edges.PushBack(path(0.0f, 0.0f, 100.0f, 0.0f));
    plan->edges.PushBack(stop(100.0f, 0.0f, w1));
    return plan;
  }
  void step(Player* unit) {
    unit->getCurrentPlan()->step(world(), *unit->getCurrentPlanProgress());
  }

  PlayerData data;
};

// An order that counts its calls and holds its plan for a number of
// continuations; with stopsStep it ends the step and passes over the rest of
// its stack, as the deferring orders do.
class ProbeOrder : public Order {
 public:
  explicit ProbeOrder(int holdFor = 0, bool stopsStep = false)
      : Order(0), holdFor(holdFor), stopsStep(stopsStep) {}
  void onStartExec(PlanProgress& progress) override {
    ++starts;
    if (stopsStep) {
      progress.stepStopped = 1;
      progress.orderIndex = 1000;
    }
  }
  void continueExec(PlanProgress&) override { ++continues; }
  bool isDone(PlanProgress&) override { return continues >= holdFor; }

  int holdFor;
  bool stopsStep;
  int starts = 0;
  int continues = 0;
};
