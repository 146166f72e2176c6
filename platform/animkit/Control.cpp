/*
 * Advances the playback state of one clip. easeIn and easeOut set the weight at once or leave a
 * rate that step applies on later calls; step then moves localTime and brings it back into the
 * cropped range.
 */
#include "platform/animkit/Control.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace animkit {

namespace {

// A cycle count plus the cycles of one step, held at the largest int: a
// state read from a file may already stand near it.
int addCycles(int count, float cycles) {
  // Clamped before the cast, since converting a float beyond the integer's range is undefined.
  const auto step = static_cast<std::int64_t>(std::clamp(cycles, 0.0f, 1e9f));
  return static_cast<int>(std::min<std::int64_t>(count + step, INT_MAX));
}

}  // namespace

void Control::step(float dt) {
  if (m_easeRate != 0.0f) {
    m_easeWeight = std::min(1.0f, std::max(0.0f, m_easeWeight + m_easeRate * dt));
    if (m_easeWeight == 0.0f || m_easeWeight == 1.0f) m_easeRate = 0.0f;
  }
  const float duration = m_clip ? m_clip->duration : 0.0f;
  const float start = std::min(std::max(cropStart, 0.0f), duration);
  // Crops that overlap give end == start, a range without length, which holds the time at start.
  const float end = std::max(start, duration - std::max(cropEnd, 0.0f));
  const float length = end - start;
  localTime += speed * dt;
  if (!(length > 0.0f)) {
    localTime = start;
    return;
  }
  if (cycleLimit == 1) {
    // Played once: the control stops at the end it reached.
    if (localTime >= end) {
      if (overflowCount == 0) overflowCount = 1;
      localTime = end;
      speed = 0.0f;
    } else if (localTime < start) {
      if (underflowCount == 0) underflowCount = 1;
      localTime = start;
      speed = 0.0f;
    }
    return;
  }
  if (localTime >= end) {
    // For a range of 1 to 3 and a time of 7.5, floor(6.5 / 2) gives 3 cycles and the time becomes
    // 1.5.
    const float cycles = std::floor((localTime - start) / length);
    overflowCount = addCycles(overflowCount, cycles);
    localTime -= cycles * length;
    if (localTime >= end) localTime = start;
  } else if (localTime < start) {
    const float cycles = std::ceil((start - localTime) / length);
    underflowCount = addCycles(underflowCount, cycles);
    localTime += cycles * length;
    // A time just below start can round up to end, which lies outside the looping range.
    if (localTime >= end) localTime = start;
  }
}

void Control::easeIn(float duration) {
  if (duration <= 0.0f) {
    m_easeWeight = 1.0f;
    m_easeRate = 0.0f;
  } else {
    // The rate is for the full way from 0 to 1: from weight 0.5, a duration of 2 finishes after 1
    // second.
    m_easeRate = 1.0f / duration;
  }
}

void Control::easeOut(float duration) {
  if (duration <= 0.0f) {
    m_easeWeight = 0.0f;
    m_easeRate = 0.0f;
  } else {
    m_easeRate = -1.0f / duration;
  }
}

}  // namespace animkit
