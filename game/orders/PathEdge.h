// PathEdge (kind 1): the unit walks in a straight line from start to end,
// copies of the neighbouring waypoint edges' waypoints. Its stacks fire at
// their pathFraction of the way, in ascending order.
#pragma once

#include <cstdint>

#include "game/orders/PlanEdge.h"

class PathEdge : public PlanEdge {
  DECLARE_RECORD_CLASS(PathEdge)

 public:
  PathEdge();

  void writeBody(qvl::BinaryWriter_c& writer) const override;
  bool readBody(PlanRecordReader& reader) override;
  Waypoint& getStartWaypoint() override { return start; }
  Waypoint& getEndWaypoint() override { return end; }
  void setStartWaypoint(const Waypoint& w) override;
  void setEndWaypoint(const Waypoint& w) override;
  PlanEdge* clone() const override;
  void getStackPlace(const OrderStack& stack, float& x, float& y) const override;
  bool executeStep(PlanProgress& progress) override;
  void onEnter(PlanProgress& progress) override;
  void onResume(PlanProgress& progress) override;

  // The fraction of the edge covered by a unit at (x, y): 1 - (distance to
  // end) / length, and 1 for an edge of length 0.
  float fractionAt(float x, float y) const;

  Waypoint start;
  Waypoint end;
  std::int32_t spareInts[2] = {0, 0};
};
