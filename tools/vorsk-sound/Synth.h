// The building blocks of the sounds we author: mono sample buffers at
// 44,100 Hz in floats, filled with enveloped sines, noise, a state-variable
// filter and mixing helpers. Every generator is deterministic: noise comes
// from a seeded generator of our own, so each run writes the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small generator of uniform noise in [-1, 1) (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
  float Next();

 private:
  std::uint32_t m_state;
};

std::uint32_t seedOf(const char* name);
std::size_t framesOf(double seconds);

// Adds a sine of hz at the given level from frame start on, shaped by an
// attack of attack seconds and an exponential decay to 1/e in decay seconds
// (0: held), lasting seconds.
void addTone(Samples& out, double start, double seconds, double hz, double level, double attack,
             double decay);
// Adds noise with the same envelope, through a low-pass one-pole at cutoff
// hz (0: unfiltered).
void addNoise(Samples& out, Noise& noise, double start, double seconds, double level,
              double attack, double decay, double cutoff);
// Adds noise through a band-pass whose centre moves from one frequency to
// the other over the sound.
void addSweep(Samples& out, Noise& noise, double seconds, double fromHz, double toHz,
              double level);
// Removes what lies below hz (a one-pole high-pass).
void highPass(Samples& samples, double hz);
// Scales the samples so that the loudest is at peak.
void normalise(Samples& samples, double peak);
// Fades the last seconds out linearly, so that a sound ends in silence.
void fadeOut(Samples& samples, double seconds);

}  // namespace sound
