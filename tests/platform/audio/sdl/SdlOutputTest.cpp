/*
 * Plays one second of a 440 Hz tone from a mixer voice through an SDL output, then checks that the
 * voice reported its buffer's end exactly once and that closing stops the pulls. The test sleeps
 * and polls an atomic counter, since the end may be reported from another thread, and gives up
 * after ten seconds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/sdl/SdlOutput.h"

namespace {

struct EndCounter : audio::VoiceCallback {
  void OnBufferEnd(void*) override { ++ended; }
  std::atomic<int> ended{0};
};

TEST(SdlOutputTest, TheDummyDriverOpensRendersASecondOfToneAndCloses) {
  // Set before Open, because SDL reads the driver's name when its audio starts; no sound hardware
  // is needed then.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio::Mixer mixer;
  std::vector<std::int16_t> tone(44100);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = std::int16_t(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * double(i) / 44100.0));
  EndCounter counter;
  audio::SourceVoice* voice = mixer.CreateSourceVoice(1, 44100, &counter);
  audio::AudioBuffer buffer;
  buffer.samples = tone.data();
  buffer.playLength = 44100;
  voice->Submit(buffer);
  voice->Start();

  audio::SdlOutput output;
  ASSERT_TRUE(output.Open(mixer));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (counter.ended == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  output.Close();
  EXPECT_EQ(counter.ended, 1) << "the second of tone was rendered to its end";
  // 512-frame blocks: a second takes at least 86 of them.
  EXPECT_GE(output.GetCallbackCount(), 86u);
  const std::uint64_t after = output.GetCallbackCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(output.GetCallbackCount(), after) << "nothing is pulled once closed";
}

}  // namespace
