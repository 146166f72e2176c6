// The clock every in-world effect is drawn by: the playback time of the match
// being shown, in milliseconds. Effects work out their picture from it and
// their owner's start time, never from their own age alone, so an effect made
// again after a seek looks the same as one that ran from the start.
#pragma once

struct MatchClock;

// The clock of the match being shown (null: none; the time reads 0).
void setEffectClock(const MatchClock* clock);
float effectNowMs();
