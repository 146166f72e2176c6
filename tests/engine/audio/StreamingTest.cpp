#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/audio/support/AudioDeviceFixture.h"
#include "engine/audio/CodecStreamer.h"

namespace {

using qvl::Voice_c;

class StreamingTest : public audiotest::AudioDeviceFixture {
 protected:
  qvl::AudioRef_c<qvl::Sound_c> track(const char* name, std::uint32_t frames, double hz,
                                      bool looping) {
    return load(std::string("memory:stream/") + name + ".ogg",
                audiotest::ogg(audiotest::tone(hz, frames), 1, 44100), true, looping);
  }
};

TEST_F(StreamingTest, ALoopingStreamWrapsInsideABufferWithoutAGap) {
  // 10,000 frames (20,000 bytes, no multiple of the 32,768-byte buffer) hold
  // exactly 100 periods of 441 Hz, so a seamless wrap keeps the sine going.
  auto loop = track("loop", 10000, 441.0, true);
  ASSERT_TRUE(loop);
  Voice_c* voice = device->StartVoice(describe(loop));
  for (int i = 0; i < 60; ++i) frameAndRender();
  EXPECT_EQ(voice->GetState(), Voice_c::kPlaying);
  const auto& out = samples();
  std::size_t first = 0;
  while (first < out.size() && std::fabs(out[first]) < 0.05f) first += 2;
  ASSERT_LT(first, out.size() / 4);
  float largestStep = 0.0f;
  std::size_t quietRun = 0, longestQuietRun = 0;
  for (std::size_t i = first + 2; i < out.size(); i += 2) {
    largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
    quietRun = std::fabs(out[i]) < 0.02f ? quietRun + 1 : 0;
    longestQuietRun = std::max(longestQuietRun, quietRun);
  }
  // The sine's own largest step is about 0.015; a gap or a phase jump is
  // many times that.
  EXPECT_LT(largestStep, 0.04f);
  EXPECT_LT(longestQuietRun, 10u);
  EXPECT_GT((out.size() - first) / 2, 3u * 10000u) << "it wrapped several times";
}

TEST_F(StreamingTest, ANonLoopingTrackIsHeardWholeAndItsVoiceFreedAfter) {
  const std::uint32_t frames = 50000;  // three buffers and a short fourth
  auto song = track("song", frames, 441.0, false);
  ASSERT_TRUE(song);
  Voice_c* voice = device->StartVoice(describe(song));
  for (int i = 0; i < 80 && voice->GetState() != Voice_c::kFree; ++i) frameAndRender();
  EXPECT_EQ(voice->GetState(), Voice_c::kFree);
  EXPECT_EQ(voice->GetStreamer(), nullptr);
  const auto& out = samples();
  std::size_t first = out.size(), last = 0;
  for (std::size_t i = 0; i < out.size(); i += 2)
    if (std::fabs(out[i]) > 0.05f) {
      first = std::min(first, i / 2);
      last = i / 2;
    }
  ASSERT_LT(first, last);
  EXPECT_NEAR(double(last - first), double(frames), 441.0);
}

TEST_F(StreamingTest, AStealOfAStreamingVoiceWithReadsInFlight) {
  auto music = track("music", 44100, 300.0, true);
  ASSERT_TRUE(music);
  music->priority = 10;
  for (int i = 0; i < qvl::AudioDevice_c::kVoiceCount; ++i)
    ASSERT_NE(device->StartVoice(describe(music)), nullptr);
  frame();  // started: every voice has its two initial reads queued
  Voice_c* stolen = device->GetVoice(127);
  ASSERT_NE(stolen->GetStreamer(), nullptr);
  EXPECT_EQ(stolen->GetStreamer()->GetReadsInFlight(), 2);
  auto other = track("other", 44100, 500.0, true);
  other->priority = 10;
  ASSERT_EQ(device->StartVoice(describe(other)), stolen);
  device->Update(0.0f);
  device->ProcessUpdateTick();  // the steal runs before the old reads come back
  for (int i = 0; i < 5; ++i) frameAndRender();
  EXPECT_EQ(stolen->GetSound(), other.Get());
  EXPECT_EQ(stolen->GetState(), Voice_c::kPlaying);
}

}  // namespace
