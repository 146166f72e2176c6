// Texts that describe a simulated world for tests and logs: its state hash
// as 16 lower-case hex digits and a one-line summary of what it holds.
#pragma once

#include <string>

class WorldState;

std::string worldStateHashText(const WorldState& world);
// "walls=%d objects=%d units=%d".
std::string worldStateSummary(const WorldState& world);
