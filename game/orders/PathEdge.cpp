/*
 * Stores, copies and measures a straight edge between two waypoints. The body is the start, the
 * end and then the order stacks, and writing and reading must keep that same order. Places along
 * the edge are fractions: getStackPlace turns one into a point, and fractionAt turns a unit's
 * position back into one.
 */
#include "game/orders/PathEdge.h"

#include <cmath>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "game/orders/PlanRecordReader.h"

IMPLEMENT_RECORD_CLASS(PathEdge, PlanEdge)

namespace {

// Reads one end of the edge: x, y and, in newer records, the serial. The
// state of a path edge's waypoint is not stored.
bool readEnd(PlanRecordReader& reader, Waypoint& w, const char* what) {
  qvl::BinaryReader_c& in = reader.reader();
  const float x = in.ReadFloat();
  const float y = in.ReadFloat();
  const std::uint32_t serial = reader.hasSerials() ? in.ReadU32() : 0;
  // Checked once after the reads and before w is touched, so a failed read leaves this waypoint as
  // it was.
  if (!reader.readsOk(what)) return false;
  w.setPosition(x, y, Waypoint::kNormal);
  if (reader.hasSerials()) w.setSerial(serial);
  return true;
}

}  // namespace

PathEdge::PathEdge() : PlanEdge(kPathKind) {
  start.setPosition(0.0f, 0.0f, Waypoint::kNormal);
  end.setPosition(0.0f, 0.0f, Waypoint::kNormal);
}

void PathEdge::writeBody(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(start.x);
  writer.WriteFloat(start.y);
  writer.WriteU32(start.serial);
  writer.WriteFloat(end.x);
  writer.WriteFloat(end.y);
  writer.WriteU32(end.serial);
  writeOrderStacks(writer);
}

bool PathEdge::readBody(PlanRecordReader& reader) {
  if (!readEnd(reader, start, "path edge start") || !readEnd(reader, end, "path edge end")) {
    return false;
  }
  return readOrderStacks(reader);
}

void PathEdge::setStartWaypoint(const Waypoint& w) {
  start.setPosition(w.x, w.y, w.state);
}

void PathEdge::setEndWaypoint(const Waypoint& w) {
  end.setPosition(w.x, w.y, w.state);
}

PlanEdge* PathEdge::clone() const {
  PathEdge* copy = new PathEdge;
  copy->setStartWaypoint(start);
  copy->setEndWaypoint(end);
  // The setters above pass on position and state but no serial, so the serials are copied
  // separately.
  copy->start.setSerial(start.serial);
  copy->end.setSerial(end.serial);
  copy->cloneStacksFrom(*this);
  return copy;
}

void PathEdge::getStackPlace(const OrderStack& stack, float& x, float& y) const {
  const float f = stack.pathFraction;
  x = start.x + (end.x - start.x) * f;
  y = start.y + (end.y - start.y) * f;
}

float PathEdge::fractionAt(float x, float y) const {
  const float length = std::hypot(end.x - start.x, end.y - start.y);
  if (length == 0.0f) return 1.0f;
  // From (0, 0) to (10, 0), a unit at (4, 0) is 6 from the end, which gives 1 - 6 / 10 = 0.4. The
  // result is not clamped: at (-5, 0) it is -0.5.
  return 1.0f - std::hypot(end.x - x, end.y - y) / length;
}
