/*
 * Takes a serial and an id from the record counters for each default-built waypoint; setPosition
 * also marks it changed.
 */
#include "game/orders/Waypoint.h"

#include "game/orders/RecordCounters.h"

IMPLEMENT_RECORD_CLASS(Waypoint, TypedRecord)

Waypoint::Waypoint() : serial(takeWaypointSerial()), id(takePlanId()) {}

Waypoint::~Waypoint() {
  m_refs.Clear();
}

void Waypoint::setPosition(float newX, float newY, std::int32_t newState) {
  x = newX;
  y = newY;
  state = newState;
  changed = 1;
}

void Waypoint::setSerial(std::uint32_t newSerial) {
  serial = newSerial;
  noteWaypointSerial(newSerial);
}

void Waypoint::clearState() {
  // States 2 and 3 fall back to 0, while 1 stays.
  if (state != kLocked) state = kNormal;
}
