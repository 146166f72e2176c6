// A device over the capture output with its threads not started and a fake
// millisecond clock: a test runs the game thread's hand-over, the stream
// fills and the update thread's pass itself, frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/audio/support/AudioTestFiles.h"
#include "engine/audio/Voice.h"
#include "engine/audio/XAUDIO2AudioDevice.h"
#include "engine/components/ResourceSystem.h"
#include "engine/files/MountManager.h"
#include "platform/audio/CaptureOutput.h"

namespace audiotest {

inline std::uint32_t g_nowMs = 1000;
inline std::uint32_t fakeClock() {
  return g_nowMs;
}

class AudioDeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nowMs = 1000;
    qvl::MountManager_c::Create();
    resources = new qvl::ResourceSystem_c();
    capture = new ::audio::CaptureOutput();
    device = qvl::XAUDIO2AudioDevice_c::Create(
        {256, 2, 44100, 1},
        [this](::audio::Mixer& mixer) {
          capture->Open(mixer);
          return capture;
        },
        false);
    ASSERT_NE(device, nullptr);
    device->SetClock(&fakeClock);
    frame();  // the routing commands of Init
  }
  void TearDown() override {
    delete device;
    delete resources;
  }

  // One game frame and one update pass; the clock moves on by ms.
  void frame(std::uint32_t ms = 33) {
    g_nowMs += ms;
    device->Update(0.033f);
    device->FillStreamRequests();
    device->ProcessUpdateTick();
  }
  // Renders frames of output after the frame.
  void frameAndRender(std::uint32_t frames = 1470, std::uint32_t ms = 33) {
    frame(ms);
    capture->Render(frames);
  }

  qvl::AudioRef_c<qvl::Sound_c> load(const std::string& path, const Bytes& bytes,
                                     bool streamed = false, bool looping = false) {
    writeFile(path, bytes);
    return device->LoadSound(path.c_str(), streamed, looping);
  }

  qvl::PlayDescription_s describe(const qvl::AudioRef_c<qvl::Sound_c>& sound, float volume = 1.0f) {
    qvl::PlayDescription_s description;
    description.sound = sound;
    description.volume = volume;
    return description;
  }

  const std::vector<float>& samples() const { return capture->GetSamples(); }

  qvl::ResourceSystem_c* resources = nullptr;
  ::audio::CaptureOutput* capture = nullptr;
  qvl::XAUDIO2AudioDevice_c* device = nullptr;
};

}  // namespace audiotest
