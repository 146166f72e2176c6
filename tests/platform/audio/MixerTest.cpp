/*
 * Runs the mixer without a sound device and judges the captured stereo samples. The fixture opens
 * a capture output on a mixer; a test creates voices, submits 16-bit buffers, starts them and
 * calls Render, which pulls the mix and keeps it for inspection. Expected values come from the
 * source itself: tone power, the exact sample one frame earlier, or linear interpolation between
 * neighbours. The filter and the spatialiser are also tested on their own, without a mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/CaptureOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Spatialiser.h"

namespace {

constexpr double kPi = 3.14159265358979;

std::vector<std::int16_t> tone(double hz, std::uint32_t frames, std::uint32_t channels = 1,
                               double rate = 44100.0) {
  // A peak of 16000 stays well inside the 16-bit range, and the channels carry the same signal.
  std::vector<std::int16_t> samples(std::size_t(frames) * channels);
  for (std::uint32_t i = 0; i < frames; ++i)
    for (std::uint32_t c = 0; c < channels; ++c)
      samples[i * channels + c] = std::int16_t(16000.0 * std::sin(2.0 * kPi * hz * i / rate));
  return samples;
}

// The power of one frequency in a channel of interleaved stereo (Goertzel).
double power(const std::vector<float>& stereo, int channel, double hz, std::size_t skip = 0) {
  // The recurrence needs a single cosine for the frequency. Dividing by n squared makes results
  // comparable across lengths: a sine of amplitude A gives about A x A / 4.
  const double k = 2.0 * std::cos(2.0 * kPi * hz / 44100.0);
  double s1 = 0.0, s2 = 0.0;
  std::size_t n = 0;
  for (std::size_t i = skip * 2 + channel; i < stereo.size(); i += 2, ++n) {
    const double s = stereo[i] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / double(n * n);
}

// Both channels count; skip is in frames, hence the factor of 2.
double rms(const std::vector<float>& stereo, std::size_t skip) {
  double sum = 0.0;
  for (std::size_t i = skip * 2; i < stereo.size(); ++i) sum += stereo[i] * stereo[i];
  return std::sqrt(sum / double(stereo.size() - skip * 2));
}

// Keeps the contexts in order of arrival, so a test can check the sequence as well as the number.
struct Recorder : audio::VoiceCallback {
  void OnBufferEnd(void* context) override { ended.push_back(context); }
  void OnStreamEnd() override { ++streamEnds; }
  std::vector<void*> ended;
  int streamEnds = 0;
};

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { output.Open(mixer); }

  audio::SourceVoice* play(const std::vector<std::int16_t>& samples, std::uint32_t channels,
                           std::uint32_t loopCount = 0, audio::VoiceCallback* callback = nullptr) {
    audio::SourceVoice* voice = mixer.CreateSourceVoice(channels, 44100, callback);
    audio::AudioBuffer buffer;
    buffer.samples = samples.data();
    // Lengths are in frames, so interleaved samples are divided by the channel count.
    buffer.playLength = std::uint32_t(samples.size() / channels);
    buffer.loopCount = loopCount;
    voice->Submit(buffer);
    voice->Start();
    return voice;
  }

  // Members are destroyed in reverse order, so the output goes before the mixer it was opened on.
  audio::Mixer mixer;
  audio::CaptureOutput output;
};

TEST_F(MixerTest, TheFrequencyRatioResamplesATone) {
  const auto samples = tone(1000.0, 44100);
  for (const auto& [ratio, expected] : {std::pair{2.0f, 2000.0}, std::pair{0.5f, 500.0}}) {
    output.ClearSamples();
    audio::SourceVoice* voice = play(samples, 1);
    voice->SetFrequencyRatio(ratio);
    // At ratio 2 this uses 17640 source frames of the 44100, so the tone lasts throughout.
    output.Render(8820);
    // A factor of 100 in power is 20 decibels: the original pitch must have all but vanished.
    EXPECT_GT(power(output.GetSamples(), 0, expected), 100.0 * power(output.GetSamples(), 0, 1000.0))
        << ratio;
    // Without this the next ratio would be mixed with the voice still playing.
    mixer.DestroyVoice(voice);
  }
}

TEST_F(MixerTest, ARatioAboveTwoIsHeldAtTwo) {
  audio::SourceVoice* voice = play(tone(1000.0, 4410), 1);
  voice->SetFrequencyRatio(5.0f);
  EXPECT_EQ(voice->GetFrequencyRatio(), 2.0f);
}

TEST_F(MixerTest, ALoopedBufferWrapsWithoutAGap) {
  // 441 frames hold exactly ten periods of 1 kHz: the loop is seamless when
  // the output goes on with the same sine across every wrap.
  const auto samples = tone(1000.0, 441);
  play(samples, 1, audio::kLoopInfinite);
  // Twenty passes through the buffer. Output frame 442 must read source sample 441 % 441 = 0
  // again.
  output.Render(441 * 20);
  const auto& out = output.GetSamples();
  // One frame of resampler delay.
  for (std::size_t i = 1; i < 441 * 20; ++i)
    ASSERT_NEAR(out[i * 2], samples[(i - 1) % 441] / 32768.0f, 1e-6f) << i;
}

TEST_F(MixerTest, BufferEndCallbacksComeInOrderAndTheStreamEndAfterTheLast) {
  Recorder recorder;
  audio::SourceVoice* voice = mixer.CreateSourceVoice(1, 44100, &recorder);
  const auto samples = tone(440.0, 300);
  // Only the addresses are used, as distinct marks; the values are never read.
  int contexts[3];
  for (int i = 0; i < 3; ++i) {
    audio::AudioBuffer buffer;
    buffer.samples = samples.data();
    buffer.playLength = 300;
    buffer.context = &contexts[i];
    buffer.endOfStream = i == 2;
    voice->Submit(buffer);
  }
  voice->Start();
  // The first buffer ends at frame 300, within these 441 frames, and the second only at 600. The
  // other two must stay queued until the next render, which runs past the total of 900.
  output.Render(441);
  EXPECT_EQ(recorder.ended, (std::vector<void*>{&contexts[0]})) << "inside the quantum";
  EXPECT_EQ(voice->GetQueuedCount(), 2u);
  output.Render(882);
  EXPECT_EQ(recorder.ended, (std::vector<void*>{&contexts[0], &contexts[1], &contexts[2]}));
  EXPECT_EQ(recorder.streamEnds, 1);
  EXPECT_EQ(voice->GetQueuedCount(), 0u);
}

TEST_F(MixerTest, ResamplingReadsBetweenNeighbouringFramesAcrossQuanta) {
  // Each output frame i lies at source frame i * step - 1 (one frame of
  // resampler delay, silence before the first), read linearly between its
  // two neighbours, however the quanta cut the source.
  const auto mono = tone(700.0, 8000, 1, 44100.0);
  const auto stereo = tone(1300.0, 8000, 2, 48000.0);
  struct Case {
    const std::vector<std::int16_t>* samples;
    std::uint32_t channels;
    std::uint32_t rate;
    float ratio;
  };
  for (const Case& c : {Case{&mono, 1, 44100, 0.73f}, Case{&mono, 1, 44100, 1.91f},
                        Case{&stereo, 2, 48000, 1.37f}, Case{&stereo, 2, 48000, 1.0f}}) {
    output.ClearSamples();
    audio::SourceVoice* voice = mixer.CreateSourceVoice(c.channels, c.rate, nullptr);
    audio::AudioBuffer buffer;
    buffer.samples = c.samples->data();
    buffer.playLength = 8000;
    voice->Submit(buffer);
    voice->SetFrequencyRatio(c.ratio);
    voice->Start();
    // The extra 100 frames end the run on a short block. Even at ratio 1.91 about 4400 source
    // frames are used, so the buffer of 8000 does not run out.
    const std::uint32_t frames = 441 * 5 + 100;
    output.Render(frames);
    // The buffer's own rate counts too: 1.37 at 48000 Hz moves about 1.49 source frames per output
    // frame.
    const double step = double(c.ratio) * c.rate / 44100.0;
    const auto& out = output.GetSamples();
    for (std::uint32_t i = 0; i < frames; ++i) {
      const double x = i * step - 1.0;
      // The floor matters for negative positions: at x = -0.27 the left neighbour is -1, the
      // silence before the start, where a plain cast would give 0.
      const auto j = std::int64_t(std::floor(x));
      const double t = x - double(j);
      for (std::uint32_t side = 0; side < 2; ++side) {
        // A mono source feeds both sides at full level.
        const std::uint32_t channel = c.channels == 1 ? 0 : side;
        auto at = [&](std::int64_t k) {
          return k < 0 ? 0.0 : (*c.samples)[std::size_t(k) * c.channels + channel] / 32768.0;
        };
        const double expected = at(j) + (at(j + 1) - at(j)) * t;
        ASSERT_NEAR(out[i * 2 + side], expected, 2e-4) << c.ratio << " frame " << i;
      }
    }
    mixer.DestroyVoice(voice);
  }
}

// The same input runs through two filters with equal settings, one called per sample and one per
// block. The results must agree within a small tolerance, so the block version cannot drift from
// the simple one.
TEST(StateVariableFilterTest, ABlockIsFilteredAsSampleBySampleForEveryTypeAndChannelCount) {
  const auto input = tone(3000.0, 441, 1);
  for (const int type : {audio::kLowPass, audio::kHighPass, audio::kBandPass}) {
    for (const bool stereo : {false, true}) {
      audio::StateVariableFilter bySample, byBlock;
      const audio::FilterSettings settings{type, 0.4f, 0.7f};
      bySample.Set(settings);
      byBlock.Set(settings);
      std::vector<float> first(input.size()), second(input.size());
      for (std::size_t i = 0; i < input.size(); ++i) {
        first[i] = float(input[i]) / 32768.0f;
        // The second channel differs in sign and level, so swapped channels or shared state would
        // show.
        second[i] = -0.5f * first[i];
      }
      std::vector<float> expectedFirst = first, expectedSecond = second;
      // An odd count, then a second block that goes on from the state the
      // first left.
      for (const auto& [from, count] : {std::pair{0u, 301u}, std::pair{301u, 140u}}) {
        for (std::size_t i = from; i < from + count; ++i) {
          expectedFirst[i] = bySample.Process(0, expectedFirst[i]);
          if (stereo) expectedSecond[i] = bySample.Process(1, expectedSecond[i]);
        }
        // Filters in place. A null second pointer means mono.
        byBlock.ProcessBlock(first.data() + from, stereo ? second.data() + from : nullptr, count);
      }
      for (std::size_t i = 0; i < input.size(); ++i) {
        ASSERT_NEAR(first[i], expectedFirst[i], 1e-4f) << type << " " << stereo << " " << i;
        if (stereo) {
          ASSERT_NEAR(second[i], expectedSecond[i], 1e-4f) << type << " " << i;
        }
      }
    }
  }
}

TEST_F(MixerTest, TheLowPassFilterTakesATenKilohertzToneDownTwentyDecibels) {
  const auto samples = tone(10000.0, 44100);
  audio::SourceVoice* plain = play(samples, 1);
  output.Render(22050);
  // The first 1000 frames are skipped so that the start of playback does not colour the level. The
  // unfiltered run is the reference for the filtered one.
  const double open = rms(output.GetSamples(), 1000);
  output.ClearSamples();
  mixer.DestroyVoice(plain);
  audio::SourceVoice* filtered = play(samples, 1);
  // The filter takes a coefficient, not hertz: 2 sin(pi x 1000 / 44100) is about 0.142 for a
  // cutoff of 1 kHz, a tenth of the tone's frequency.
  filtered->SetFilter({audio::kLowPass, float(2.0 * std::sin(kPi * 1000.0 / 44100.0)), 1.0f});
  output.Render(22050);
  const double closed = rms(output.GetSamples(), 1000);
  // -20 decibels in amplitude means less than a tenth of the open level.
  EXPECT_LT(20.0 * std::log10(closed / open), -20.0);
}

TEST_F(MixerTest, AnOpenOrUnknownFilterPassesEverything) {
  const auto samples = tone(10000.0, 4410);
  for (const audio::FilterSettings settings :
       {audio::FilterSettings{audio::kLowPass, 1.0f, 1.0f}, audio::FilterSettings{7, 0.1f, 1.0f}}) {
    output.ClearSamples();
    audio::SourceVoice* voice = play(samples, 1);
    voice->SetFilter(settings);
    output.Render(4410);
    // Index 200 is the left side of output frame 100, which holds source frame 99 because of the
    // resampler's one-frame delay.
    EXPECT_NEAR(output.GetSamples()[200], samples[99] / 32768.0f, 1e-6f) << settings.type;
    mixer.DestroyVoice(voice);
  }
}

TEST(SpatialiserTest, AnEmitterOnTheRightIsLouderOnTheRightAndAnApproachingOneHigher) {
  audio::Spatialiser spatialiser;
  spatialiser.Init(3, 3433000.0f);
  // The listener looks along z with y up, which puts positive x on the right. Matrix entry 0 is
  // the left gain and entry 1 the right.
  const audio::Listener listener{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  const audio::SpatialResult right =
      spatialiser.Calculate(listener, {{500, 0, 0}, {0, 0, 0}, 1.0f}, 1.0f);
  EXPECT_GT(right.matrix[1], 0.99f);
  EXPECT_LT(right.matrix[0], 0.01f);
  EXPECT_FLOAT_EQ(right.doppler, 1.0f);
  EXPECT_FLOAT_EQ(right.lowPassDirect, 1.0f);
  const audio::SpatialResult ahead =
      spatialiser.Calculate(listener, {{0, 0, 500}, {0, 0, -100000}, 1.0f}, 0.5f);
  // Straight ahead, both sides get the same gain. Their squares add up to the square of the
  // distance gain, 0.5 x 0.5 = 0.25, so each side is about 0.354.
  EXPECT_NEAR(ahead.matrix[0], ahead.matrix[1], 1e-6f);
  EXPECT_NEAR(ahead.matrix[0] * ahead.matrix[0] + ahead.matrix[1] * ahead.matrix[1], 0.25f, 1e-5f)
      << "constant power, scaled by the distance gain";
  // Here the emitter moves towards the listener, which raises the pitch; the opposite velocity
  // below lowers it.
  EXPECT_GT(ahead.doppler, 1.0f);
  const audio::SpatialResult leaving =
      spatialiser.Calculate(listener, {{0, 0, 500}, {0, 0, 100000}, 1.0f}, 1.0f);
  EXPECT_LT(leaving.doppler, 1.0f);
}

// Leaves the samples alone and only counts what passes, checking that no block exceeds a quantum.
struct CountingTap : audio::Effect {
  void Process(float*, std::uint32_t frames, std::uint32_t channels) override {
    EXPECT_LE(frames, audio::kQuantumFrames);
    EXPECT_EQ(channels, 2u);
    total += frames;
    ++blocks;
  }
  std::uint64_t total = 0;
  int blocks = 0;
};

TEST_F(MixerTest, TheMasterEffectSeesEveryBlock) {
  CountingTap tap;
  mixer.GetMaster()->SetEffect(&tap);
  // No voice is playing, yet the silent blocks must still reach the effect. With quanta of 441 the
  // 1000 frames arrive as 441 + 441 + 118, and the second render adds one more: four blocks.
  output.Render(1000);
  output.Render(441);
  EXPECT_EQ(tap.total, 1441u);
  EXPECT_EQ(tap.blocks, 4);
  // The tap is local to the test and dies before the fixture's mixer, so it has to be detached
  // first.
  mixer.GetMaster()->SetEffect(nullptr);
}

TEST_F(MixerTest, ASubmixCarriesItsVoicesToTheMasterAtItsVolume) {
  audio::SubmixVoice* submix = mixer.CreateSubmixVoice();
  submix->SetVolume(0.5f);
  const std::vector<std::int16_t> dc(882, 16384);
  audio::SourceVoice* voice = play(dc, 1);
  // The list replaces the direct path to the master; with both paths active the level would be 0.5
  // + 0.25.
  voice->SetSends({submix});
  output.Render(441);
  // 16384 / 32768 is 0.5, halved by the submix to 0.25.
  EXPECT_NEAR(output.GetSamples()[400], 0.25f, 1e-6f);
  // The voice still sends to this submix, so destroying it must reroute the voice rather than
  // leave it silent or pointing at a dead target.
  mixer.DestroyVoice(submix);
  output.Render(10);
  EXPECT_NEAR(output.GetSamples().back(), 0.5f, 1e-6f) << "back on the master";
}

}  // namespace
