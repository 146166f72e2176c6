// What the results pages of a skirmish and of a campaign mission share: the
// title and sound of the result, the match watched again from its start on
// the in-simulation page, and the last turn playing again behind the
// results.
#pragma once

#include <cstdint>

class PageManager_c;

// The title tag of the match's result (-1 lost, 0 draw, 1 won), with its
// sound played; null for another value.
const char* announceResult(std::int32_t result);

// The main HUD back, playback from the match's start as a replay on the
// in-simulation page, and the controller in its replay mode.
void watchMatchAgain(PageManager_c& pages);

// Once playback has reached the last turn's end (the turn start marks it
// after the last turn), the match plays again from its start without
// pausing at the turns.
void replayLastTurnBehindResults();
