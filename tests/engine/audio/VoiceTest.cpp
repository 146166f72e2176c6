/*
 * Checks the gain that reaches the output through fades, pan, position, group volume and distance.
 * The rendering tests play a constant signal, so the last rendered sample is the product of the
 * gains and can be compared by number. Changes to a voice are queued, so a frame has to run before
 * their effect is read. The cutoff and distance conversions are called directly, without
 * rendering.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/audio/support/AudioDeviceFixture.h"
#include "engine/audio/Bus.h"

namespace {

using qvl::Voice_c;

class VoiceTest : public audiotest::AudioDeviceFixture {
 protected:
  // A sound of constant samples at half of full scale, looping.
  qvl::AudioRef_c<qvl::Sound_c> level(std::uint32_t channels = 1) {
    const std::vector<std::int16_t> samples(44100 * channels, 16384);
    // Mono and stereo need separate paths, or the second load would give back the first sound with
    // its channel count.
    return load(channels == 1 ? "memory:voice/mono.wav" : "memory:voice/stereo.wav",
                audiotest::wav(samples, std::uint16_t(channels), 44100), false, true);
  }
  // The last rendered frame, left or right.
  float last(int channel) const { return samples()[samples().size() - 2 + channel]; }
};

TEST_F(VoiceTest, StopWithAFadeOutEndsOnTheFirstTickWithTheGainAtMostOnePercent) {
  auto sound = level();
  Voice_c* voice = device->StartVoice(describe(sound));
  voice->SetFadeOutTime(1000.0f);
  frame();
  voice->Stop();
  std::uint32_t stoppedAt = 0;
  float previous = 1.0f;
  const std::uint32_t start = audiotest::g_nowMs;
  // A stoppedAt of 0 means still playing, and 60 frames are the limit. The volume is read before
  // each frame, so previous ends as the gain just before the stop. A straight fade over 1000 ms
  // reaches 0.01 after 990 ms, or 30 frames.
  for (int i = 0; i < 60 && !stoppedAt; ++i) {
    previous = voice->GetVolume();
    frame();
    if (voice->GetState() != Voice_c::kPlaying) stoppedAt = audiotest::g_nowMs - start;
  }
  EXPECT_GT(stoppedAt, 900u);
  EXPECT_LE(stoppedAt, 1100u);
  EXPECT_LE(previous, 0.01f);

  Voice_c* again = device->StartVoice(describe(sound));
  frame();
  again->Stop();
  frame();
  EXPECT_NE(again->GetState(), Voice_c::kPlaying) << "a fade-out time of 0 stops at once";
}

TEST_F(VoiceTest, AFadeDuringAFadeStartsFromTheCurrentVolume) {
  Voice_c* voice = device->StartVoice(describe(level()));
  frame();
  voice->FadeTo(0.0f, 1000);
  for (int i = 0; i < 15; ++i) frame();
  const float halfway = voice->GetVolume();
  EXPECT_NEAR(halfway, 0.5f, 0.05f);
  voice->FadeTo(1.0f, 1000);
  frame();
  frame();
  // From 0.5, one 33 ms step adds about 0.0165. The tolerance of 0.02 also admits a second step,
  // but not a jump back to either end.
  EXPECT_NEAR(voice->GetVolume(), halfway + 0.033f * (1.0f - halfway), 0.02f);
}

TEST_F(VoiceTest, PanZeroGivesHalfASideAndAPositionalStereoSoundIsPanned) {
  auto mono = level(1);
  Voice_c* voice = device->StartVoice(describe(mono));
  frameAndRender(441);
  EXPECT_FLOAT_EQ(last(0), 0.25f);
  EXPECT_FLOAT_EQ(last(1), 0.25f);
  voice->SetPan(1.0f);
  frameAndRender(441);
  EXPECT_FLOAT_EQ(last(0), 0.0f);
  EXPECT_FLOAT_EQ(last(1), 0.5f);
  // The first voice has to end here, or its 0.5 would be added to the right side below.
  voice->Stop();
  frame();

  qvl::PlayDescription_s description = describe(level(2));
  description.positional = 1;
  description.position[0] = 1000.0f;  // far to the right
  device->StartVoice(description);
  frameAndRender(441);
  EXPECT_FLOAT_EQ(last(0), 0.25f) << "panned at 0, not spatialised";
  EXPECT_FLOAT_EQ(last(1), 0.25f);
}

TEST_F(VoiceTest, APositionalMonoSoundOnTheRightIsHeardOnTheRight) {
  device->SetDistanceParameters(3000.0f, 1.0f, 333.0f);
  qvl::PlayDescription_s description = describe(level(1));
  description.positional = 1;
  // 300 lies inside the 333 at which attenuation begins, so the right side keeps the full 0.5.
  description.position[0] = 300.0f;
  device->StartVoice(description);
  frameAndRender(441);
  EXPECT_LT(std::fabs(last(0)), 0.01f);
  EXPECT_NEAR(last(1), 0.5f, 0.01f);
}

TEST_F(VoiceTest, ADeferredStartStaysSilentAndTheCommandsBeforeItApplyFirst) {
  qvl::PlayDescription_s description = describe(level());
  description.deferStart = 1;
  Voice_c* voice = device->StartVoice(description);
  // Volume and pan must survive the start. A start that reset both would also give 0.25 on the
  // left, so the silent right side is the telling check.
  voice->SetVolume(0.5f);
  voice->SetPan(-1.0f);
  frameAndRender(441);
  EXPECT_EQ(voice->GetState(), Voice_c::kReserved);
  EXPECT_EQ(last(0), 0.0f);
  voice->Play();
  frameAndRender(441);
  EXPECT_EQ(voice->GetState(), Voice_c::kPlaying);
  EXPECT_FLOAT_EQ(last(0), 0.25f);
  EXPECT_FLOAT_EQ(last(1), 0.0f);
}

TEST_F(VoiceTest, AGroupAtZeroSilencesAPlayingVoiceWithinOneTick) {
  auto menuMusic = device->CreateGroup("MENU MUSIC", 0.8f);
  qvl::PlayDescription_s description = describe(level());
  description.group = menuMusic;
  Voice_c* voice = device->StartVoice(description);
  frameAndRender(441);
  EXPECT_FLOAT_EQ(last(0), 0.25f * 0.8f);
  device->FindGroup("MENU MUSIC")->SetVolume(0.0f);
  frameAndRender(441);
  EXPECT_EQ(last(0), 0.0f);
  EXPECT_EQ(voice->GetState(), Voice_c::kPlaying);
}

TEST(CutoffConversionTest, SixTimesTheFrequencyAtOrAboveTheRateIsOpen) {
  // 6 x 7350 is exactly 44100. The formula itself reaches 2 sin(pi / 6) = 1 there, so the
  // coefficient has no jump at the limit.
  EXPECT_EQ(qvl::cutoffToCoefficient(7350.0f, 44100.0f), 1.0f);
  EXPECT_EQ(qvl::cutoffToCoefficient(44100.0f, 44100.0f), 1.0f);
  EXPECT_NEAR(qvl::cutoffToCoefficient(1000.0f, 44100.0f), 2.0 * std::sin(M_PI * 1000.0 / 44100.0),
              1e-6);
}

TEST_F(VoiceTest, DistanceGainByModel) {
  device->SetDistanceParameters(3000.0f, 1.0f, 333.0f);
  struct Case {
    int model;
    float distance;
    float gain;
  };
  // Model 2 falls in a straight line: 1 - (1666.5 - 333) / (3000 - 333) = 0.5, held between 0 and
  // 1. The values for models 4 and 6 equal 333 / distance.
  for (const Case& c : {Case{2, 1666.5f, 0.5f}, Case{2, 100.0f, 1.0f}, Case{2, 5000.0f, 0.0f},
                        Case{4, 666.0f, 0.5f}, Case{6, 666.0f, 0.5f}, Case{6, 1332.0f, 0.25f},
                        Case{3, 666.0f, 0.0f}}) {
    // The gain function is static and reads settings shared by all voices, so the model must be
    // set before each call; no frame is needed.
    device->SetDistanceModel(c.model);
    EXPECT_NEAR(Voice_c::DistanceGain(c.distance), c.gain, 1e-5f) << c.model << " " << c.distance;
  }
}

}  // namespace
