// Plan: a chain of plan edges a unit follows, alternating waypoint edges and
// path edges (first and last a waypoint edge). The same class serves for unit
// plans, the encounter's named splits, reaction plans and the editor's
// scratch plan. A plan owns its edges; units share plans by reference count.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/memory/Vector.h"
#include "game/encounter/PlaneTypes.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/TypedRecord.h"
#include "platform/script/StringTable.h"

namespace qvl {
class BinaryWriter_c;
}
class Order;
class PlanEdge;
class PlanRecordReader;
class Player;
class SpawnerOrder;
class TAWOrder;
class TurnWaitOrder;
struct PlanProgress;
class WorldState;

class Plan : public TypedRecord {
  DECLARE_RECORD_CLASS(Plan)

 public:
  Plan();
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  ~Plan() override;

  // The plan record: name, team, turnCreated and the edges.
  bool saveTo(qvl::Stream_c* stream) const override;
  // Reads a plan record and appends its edges. On a failure the plan is left
  // as it was and the reason can be had from loadFrom's other form.
  bool loadFrom(qvl::Stream_c* stream, std::int32_t version) override;
  bool loadFrom(qvl::Stream_c* stream, std::int32_t version, std::string* error);
  void write(qvl::BinaryWriter_c& writer) const;
  bool read(PlanRecordReader& reader);

  // Copies the owner, team, name and split flag (not turnCreated) into
  // target and appends a clone of every edge, in order.
  void copyInto(Plan& target) const;
  // Moves every waypoint of the plan by (dx, dy) and marks it changed.
  void translate(float dx, float dy);

  // --- Following the plan (PlanFollowing.cpp) ------------------------------
  // Puts the record's unit at the plan's start (a split leaves it where it is).
  void start(PlanProgress& progress);
  // One 32 ms step of the record's unit along the plan, in the world that
  // steps it (the record keeps it for the orders the step runs).
  void step(WorldState& world, PlanProgress& progress);

  // --- Building and editing (PlanEditing.cpp) -------------------------------
  // Appends a waypoint (with the path edge leading to it); false for a full
  // selected plan and for a repeat of the last position unless allowed.
  bool addWaypoint(float x, float y, float timeHere, std::int32_t state, bool allowRepeat);
  // Splits the path edge at edgeIndex (followed by a waypoint edge) at (x, y).
  void insertWaypoint(std::int32_t edgeIndex, float x, float y);
  // Clears the last waypoint's wait, or else removes the last step.
  void deleteLastStep();
  // Cuts the plan at the unit's place (x, y) on the record's edge.
  void cutOffAfter(PlanProgress& progress, float x, float y);
  void deleteAllEdges();

  // --- Orders in the plan (PlanOrders.cpp) ----------------------------------
  // Places the order at the selection's place; the plan takes the order (an
  // order that finds no edge there is deleted).
  void addOrder(Order* order, const PlanSelection& selection, bool atFront);
  void deleteSelectedOrder(PlanSelection& selection, bool deleteIt, bool allowTurnWait);
  void deleteOrdersOfType(Player* unit, std::int32_t code);
  // Appends the orders of the code, from the plan's start or from the
  // record's place; outSelections (owned by the caller afterwards) receives
  // a selection per order when withSelections is set.
  void collectOrdersOfType(std::int32_t code, qvl::Vector_c<Order*>& out, bool fromProgress,
                           const PlanProgress* progress, bool nearOnly, bool withSelections,
                           qvl::Vector_c<PlanSelection*>* outSelections);
  // True when the selection may be used as it is; with move, a selection
  // before the turn boundary is moved onto it.
  bool clampToTurnBoundary(PlanSelection& selection, bool move);
  // Makes the plan restart at the record's place at a turn boundary at time
  // (ms): a path edge is split there, a turn-wait order placed, the aim and
  // target lists in force repeated after it, and turnBoundary set to it
  // (PlanTurnBoundary.cpp).
  void addTBO(PlanProgress& progress, std::int32_t time);
  // The first order of the first stack of the first edge when it is a
  // spawner order, else null.
  SpawnerOrder* getLeadingSpawnerOrder() const;

  // --- Queries (PlanQueries.cpp) ----------------------------------------------
  Vec2 getProgressPosition(const PlanProgress& progress) const;
  void selectionAtProgress(const PlanProgress& progress, PlanSelection& selection);
  void selectEdgeAtProgress(const PlanProgress& progress, PlanSelection& selection);
  // Edge by edge the same places, stacks and order codes (floats exactly),
  // up to a turn-boundary order at time t in both.
  bool plansMatch(const Plan& other, float t) const;
  std::int32_t countWaypointEdges() const;
  bool isTrivialSplit() const { return isSplit != 0 && edges.Count() == 1; }
  // Walkers over edge indices: each moves index to the nearest edge of its
  // kind before or after it, or returns false and leaves it.
  bool prevPathEdge(std::int32_t& index) const;
  bool prevWaypointEdge(std::int32_t& index) const;
  bool nextPathEdge(std::int32_t& index) const;
  bool nextWaypointEdge(std::int32_t& index) const;
  bool nextSelectableWaypointEdge(std::int32_t& index) const;
  bool prevSelectableWaypointEdge(std::int32_t& index) const;
  bool hasOtherSelectableWaypoint(std::int32_t index) const;

  // The counted references of the units' plan stacks: the last release
  // deletes the plan.
  void addReference() { ++refCount; }
  void release();

  qvl::Vector_c<PlanEdge*> edges;
  std::int32_t id;
  std::int32_t spareInt = 0;
  std::int32_t ownerUnitId = -1;
  StringTableEntry name;
  std::uint8_t isSplit = 0;
  std::int32_t team = -1;
  // The turn-start time (ms) when a split was made; -1 for none.
  float turnCreated = -1.0f;
  std::uint8_t returnWhenDone = 0;
  std::uint8_t spareByte = 0;
  std::int32_t reactionSourceId = 0;
  std::uint8_t onLose = 0;
  std::uint8_t onHear = 0;
  std::uint8_t outOfRange = 0;
  // The place of the last turn's turn-boundary order.
  PlanSelection turnBoundary;
  std::uint8_t placedByPlayer = 0;
  // Kept at their start values by the plan code.
  float spareFloatA = 0.0f;
  std::int32_t spareIntsA[2] = {0, 1};
  std::int32_t spareIntB = 1;
  float spareFloatsB[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  std::int32_t spareIntC = 0;
  float spareFloatC = 0.0f;
  std::int32_t spareIntD = 0;
  std::int32_t refCount = 1;
  // Read and cleared by the plan overlay; set again by every load.
  std::uint8_t overlayChanged = 0;
  std::uint8_t overlayLoaded = 1;
};

// The order itself when it is of that class, else null.
TurnWaitOrder* asTurnWaitOrder(Order* order);
TAWOrder* asTAWOrder(Order* order);
