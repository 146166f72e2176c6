/*
 * Turns a listener, an emitter and a distance gain into two channel gains and a pitch factor.
 * Calculate keeps no state between calls; it reads only the speed of sound that Init stores, which
 * must share the unit of the velocities.
 */
#include "platform/audio/Spatialiser.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

float dot(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void Spatialiser::Init(unsigned /*speakerMask*/, float speedOfSound) {
  m_speedOfSound = speedOfSound > 0.0f ? speedOfSound : 3433000.0f;
}

SpatialResult Spatialiser::Calculate(const Listener& listener, const Emitter& emitter,
                                     float distanceGain) const {
  // right = top x front, normalised.
  const float* t = listener.top;
  const float* f = listener.front;
  float right[3] = {t[1] * f[2] - t[2] * f[1], t[2] * f[0] - t[0] * f[2],
                    t[0] * f[1] - t[1] * f[0]};
  const float rightLength = std::sqrt(dot(right, right));
  float toEmitter[3] = {emitter.position[0] - listener.position[0],
                        emitter.position[1] - listener.position[1],
                        emitter.position[2] - listener.position[2]};
  const float distance = std::sqrt(dot(toEmitter, toEmitter));
  float side = 0.0f;
  if (distance > 0.0f) {
    for (float& c : toEmitter) c /= distance;
    // Side stays 0, the centre, when the emitter sits on the listener or when front and top are
    // parallel and give no right axis.
    if (rightLength > 0.0f) side = std::clamp(dot(toEmitter, right) / rightLength, -1.0f, 1.0f);
  }
  // Side -1 gives angle 0 and gains (1, 0); side 0 gives pi/4 and about 0.707 each; side 1 gives
  // pi/2 and (0, 1). The squares sum to one before the distance gain.
  const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
  SpatialResult result;
  result.matrix[0] = std::cos(angle) * distanceGain;
  result.matrix[1] = std::sin(angle) * distanceGain;
  result.doppler = 1.0f;
  if (distance > 0.0f) {
    // Speeds along the line from the listener to the emitter: a listener
    // moving toward the emitter and an emitter moving toward the listener
    // both raise the pitch.
    const float scale = emitter.dopplerScaler;
    const float listenerToward = dot(listener.velocity, toEmitter) * scale;
    const float emitterAway = dot(emitter.velocity, toEmitter) * scale;
    const float c = m_speedOfSound;
    const float below = c + emitterAway;
    // An emitter approaching at half the speed of sound gives c / (c / 2) = 2, the ceiling; at or
    // beyond the speed of sound the divisor is no longer positive, so the ceiling is used
    // directly.
    result.doppler = below > 0.0f ? std::clamp((c + listenerToward) / below, 0.0f, 2.0f) : 2.0f;
  }
  result.lowPassDirect = 1.0f;
  return result;
}

}  // namespace audio
