// qvl::AudioDevice_c and qvl::XAUDIO2AudioDevice_c: the audio device the
// game's sounds play on, over the audio output the program chose at
// start-up.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"
#include "platform/audio/Output.h"

namespace qvl {

struct AudioDeviceInit_s {
  std::uint32_t voices;
  std::uint32_t channels;
  std::uint32_t sampleRate;
  std::uint32_t flags;
};

class AudioDevice_c : public TEngineSystem_c<AudioDevice_c> {
 public:
  ~AudioDevice_c() override { delete m_output; }
  ::audio::Output* GetOutput() const { return m_output; }

 protected:
  explicit AudioDevice_c(::audio::Output* output) : m_output(output) {}

 private:
  ::audio::Output* m_output;
};

class XAUDIO2AudioDevice_c : public AudioDevice_c {
 public:
  // The output in the format of init, made by the program's chosen back end;
  // null when the back end refuses the format.
  using OutputFactory_t = ::audio::Output* (*)(std::uint32_t sampleRate, std::uint32_t channels);

  // The started device over the output the factory makes, registered for
  // per-frame update, or null when the output refuses the format.
  static XAUDIO2AudioDevice_c* Create(const AudioDeviceInit_s& init, OutputFactory_t makeOutput);

 private:
  explicit XAUDIO2AudioDevice_c(::audio::Output* output) : AudioDevice_c(output) {}
};

}  // namespace qvl
