/*
 * Holds a borrowed pointer to the clock, which must be cleared before that clock is destroyed.
 */
#include "game/presentation/effects/EffectClock.h"

#include "game/sim/MatchClock.h"

namespace {

const MatchClock* s_clock = nullptr;

}  // namespace

void setEffectClock(const MatchClock* clock) { s_clock = clock; }

float effectNowMs() { return s_clock != nullptr ? s_clock->playbackTime : 0.0f; }
