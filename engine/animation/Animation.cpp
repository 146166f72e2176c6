/*
 * Maps annotation texts to event ids and turns marker numbers and sync phases into local times,
 * treating the marker list as a loop.
 */
#include "engine/animation/Animation.h"

#include <cmath>
#include <cstring>

namespace qvl {

std::int32_t animationEventId(const char* text) {
  if (std::strcmp(text, " FootstepSound") == 0) return 1;
  if (std::strcmp(text, " DeathFall") == 0) return 2;
  return 0;
}

float Animation_c::GetMarkerTime(int i) const {
  const int n = m_markers.Count();
  if (n == 0) return 0.0f;
  // The second modulo handles negative numbers: with four markers, -1 gives 3.
  const int wrapped = ((i % n) + n) % n;
  return m_markers[wrapped].m_time;
}

float Animation_c::PhaseToTime(float phase) const {
  const int n = m_markers.Count();
  if (n == 0 || !std::isfinite(phase)) return 0.0f;
  if (phase < 0.0f) {
    phase = std::fmod(phase, static_cast<float>(n)) + static_cast<float>(n);
    if (phase >= static_cast<float>(n)) phase = 0.0f;
  }
  const float whole = std::floor(phase);
  const float fraction = phase - whole;
  const int k = static_cast<int>(std::fmod(whole, static_cast<float>(n)));
  const float duration = GetDuration();
  const float tA = m_markers[k].m_time;
  const float tB = m_markers[(k + 1) % n].m_time;
  // Past the last marker the gap runs over the clip's end. With markers at 0.2 and 0.7 in a clip
  // of 1.0, phase 1.8 gives 0.7 + 0.5 * 0.8 = 1.1, wrapped to 0.1.
  const float gap = tB > tA ? tB - tA : tB + duration - tA;
  float t = tA + gap * fraction;
  if (t >= duration) t -= duration;
  return t;
}

}  // namespace qvl
