/*
 * Builds sounds by summing layers into a buffer of float samples. Each generator grows the buffer
 * to fit and adds to what is there, so layers may overlap and their sum may pass 1. The filter,
 * scaling and fade rewrite the whole buffer or its end in place, so they belong after the layers
 * they should affect. Noise layers advance the caller's generator, so the order of calls that
 * share one changes the samples.
 */
#include "tools/vorsk-sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

// Shifts and exclusive ors never lead from a non-zero state to 0, but 0 would stay 0 for good; the
// constructor therefore replaces a zero seed.
float Noise::Next() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return float(double(m_state) / 2147483648.0 - 1.0);
}

// The 32-bit FNV-1a hash. The cast to an unsigned byte gives the same seed whether char is signed
// or not.
std::uint32_t seedOf(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (const char* c = name; *c; ++c) hash = (hash ^ std::uint8_t(*c)) * 16777619u;
  return hash;
}

std::size_t framesOf(double seconds) {
  return std::size_t(std::lround(seconds * kRate));
}

namespace {

// The decay runs from the start of the sound, not from the end of the attack, so the two overlap.
// With an attack of 0.01, t = 0.005 gives a rise of 0.5.
double envelope(double t, double seconds, double attack, double decay) {
  if (t < 0.0 || t >= seconds) return 0.0;
  const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double fall = decay > 0.0 ? std::exp(-t / decay) : 1.0;
  // A short release so that the end never clicks.
  const double release = std::min(1.0, (seconds - t) / 0.005);
  return rise * fall * release;
}

void grow(Samples& out, double start, double seconds) {
  // The end is rounded from the sum, while callers round start and length apart, which can differ
  // by a frame. Their loops therefore also check the buffer's size.
  const std::size_t end = framesOf(start + seconds);
  if (out.size() < end) out.resize(end, 0.0f);
}

}  // namespace

void addTone(Samples& out, double start, double seconds, double hz, double level, double attack,
             double decay) {
  grow(out, start, seconds);
  const std::size_t first = framesOf(start);
  const std::size_t count = framesOf(seconds);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    out[first + i] += float(level * envelope(t, seconds, attack, decay) *
                            std::sin(2.0 * kPi * hz * t));
  }
}

void addNoise(Samples& out, Noise& noise, double start, double seconds, double level,
              double attack, double decay, double cutoff) {
  grow(out, start, seconds);
  const std::size_t first = framesOf(start);
  const std::size_t count = framesOf(seconds);
  // The share of the way the state moves towards each new noise value: about 0.13 at 1000 Hz, and
  // 1 (noise passed unchanged) without a cutoff.
  const double a = cutoff > 0.0 ? 1.0 - std::exp(-2.0 * kPi * cutoff / kRate) : 1.0;
  double state = 0.0;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    state += a * (double(noise.Next()) - state);
    out[first + i] += float(level * envelope(t, seconds, attack, decay) * state);
  }
}

void addSweep(Samples& out, Noise& noise, double seconds, double fromHz, double toHz,
              double level) {
  grow(out, 0.0, seconds);
  const std::size_t count = framesOf(seconds);
  double low = 0.0, band = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double hz = fromHz + (toHz - fromHz) * t / seconds;
    // The filter's tuning, worked out anew for each sample so that the centre can move; about 0.14
    // at 1000 Hz. The 0.3 below is the damping: a smaller value would narrow the band and make it
    // ring more.
    const double f = 2.0 * std::sin(kPi * hz / kRate);
    low += f * band;
    const double high = double(noise.Next()) - low - 0.3 * band;
    band += f * high;
    out[i] += float(level * envelope(t, seconds, 0.01, 0.0) * band * 0.3);
  }
}

void highPass(Samples& samples, double hz) {
  const double a = std::exp(-2.0 * kPi * hz / kRate);
  double previousIn = 0.0, previousOut = 0.0;
  for (float& sample : samples) {
    const double out = a * (previousOut + double(sample) - previousIn);
    previousIn = sample;
    previousOut = out;
    sample = float(out);
  }
}

void normalise(Samples& samples, double peak) {
  float loudest = 0.0f;
  for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
  // Silence stays as it is, which also avoids dividing by zero.
  if (loudest <= 0.0f) return;
  const float scale = float(peak / double(loudest));
  for (float& sample : samples) sample *= scale;
}

void fadeOut(Samples& samples, double seconds) {
  // A buffer shorter than the fade is faded over its whole length. Counting from the end, the last
  // sample gets the factor 0; with a count of 4 the factors in playing order are 0.75, 0.5, 0.25
  // and 0.
  const std::size_t count = std::min(samples.size(), framesOf(seconds));
  for (std::size_t i = 0; i < count; ++i)
    samples[samples.size() - 1 - i] *= float(double(i) / double(count));
}

}  // namespace sound
