/*
 * Checks which WAV and Ogg files the sound loader accepts and what it reads out of them. The tests
 * build their files in memory, write them under memory: paths and load them through the device,
 * then compare format and frame count or expect an empty reference. Each different file needs its
 * own path, since a name already loaded gives back the existing sound.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/audio/support/AudioDeviceFixture.h"

namespace {

using audiotest::Bytes;

class SoundLoaderTest : public audiotest::AudioDeviceFixture {};

TEST_F(SoundLoaderTest, OneNameLoadedTwiceAlsoFromTwoThreadsGivesOneSound) {
  audiotest::writeFile("memory:load/once.wav", audiotest::wav(audiotest::tone(440, 4410), 1, 44100));
  auto first = device->LoadSound("memory:load/once.wav", false, false);
  auto second = device->LoadSound("memory:load/once.wav", false, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);

  audiotest::writeFile("memory:load/race.ogg",
                       audiotest::ogg(audiotest::tone(440, 44100), 1, 44100));
  qvl::AudioRef_c<qvl::Sound_c> a, b;
  // Each thread writes its own reference, so the loader is all they share, and join() must come
  // before a is read. Either load may come first; both must end with the same object.
  std::thread other([&] { a = device->LoadSound("memory:load/race.ogg", false, false); });
  b = device->LoadSound("memory:load/race.ogg", false, false);
  other.join();
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
}

TEST_F(SoundLoaderTest, TheExtensionIsComparedInLowerCase) {
  auto upper = load("memory:load/upper.OGG", audiotest::ogg(audiotest::tone(440, 4410), 1, 44100));
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->GetChannelCount(), 1u);
  EXPECT_EQ(upper->GetSampleRate(), 44100u);
  EXPECT_NEAR(double(upper->GetFrameCount()), 4410.0, 2.0);
  EXPECT_FALSE(load("memory:load/song.mp3", Bytes(1000, 0xFF)));
  EXPECT_FALSE(device->LoadSound("memory:load/missing.wav", false, false));
}

TEST_F(SoundLoaderTest, ChunksBeforeTheFormatAndOddSizedChunksAreSkipped) {
  const auto samples = audiotest::tone(440, 100, 2);
  auto listFirst = load("memory:load/list.wav",
                        audiotest::riff({audiotest::chunk("LIST", Bytes(10, 'x')),
                                         audiotest::chunk("fmt ", audiotest::formatChunkBody(1, 2, 22050, 16)),
                                         audiotest::chunk("data", audiotest::samplesAsBytes(samples))}));
  ASSERT_TRUE(listFirst);
  // The samples start after the 12-byte RIFF header, the LIST chunk (8 + 10), the format chunk (8
  // + 16) and the 8-byte data header, at byte 62.
  EXPECT_EQ(listFirst->GetCodec()->dataOffset, 12 + 18 + 24 + 8);
  EXPECT_EQ(listFirst->GetFrameCount(), 100u);
  EXPECT_EQ(listFirst->GetSampleRate(), 22050u);
  // The 200 samples that made 100 stereo frames make 200 mono frames here. RIFF pads the 3-byte
  // junk chunk to 4 bytes; without skipping the pad, the next chunk header would be read one byte
  // off.
  auto odd = load("memory:load/odd.wav",
                  audiotest::riff({audiotest::chunk("fmt ", audiotest::formatChunkBody(1, 1, 44100, 16)),
                                   audiotest::chunk("junk", Bytes(3, 'j')),
                                   audiotest::chunk("data", audiotest::samplesAsBytes(samples))}));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->GetFrameCount(), 200u);
  const auto* data = reinterpret_cast<const std::int16_t*>(odd->GetCodec()->data.data());
  EXPECT_EQ(data[1], samples[1]) << "the pad byte is not read as a sample";
}

TEST_F(SoundLoaderTest, BadWavFilesFail) {
  const auto bytes = audiotest::samplesAsBytes(audiotest::tone(440, 100));
  struct Case {
    const char* name;
    Bytes file;
  };
  // Each entry spoils one thing: format code 3 instead of 1, 8 bits instead of 16, no channels, a
  // format chunk of 8 bytes instead of 16, no data chunk, no RIFF header.
  const Case cases[] = {
      {"float", audiotest::riff({audiotest::chunk("fmt ", audiotest::formatChunkBody(3, 1, 44100, 32)),
                                 audiotest::chunk("data", bytes)})},
      {"8bit", audiotest::riff({audiotest::chunk("fmt ", audiotest::formatChunkBody(1, 1, 44100, 8)),
                                audiotest::chunk("data", bytes)})},
      {"nochannels", audiotest::riff({audiotest::chunk("fmt ", audiotest::formatChunkBody(1, 0, 44100, 16)),
                                      audiotest::chunk("data", bytes)})},
      {"shortformat", audiotest::riff({audiotest::chunk("fmt ", Bytes(8, 1)), audiotest::chunk("data", bytes)})},
      {"nodata", audiotest::riff({audiotest::chunk("fmt ", audiotest::formatChunkBody(1, 1, 44100, 16))})},
      {"notriff", Bytes(64, 'z')},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(load(std::string("memory:load/bad_") + c.name + ".wav", c.file)) << c.name;
  // A data chunk that claims more than the file holds.
  Bytes longer = audiotest::wav(audiotest::tone(440, 100), 1, 44100);
  // The samples are the last 200 bytes, and the 4-byte little-endian chunk size stands just before
  // them. Setting its two low bytes turns 200 into 65535.
  longer[longer.size() - 200 - 4] = 0xFF;
  longer[longer.size() - 200 - 3] = 0xFF;
  EXPECT_FALSE(load("memory:load/bad_long.wav", longer));
}

TEST_F(SoundLoaderTest, ATruncatedOggLoadsWithTheFramesThatDecode) {
  // Noise, so that the audio pages outweigh the headers.
  std::vector<std::int16_t> noise(44100 * 2);
  std::uint32_t seed = 12345;
  // The fixed seed gives the same noise on each run. The unsigned product wraps, and the shift
  // leaves 12 bits, so samples lie between 0 and 4095.
  for (auto& sample : noise) sample = std::int16_t((seed = seed * 1664525u + 1013904223u) >> 20);
  Bytes whole = audiotest::ogg(noise, 1, 44100);
  ASSERT_GT(whole.size(), 20000u);
  // Spread evenly, six tenths of the bytes would hold about 53,000 of the 88,200 frames; the
  // bounds below leave room on both sides.
  whole.resize(whole.size() * 6 / 10);
  auto half = load("memory:load/half.ogg", whole);
  ASSERT_TRUE(half);
  EXPECT_GT(half->GetFrameCount(), 10000u);
  EXPECT_LT(half->GetFrameCount(), 80000u);
  EXPECT_FALSE(load("memory:load/header.ogg", Bytes(whole.begin(), whole.begin() + 30)));
}

}  // namespace
