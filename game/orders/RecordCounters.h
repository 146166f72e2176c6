// The counters that number plan-side records: the plan-id counter (run-time
// identities of plans, waypoints and unit serials, fresh in every run) and the
// waypoint serial counter (persistent identities kept in files). The serial
// counter is the registered match's, so that the same input gives the same
// serials in every process; outside a match a counter of the process serves.
// Both live on the main thread, as the whole simulation does.
#pragma once

#include <cstdint>

class Encounter;

// The next run-time identity: the plan-id counter shifted left by 8; the
// counter then moves on.
std::int32_t takePlanId();

// The next waypoint serial; the counter then moves on.
std::uint32_t takeWaypointSerial();
// Keeps the serial counter above a serial in use: when serial is not below
// the counter (unsigned comparison) the counter becomes serial + 1.
void noteWaypointSerial(std::uint32_t serial);
std::uint32_t peekWaypointSerial();
// Starts the serial numbering again from value.
void resetWaypointSerials(std::uint32_t value);
// For an encounter that became the match's: the serials continue after the
// largest serial of its units' plans and its splits (from 1 when it has none).
void continueWaypointSerialsAfter(Encounter& encounter);
