// The scalar helpers every animation graph node shares: interpolation,
// wrapping, range mapping and interpolation on a circle.
#pragma once

namespace qvl {

// a + (b - a) x t.
float lerp(const float& a, const float& b, const float& t);
// x moved by whole ranges into [lo, hi]; lo when hi <= lo or x is not a
// finite number.
float wrapToRange(float x, float lo, float hi);
// 1 for x >= 0, else -1 (also for NaN).
float signOf(float x);
// x mapped linearly from in0..in1 onto out0..out1, not clamped; out0 when
// in0 equals in1.
float mapRange(float out0, float out1, float x, float in0, float in1);
// mapRange with x first clamped into the input range.
float mapRangeClamped(float out0, float out1, float x, float in0, float in1);
// Piecewise-linear through (in0, out0), (in1, out1), (in2, out2).
float mapRange3(float out0, float out1, float out2, float x, float in0, float in1, float in2);
// mapRange3 with x first clamped between the smallest and largest key.
float mapRange3Clamped(float out0, float out1, float out2, float x, float in0, float in1,
                       float in2);
// Interpolation from a to b at t on the circle [lo, hi]: the straight way
// while the gap is at most 0.8 of the range, else the short way round
// through the wrap point.
float wrapLerp(float a, float b, float lo, float hi, float t);

}  // namespace qvl
