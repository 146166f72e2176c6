// WaypointEdge (kind 0): the unit stands at one waypoint, for timeHere ms.
// Its stacks fire at their waitTime after arrival, in ascending order.
#pragma once

#include <cstdint>

#include "game/orders/PlanEdge.h"

class WaypointEdge : public PlanEdge {
  DECLARE_RECORD_CLASS(WaypointEdge)

 public:
  WaypointEdge();

  void writeBody(qvl::BinaryWriter_c& writer) const override;
  bool readBody(PlanRecordReader& reader) override;
  Waypoint& getStartWaypoint() override { return waypoint; }
  Waypoint& getEndWaypoint() override { return waypoint; }
  void setStartWaypoint(const Waypoint& w) override;
  void setEndWaypoint(const Waypoint& w) override;
  PlanEdge* clone() const override;
  void getStackPlace(const OrderStack& stack, float& x, float& y) const override;
  bool executeStep(PlanProgress& progress) override;
  void onEnter(PlanProgress& progress) override;
  void onResume(PlanProgress& progress) override;

  // From the last stack back while its waitTime is beyond timeHere: deletes
  // its orders from the last; at the kept order or a turn-boundary order
  // timeHere rises to that stack's waitTime and the walk ends.
  void trimStacksBeyond(const Order* keep);
  // The same without an order to keep, also taking the stacks at timeHere.
  void trimStacksFrom();

  float timeHere = 0.0f;
  std::int32_t spareTimeInt = 0;
  // Time already spent here when the last turn ended.
  float timeHereBase = 0.0f;
  std::uint8_t pathModeFlag = 0;
  // Keeps the editor's addWaypoint from trimming this edge's stacks.
  std::uint8_t keepStacks = 0;
  std::uint8_t spareByte = 0;
  std::int32_t spareFlagInt = 0;
  Waypoint waypoint;
  std::int32_t waitSlotIndex = -1;
  float savedX = -1.0f;
  float savedY = -1.0f;

 private:
  // Deletes the orders of the stacks from the end while include says so.
  template <typename Include>
  void trimStacks(const Order* keep, Include include);
};
