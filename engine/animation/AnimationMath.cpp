/*
 * Stateless scalar functions with no shared data. The clamped variants limit x and then hand it to
 * the unclamped ones, and the three-key maps choose a segment and pass it to mapRange.
 */
#include "engine/animation/AnimationMath.h"

#include <algorithm>
#include <cmath>

namespace qvl {

float lerp(const float& a, const float& b, const float& t) {
  return a + (b - a) * t;
}

float wrapToRange(float x, float lo, float hi) {
  // The negated test also catches NaN bounds, and the finite check keeps infinity out of the loops
  // below, which would never end for it.
  if (!(hi > lo) || !std::isfinite(x)) return lo;
  const float range = hi - lo;
  // Far outside, single steps could no longer change x: take the remainder.
  if (std::fabs(x - lo) > 1000.0f * range) x = lo + std::fmod(x - lo, range);
  while (x < lo) x += range;
  while (x > hi) x -= range;
  return x;
}

float signOf(float x) {
  return x >= 0.0f ? 1.0f : -1.0f;
}

float mapRange(float out0, float out1, float x, float in0, float in1) {
  if (in0 == in1) return out0;
  const float low = std::min(in0, in1);
  const float high = std::max(in0, in1);
  float f = std::fabs(x - low) / (high - low);
  if (in0 > in1) f = 1.0f - f;
  return out0 + (out1 - out0) * f;
}

float mapRangeClamped(float out0, float out1, float x, float in0, float in1) {
  const float low = std::min(in0, in1);
  const float high = std::max(in0, in1);
  return mapRange(out0, out1, std::min(high, std::max(low, x)), in0, in1);
}

float mapRange3(float out0, float out1, float out2, float x, float in0, float in1, float in2) {
  // Keys may run downwards, so the test at the middle key flips with their direction.
  const bool upper = in0 <= in2 ? x >= in1 : x <= in1;
  return upper ? mapRange(out1, out2, x, in1, in2) : mapRange(out0, out1, x, in0, in1);
}

float mapRange3Clamped(float out0, float out1, float out2, float x, float in0, float in1,
                       float in2) {
  const float low = std::min(in0, std::min(in1, in2));
  const float high = std::max(in0, std::max(in1, in2));
  return mapRange3(out0, out1, out2, std::min(high, std::max(low, x)), in0, in1, in2);
}

float wrapLerp(float a, float b, float lo, float hi, float t) {
  const float range = hi - lo;
  const float d = b - a;
  if (0.8f * range >= std::fabs(d)) return a + d * t;
  const float h = range - std::fabs(d);
  // On [0, 360] from 350 to 10, the gap of 340 exceeds 288, so h is 20; t = 0.75 gives 365, which
  // wraps to 5.
  float r = b >= a ? (1.0f - t) * h + b : t * h + a;
  if (r > hi) r -= range;
  return r;
}

}  // namespace qvl
