/*
 * Hands out plan ids and waypoint serials. Plan ids come from one counter of the process. The
 * serial functions all go through serialCounter, so registering a match switches them to that
 * match's numbering.
 */
#include "game/orders/RecordCounters.h"

#include "game/encounter/Encounter.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"

namespace {

std::uint32_t g_planIdCounter = 1;
// The serial counter of waypoints made outside a match.
std::uint32_t g_unmatchedSerialCounter = 1;

// Returns a reference, so callers can read, advance or overwrite the counter in place.
std::uint32_t& serialCounter() {
  VorskManager* match = VorskManager::getInstance();
  return match != nullptr ? match->waypointSerialCounter() : g_unmatchedSerialCounter;
}

// largest is only raised, so calls for several plans build one maximum.
void noteLargest(const Plan* plan, std::uint32_t& largest) {
  if (plan == nullptr) return;
  for (PlanEdge* edge : plan->edges) {
    for (const Waypoint* w : {&edge->getStartWaypoint(), &edge->getEndWaypoint()}) {
      if (w->serial > largest) largest = w->serial;
    }
  }
}

}  // namespace

// The first id is 1 << 8 = 256, the next 512.
std::int32_t takePlanId() {
  // Unsigned arithmetic, so the shift and the count wrap instead of overflowing.
  return static_cast<std::int32_t>(g_planIdCounter++ << 8);
}

std::uint32_t takeWaypointSerial() {
  return serialCounter()++;
}

void noteWaypointSerial(std::uint32_t serial) {
  std::uint32_t& counter = serialCounter();
  if (serial >= counter) counter = serial + 1;
}

std::uint32_t peekWaypointSerial() {
  return serialCounter();
}

void resetWaypointSerials(std::uint32_t value) {
  serialCounter() = value;
}

// Overwrites the counter, so it can also go down: with serials 3, 9 and 7 the next is 10.
void continueWaypointSerialsAfter(Encounter& encounter) {
  std::uint32_t largest = 0;
  for (const EncounterPlayerEntry* entry : encounter.getPlayerEntries()) {
    noteLargest(entry->plan, largest);
    if (entry->unit == nullptr) continue;
    for (std::int32_t i = 0; i < entry->unit->plans.count(); ++i) {
      noteLargest(entry->unit->plans.planAt(i), largest);
    }
  }
  for (const Plan* split : encounter.getSplits()) noteLargest(split, largest);
  serialCounter() = largest + 1;
}
