// Plan: a chain of plan edges a unit follows, alternating waypoint edges and
// path edges (first and last a waypoint edge). The same class serves for unit
// plans, the encounter's named splits, reaction plans and the editor's
// scratch plan. A plan owns its edges; units share plans by reference count.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/memory/Vector.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/TypedRecord.h"
#include "platform/script/StringTable.h"

namespace qvl {
class BinaryWriter_c;
}
class PlanEdge;
class PlanRecordReader;
class SpawnerOrder;
struct PlanProgress;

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

  // Puts the unit of the record at the plan's start.
  void start(PlanProgress& progress);
  // One 32 ms step of the record's unit along the plan.
  void step(PlanProgress& progress);
  // The first order of the first stack of the first edge when it is a
  // spawner order, else null.
  SpawnerOrder* getLeadingSpawnerOrder() const;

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
