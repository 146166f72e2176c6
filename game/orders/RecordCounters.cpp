#include "game/orders/RecordCounters.h"

namespace {
std::uint32_t g_planIdCounter = 1;
std::uint32_t g_waypointSerialCounter = 1;
}  // namespace

std::int32_t takePlanId() {
  // Unsigned arithmetic, so the shift and the count wrap instead of overflowing.
  return static_cast<std::int32_t>(g_planIdCounter++ << 8);
}

std::uint32_t takeWaypointSerial() {
  return g_waypointSerialCounter++;
}

void noteWaypointSerial(std::uint32_t serial) {
  if (serial >= g_waypointSerialCounter) g_waypointSerialCounter = serial + 1;
}

std::uint32_t peekWaypointSerial() {
  return g_waypointSerialCounter;
}

void resetWaypointSerials(std::uint32_t value) {
  g_waypointSerialCounter = value;
}
