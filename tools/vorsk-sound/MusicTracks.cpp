#include "tools/vorsk-sound/MusicTracks.h"

#include <algorithm>
#include <cmath>

#include "tools/vorsk-sound/Synth.h"

namespace sound {

namespace {

// A chord: its root in semitones above the key and whether it is minor.
struct Chord {
  int root;
  bool minor;
};

const Chord kMajorProgressions[][4] = {
    {{0, false}, {7, false}, {9, true}, {5, false}},
    {{0, false}, {5, false}, {7, false}, {5, false}},
    {{0, false}, {9, true}, {5, false}, {7, false}},
};
const Chord kMinorProgressions[][4] = {
    {{0, true}, {8, false}, {3, false}, {10, false}},
    {{0, true}, {5, true}, {10, false}, {3, false}},
    {{0, true}, {10, false}, {8, false}, {7, false}},
};

double noteHz(double keyHz, int semitones) {
  return keyHz * std::pow(2.0, double(semitones) / 12.0);
}

}  // namespace

Sound makeTrack(int index) {
  // Each track its own key (a fifth apart from the last), mode and tempo.
  const int key = (index * 7) % 12;
  const bool minor = index % 2 == 1;
  const double bpm = 72.0 + double((index * 11) % 48);
  const double keyHz = noteHz(110.0, key > 6 ? key - 12 : key);
  const Chord* progression =
      minor ? kMinorProgressions[index % 3] : kMajorProgressions[index % 3];
  const double beat = 60.0 / bpm;
  const double bar = 4.0 * beat;
  // Whole rounds of the progression, 20 to 30 s in all.
  int bars = 4;
  while (double(bars + 4) * bar <= 30.0 || double(bars) * bar < 20.0) bars += 4;
  Samples left, right;
  for (int b = 0; b < bars; ++b) {
    const Chord chord = progression[b % 4];
    const double start = double(b) * bar;
    const int third = chord.minor ? 3 : 4;
    const int tones[3] = {chord.root, chord.root + third, chord.root + 7};
    // A pad: the chord held over the bar, its tones spread across the sides.
    for (int t = 0; t < 3; ++t) {
      const double hz = noteHz(keyHz * 2.0, tones[t]);
      addTone(left, start, bar, hz, t == 2 ? 0.06 : 0.12, 0.3, 0);
      addTone(right, start, bar, hz * 1.002, t == 0 ? 0.06 : 0.12, 0.3, 0);
    }
    // The bass on the first and third beats.
    for (int beatIndex : {0, 2}) {
      const double hz = noteHz(keyHz / 2.0, chord.root);
      addTone(left, start + beat * beatIndex, beat * 2, hz, 0.25, 0.01, beat * 0.8);
      addTone(right, start + beat * beatIndex, beat * 2, hz, 0.25, 0.01, beat * 0.8);
    }
    // An arpeggio in eighths, to one side and the other.
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int tone = tones[(eighth * (index % 2 ? 2 : 1)) % 3] + (eighth >= 4 ? 12 : 0);
      const double hz = noteHz(keyHz * 4.0, tone);
      Samples& side = eighth % 2 ? right : left;
      addTone(side, start + beat * 0.5 * eighth, beat * 0.5, hz, 0.08, 0.005, beat * 0.25);
    }
  }
  const std::size_t frames = std::max(left.size(), right.size());
  left.resize(frames, 0.0f);
  right.resize(frames, 0.0f);
  // In over a second, out over two.
  const std::size_t in = framesOf(1.0);
  for (std::size_t i = 0; i < in && i < frames; ++i) {
    left[i] *= float(double(i) / double(in));
    right[i] *= float(double(i) / double(in));
  }
  fadeOut(left, 2.0);
  fadeOut(right, 2.0);
  Sound sound;
  sound.channels = 2;
  sound.samples.resize(frames * 2);
  float loudest = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    loudest = std::max({loudest, std::fabs(left[i]), std::fabs(right[i])});
  }
  const float scale = loudest > 0.0f ? 0.7f / loudest : 1.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    sound.samples[i * 2] = left[i] * scale;
    sound.samples[i * 2 + 1] = right[i] * scale;
  }
  return sound;
}

}  // namespace sound
