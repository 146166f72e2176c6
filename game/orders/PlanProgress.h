// PlanProgress: how far a unit has got along one plan of its plan stack. The
// unit keeps one record per plan, each at a stable address, so that pushing
// or replacing plans never moves the record of a plan being stepped.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

class Plan;
class Order;
class Player;
class WorldState;

// The unit of that id in the match's current world, or null.
Player* findPlayerInCurrentWorld(std::int32_t id);

struct PlanProgress {
  PlanProgress() = default;
  PlanProgress(std::int32_t unitId, Plan* plan) { init(unitId, plan); }

  // Back to the start of the plan for the unit.
  void init(std::int32_t unit, Plan* followed);
  // The world the record's orders act in: the world whose step runs them;
  // for a record no step has run yet (an order run by hand), the match's
  // current world.
  WorldState* stepWorld() const;
  // The unit of that id in that world, or null.
  Player* findPlayer(std::int32_t id) const;
  // The record's unit in that world, or null.
  Player* getUnit() const { return findPlayer(unitId); }

  Plan* plan = nullptr;  // not owned
  std::int32_t unitId = -1;
  std::int32_t edgeIndex = 0;
  float time = 0.0f;      // ms on the current waypoint edge
  float fraction = 0.0f;  // of the current path edge
  // The last stack of the edge whose orders have all run, and the last
  // finished order of the next stack.
  std::int32_t stackIndex = -1;
  std::int32_t orderIndex = -1;
  std::uint8_t waiting = 0;
  Order* waitingOrder = nullptr;
  std::uint8_t firstStep = 1;
  std::uint8_t finished = 0;
  std::uint8_t switchRequested = 0;
  Plan* switchTarget = nullptr;  // null: back to the plan below
  std::uint8_t planPushed = 0;
  std::uint8_t stepStopped = 0;
  // Working storage an executing order may keep its own counter in.
  qvl::Vector_c<std::uint8_t> buffer;
  // The world whose step ran the record last (not owned); null on a new
  // record and on a copy until its own world steps it.
  WorldState* world = nullptr;
};
