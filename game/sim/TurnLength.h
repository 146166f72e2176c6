// Turns are whole 32 ms ticks: every turn length that enters the match (an
// encounter's turn length, a script's write of the turn end) is rounded down
// to a multiple of the tick and is at least one tick, so that every turn
// boundary falls on a tick. A length of 0 (or one that is not a number) means
// the standard 156 ticks.
#pragma once

constexpr float kTickMs = 32.0f;
constexpr float kStandardTurnLengthMs = 4992.0f;

float wholeTickTurnLength(float lengthMs);
