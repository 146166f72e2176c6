/*
 * Streams, clones and trims an edge whose start and end are the same waypoint. readBody follows
 * the field order of writeBody, with state and serial read only when the reader reports them, and
 * the order stacks come last in both.
 */
#include "game/orders/WaypointEdge.h"

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/orders/Order.h"
#include "game/orders/PlanRecordReader.h"

IMPLEMENT_RECORD_CLASS(WaypointEdge, PlanEdge)

WaypointEdge::WaypointEdge() : PlanEdge(kWaypointKind) {
  waypoint.setPosition(0.0f, 0.0f, Waypoint::kNormal);
}

void WaypointEdge::writeBody(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(timeHere);
  writer.WriteFloat(waypoint.x);
  writer.WriteFloat(waypoint.y);
  writer.WriteU32(static_cast<std::uint32_t>(waypoint.state));
  writer.WriteU32(waypoint.serial);
  writeOrderStacks(writer);
}

bool WaypointEdge::readBody(PlanRecordReader& reader) {
  qvl::BinaryReader_c& in = reader.reader();
  const float time = in.ReadFloat();
  const float x = in.ReadFloat();
  const float y = in.ReadFloat();
  const std::int32_t state =
      reader.hasWaypointState() ? static_cast<std::int32_t>(in.ReadU32()) : Waypoint::kNormal;
  const std::uint32_t serial = reader.hasSerials() ? in.ReadU32() : 0;
  // The fields are read into locals first, so a failed read leaves timeHere and the waypoint as
  // they were.
  if (!reader.readsOk("waypoint edge")) return false;
  timeHere = time;
  waypoint.setPosition(x, y, state);
  // Without serials in the file the 0 above is dropped and the waypoint keeps the serial it
  // already had.
  if (reader.hasSerials()) waypoint.setSerial(serial);
  return readOrderStacks(reader);
}

void WaypointEdge::setStartWaypoint(const Waypoint& w) {
  waypoint.setPosition(w.x, w.y, w.state);
}

void WaypointEdge::setEndWaypoint(const Waypoint& w) {
  waypoint.setPosition(w.x, w.y, w.state);
}

PlanEdge* WaypointEdge::clone() const {
  WaypointEdge* copy = new WaypointEdge;
  copy->setStartWaypoint(waypoint);
  // setStartWaypoint carries place and state but no serial, so it is copied separately; the
  // clone's waypoint keeps its own new id.
  copy->waypoint.setSerial(waypoint.serial);
  copy->timeHere = timeHere;
  copy->cloneStacksFrom(*this);
  return copy;
}

void WaypointEdge::getStackPlace(const OrderStack&, float& x, float& y) const {
  x = waypoint.x;
  y = waypoint.y;
}

// With timeHere 1000 and waits of 500, 1500 and 2000, trimStacksBeyond removes the last two
// stacks, unless an order in them ends the walk.
template <typename Include>
void WaypointEdge::trimStacks(const Order* keep, Include include) {
  while (!stacks.IsEmpty() && include(stacks.Back()->waitTime)) {
    OrderStack* stack = stacks.Back();
    for (std::int32_t o = stack->orders.Count() - 1; o >= 0; --o) {
      const Order* order = stack->orders[o];
      if (order == keep || order->typeCode == Order::kTurnWaitCode) {
        timeHere = stack->waitTime;
        return;
      }
      // Going from the last order down keeps the indices still to be visited valid.
      stack->deleteOrderAt(o);
    }
    delete stack;
    stacks.SetCount(stacks.Count() - 1);
  }
}

void WaypointEdge::trimStacksBeyond(const Order* keep) {
  trimStacks(keep, [this](float waitTime) { return waitTime > timeHere; });
}

void WaypointEdge::trimStacksFrom() {
  trimStacks(nullptr, [this](float waitTime) { return waitTime >= timeHere; });
}
