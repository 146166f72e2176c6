/*
 * Checks the generated effects and music by measuring the samples themselves: peak level, steps
 * between neighbours, power at a frequency, length. The effect tests walk sound::effectFiles() or
 * pick one entry through fileOf, then pass it to sound::makeEffect, while the track test calls
 * sound::makeTrack by index. The file list is also held against kEffects, so a change to either
 * table has to be made in both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/sound/EffectTable.h"
#include "tools/vorsk-sound/EffectSounds.h"
#include "tools/vorsk-sound/MusicTracks.h"
#include "tools/vorsk-sound/Synth.h"

namespace {

// The power of one frequency in mono samples (Goertzel).
double power(const std::vector<float>& samples, double hz) {
  const double k = 2.0 * std::cos(2.0 * sound::kPi * hz / sound::kRate);
  double s1 = 0.0, s2 = 0.0;
  for (float sample : samples) {
    const double s = sample + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double n = double(samples.size());
  // s1 and s2 are the last two states of the recurrence, which give the squared magnitude without
  // a complex sum. Dividing by n * n takes the length out: a sine of amplitude A at hz gives about
  // A * A / 4 however long it lasts. The samples must not be empty.
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

sound::EffectFile fileOf(const std::string& effect, int variant = 0) {
  for (const sound::EffectFile& file : sound::effectFiles())
    if (file.effect == effect && file.variant == variant) return file;
  // ADD_FAILURE does not stop the test, so the caller carries on with an empty EffectFile.
  ADD_FAILURE() << effect << " has no file " << variant;
  return {};
}

TEST(SoundDataTest, EveryEffectHasItsFilesInItsFolder) {
  std::map<std::string, int> files;
  for (const sound::EffectFile& file : sound::effectFiles()) {
    // Variant 0 goes without a number, so the three MachineFire files end in MachineFire.ogg,
    // MachineFire1.ogg and MachineFire2.ogg.
    const std::string expected = file.effect + (file.variant ? std::to_string(file.variant) : "") + ".ogg";
    EXPECT_EQ(file.file, expected);
    // The count before this file is the variant it must have, so a gap, a repeat or a swapped
    // order within one effect fails.
    EXPECT_EQ(file.variant, files[file.effect]++) << file.file << ": variants are numbered in turn";
  }
  for (const EffectEntry_s& entry : kEffects) {
    EXPECT_GE(files[entry.name], 1) << entry.name;
    EXPECT_EQ(fileOf(entry.name).folder, entry.worldFolder ? "WorldEffects" : "Effects");
  }
  // With each table name found above, an equal size rules out files for effects the table lacks.
  // This comes before the lookups below because operator[] would add a missing name.
  EXPECT_EQ(files.size(), std::size_t(kEffectCount));
  EXPECT_EQ(files["MachineFire"], 3);
  EXPECT_EQ(files["FootStepHuman"], 4);
  EXPECT_EQ(files["FootStepRevavar"], 4);
}

TEST(SoundDataTest, EffectsStayInRangeAndAreTheSameOnEveryRun) {
  for (const sound::EffectFile& file : sound::effectFiles()) {
    const sound::Sound made = sound::makeEffect(file);
    ASSERT_FALSE(made.samples.empty()) << file.file;
    EXPECT_EQ(made.channels, 1);
    const float loudest = *std::max_element(made.samples.begin(), made.samples.end(),
                                            [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(loudest), 1.0f) << file.file;
    if (file.effect != "KillDeath") {
      EXPECT_GT(std::fabs(loudest), 0.1f) << file.file;
    }
    // The comparison is exact, so random state carried over from one call to the next would fail
    // here.
    EXPECT_EQ(sound::makeEffect(file).samples, made.samples) << file.file;
  }
}

TEST(SoundDataTest, LoopingEffectsWrapWithoutAClick) {
  for (const char* name : {"LevelOut", "KillAmbient", "KillWhine"}) {
    const std::vector<float> samples = sound::makeEffect(fileOf(name)).samples;
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
      largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
    // Played in a loop, the last sample is followed by the first. That jump may be at most half as
    // large again as the largest step inside: with a largest step of 0.04, up to 0.06.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep * 1.5f) << name;
  }
}

TEST(SoundDataTest, TheMissionCompleteCueIsHeardAtItsNote) {
  const std::vector<float> samples = sound::makeEffect(fileOf("MissionComplete")).samples;
  // The factor of 100 in power is 20 dB, so a broad noise that covers both frequencies alike does
  // not pass.
  EXPECT_GT(power(samples, 880.0), 100.0 * power(samples, 1000.0));
}

TEST(SoundDataTest, TracksAreStereoPiecesOfTwentyToThirtySecondsEachOfItsOwn) {
  std::vector<std::vector<float>> made;
  for (int index : {0, 1, kMusicTrackCount - 1}) {
    const sound::Sound track = sound::makeTrack(index);
    EXPECT_EQ(track.channels, 2);
    // Left and right samples are interleaved, so half the count is the number of frames.
    const double seconds = double(track.samples.size() / 2) / sound::kRate;
    EXPECT_GE(seconds, 20.0) << kMusicTracks[index];
    EXPECT_LE(seconds, 30.5) << kMusicTracks[index];
    EXPECT_LE(*std::max_element(track.samples.begin(), track.samples.end()), 1.0f);
    EXPECT_EQ(track.samples[0], 0.0f) << "a track fades in";
    made.push_back(track.samples);
  }
  EXPECT_NE(made[0], made[1]);
  EXPECT_NE(made[1], made[2]);
}

}  // namespace
