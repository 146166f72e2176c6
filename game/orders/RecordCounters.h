// The counters that number plan-side records: the plan-id counter (run-time
// identities of plans, waypoints and unit serials, fresh in every run) and the
// waypoint serial counter (persistent identities kept in files). Both live on
// the main thread, as the whole simulation does.
#pragma once

#include <cstdint>

// The next run-time identity: the plan-id counter shifted left by 8; the
// counter then moves on.
std::int32_t takePlanId();

// The next waypoint serial; the counter then moves on.
std::uint32_t takeWaypointSerial();
// Keeps the serial counter above a serial in use: when serial is not below
// the counter (unsigned comparison) the counter becomes serial + 1.
void noteWaypointSerial(std::uint32_t serial);
std::uint32_t peekWaypointSerial();
// Starts the serial numbering of a match again from value.
void resetWaypointSerials(std::uint32_t value);
