// deps: vorsk_engine_audio vorsk_platform_audio
// The audio path: the mixer rendering 10 s of 128 voices (64 mono at a
// frequency ratio away from 1 through the spatialiser's matrix, 64 stereo
// panned, 32 of them filtered) against a plain copy of the sample bytes it
// reads; the command buffer filled and drained with 10,000 commands against
// pushing the same words into a vector; and one update pass over 128 playing
// voices (absolute, beside its goal of 500 us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/AudioCommandBuffer.h"
#include "engine/audio/Voice.h"
#include "engine/audio/XAUDIO2AudioDevice.h"
#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "platform/audio/CaptureOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Spatialiser.h"

namespace {

// Measures three parts of the audio path, each on its own setup. MixScene starts 128 looping
// voices on a bare mixer, and mixVoices() renders them into memory. fillAndDrainCommands() writes
// commands into an AudioCommandBuffer_c and reads them back in the same order, while pushWords()
// puts a like number of words through a vector. updateTick() goes through the whole device
// instead: it loads a sound from a memory file, starts 128 voices and times the update pass alone.
constexpr std::uint32_t kFrames = 441000;  // 10 s

std::vector<std::int16_t> tone(std::uint32_t frames, std::uint32_t channels, double hz) {
  std::vector<std::int16_t> samples(std::size_t(frames) * channels);
  // Samples are interleaved, and the integer division i / channels gives the frame: in stereo,
  // samples 0 and 1 both belong to frame 0, so both channels carry the same tone. The peak of 8000
  // stays well inside 16 bits.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t(8000.0 * std::sin(2.0 * 3.14159265 * hz * double(i / channels) / 44100.0));
  return samples;
}

struct MixScene {
  MixScene() : mono(tone(44100, 1, 300.0)), stereo(tone(44100, 2, 500.0)) {
    audio::Spatialiser spatialiser;
    spatialiser.Init(3, 3433000.0f);
    const audio::Listener listener{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    for (int i = 0; i < 128; ++i) {
      const bool isMono = i < 64;
      audio::SourceVoice* voice = mixer.CreateSourceVoice(isMono ? 1 : 2, 44100, nullptr);
      audio::AudioBuffer buffer;
      // The 64 voices of a kind share one tone, by a bare pointer into the scene's vector, so mono
      // and stereo must not be resized once voices are set up.
      buffer.samples = isMono ? mono.data() : stereo.data();
      buffer.playLength = 44100;
      // The tone lasts one second but each pass renders ten, over many passes. Without the endless
      // loop the voices would run out and the mixer would have less to do.
      buffer.loopCount = audio::kLoopInfinite;
      voice->Submit(buffer);
      if (isMono) {
        // The emitters are spread along x from -300 for voice 0 to 330 for voice 63, with voice 30
        // at 0. Their velocity is what moves the doppler ratio away from 1.
        const audio::SpatialResult result = spatialiser.Calculate(
            listener, {{float(i * 10 - 300), 0, 200}, {0, 0, -20000}, 1.0f}, 0.8f);
        voice->SetOutputMatrix(result.matrix);
        voice->SetFrequencyRatio(result.doppler);
      } else {
        // pan runs from -1 at voice 64 to about 0.97 at voice 127, and the two gains add up to 1:
        // voice 64 gets 1 and 0, voice 96 gets 0.5 and 0.5.
        const float pan = float(i - 96) / 32.0f;
        const float matrix[4] = {(1 - pan) * 0.5f, 0, 0, (1 + pan) * 0.5f};
        voice->SetOutputMatrix(matrix);
        if (i >= 96) voice->SetFilter({audio::kLowPass, 0.3f, 1.0f});
      }
      // The temporary vector lives until the end of this statement, so the pointer is good for the
      // call only.
      voice->SetChannelVolumes(2, std::vector<float>{0.01f, 0.01f}.data());
      voice->Start();
    }
  }
  audio::Mixer mixer;
  std::vector<std::int16_t> mono, stereo;
};

void mixVoices(benchmark::State& state) {
  MixScene scene;
  std::vector<float> out(std::size_t(kFrames) * 2);
  for (auto _ : state) {
    scene.mixer.Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of audio rendered per second spent: a pass of 50 ms would show as 200.
  state.counters["x_realtime"] = benchmark::Counter(
      10.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void copySampleBytes(benchmark::State& state) {
  // The bytes the 128 voices read in 10 s: 64 mono and 64 stereo PCM16.
  const std::size_t bytes = std::size_t(kFrames) * 2 * (64 + 64 * 2);
  // Comes to 441000 * 2 * 192 = 169,344,000 bytes for each vector. Both are filled here, so their
  // memory is first touched outside the timed loop.
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
}

void fillAndDrainCommands(benchmark::State& state) {
  qvl::AudioCommandBuffer_c buffer;
  const float vector[4] = {1, 2, 3, 4};
  qvl::FilterRecord_s filter;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      buffer.WriteWord(std::uint32_t(i % 20));
      buffer.WritePointer(&buffer);
      buffer.WriteWord(1);
      // The test for 5 comes first, so i = 35 writes a vector and no filter. The read loop must
      // repeat these tests in this order, or it would read a payload as the wrong kind.
      if (i % 5 == 0) buffer.WriteVector(vector);
      else if (i % 7 == 0) buffer.WriteFilter(filter);
      else buffer.WriteFloat(0.5f);
    }
    float read[4];
    for (int i = 0; i < 10000; ++i) {
      buffer.ReadWord();
      buffer.ReadPointer();
      buffer.ReadWord();
      if (i % 5 == 0) buffer.ReadVector(read);
      else if (i % 7 == 0) benchmark::DoNotOptimize(buffer.ReadFilter());
      else benchmark::DoNotOptimize(buffer.ReadFloat());
    }
    // Empties the buffer, so that each pass starts without the commands of the last.
    buffer.Clear();
  }
}

void pushWords(benchmark::State& state) {
  std::vector<std::uint32_t> words;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      words.push_back(std::uint32_t(i % 20));
      words.push_back(0);
      words.push_back(1);
      // Payload words by the same tests: 4 for a vector, 5 for a filter, 1 for a float. With three
      // words ahead of each payload, a pass pushes 50,572 words.
      const int extra = i % 5 == 0 ? 4 : i % 7 == 0 ? 5 : 1;
      for (int k = 0; k < extra; ++k) words.push_back(std::uint32_t(k));
    }
    std::uint32_t sum = 0;
    for (std::uint32_t word : words) sum += word;
    benchmark::DoNotOptimize(sum);
    // clear() keeps the vector's capacity, so later passes push without allocating.
    words.clear();
  }
}

void updateTick(benchmark::State& state) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  auto resources = std::make_unique<qvl::ResourceSystem_c>();
  auto* device = qvl::XAUDIO2AudioDevice_c::Create(
      {256, 2, 44100, 1},
      [](audio::Mixer& mixer) {
        auto* capture = new audio::CaptureOutput();
        capture->Open(mixer);
        return static_cast<audio::Output*>(capture);
      },
      false);
  // A WAV of one second of tone in memory.
  const auto samples = tone(44100, 1, 300.0);
  // The header is written by hand for this one tone; a change to its length, rate or channels in
  // the call above must be carried over into these bytes.
  std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                    'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                    0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                    'd', 'a', 't', 'a', 0x88, 0x58, 1, 0};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
  file.insert(file.end(), bytes, bytes + samples.size() * 2);
  std::unique_ptr<qvl::Stream_c> out(mounts->OpenWrite("memory:bench_tone.wav", false, 0));
  out->Write(file.data(), std::int32_t(file.size()));
  // Destroys the write stream before LoadSound() opens the same name.
  out.reset();
  auto sound = device->LoadSound("memory:bench_tone.wav", false, true);
  for (int i = 0; i < 128; ++i) {
    qvl::PlayDescription_s description;
    description.sound = sound;
    description.positional = i < 64;
    description.position[0] = float(i * 10);
    description.position[2] = 300.0f;
    description.pan = 0.3f;
    device->StartVoice(description);
  }
  // One pass ahead of the loop keeps any work left over from starting the voices out of the
  // timing.
  device->Update(0.0f);
  device->ProcessUpdateTick();
  for (auto _ : state) {
    device->Update(0.0f);
    device->ProcessUpdateTick();
  }
  // The sound came from the device, so the handle is let go before the device is deleted.
  sound.Clear();
  delete device;
}

}  // namespace

BENCHMARK(mixVoices)->Name("mix_128_voices_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(copySampleBytes)->Name("mix_128_voices_10s/base")->Unit(benchmark::kMillisecond);
BENCHMARK(fillAndDrainCommands)->Name("commands_10000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(pushWords)->Name("commands_10000/base")->Unit(benchmark::kMicrosecond);
// Has no base to divide by, so its time is read as it stands.
BENCHMARK(updateTick)->Name("update_tick_128_voices")->Unit(benchmark::kMicrosecond);
