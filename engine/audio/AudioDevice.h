// qvl::AudioDevice_c and qvl::XAUDIO2AudioDevice_c: the audio device the
// game's sounds play on. It runs on the platform's null output, which
// renders silence.
#pragma once

#include <cstdint>

#include "engine/core/thread/EngineSystem.h"
#include "platform/audio/NullOutput.h"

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
  ::audio::NullOutput* GetOutput() const { return m_output; }

 protected:
  explicit AudioDevice_c(::audio::NullOutput* output) : m_output(output) {}

 private:
  ::audio::NullOutput* m_output;
};

class XAUDIO2AudioDevice_c : public AudioDevice_c {
 public:
  // The started device, registered for per-frame update, or null when the
  // output refuses the format.
  static XAUDIO2AudioDevice_c* Create(const AudioDeviceInit_s& init);

 private:
  explicit XAUDIO2AudioDevice_c(::audio::NullOutput* output) : AudioDevice_c(output) {}
};

}  // namespace qvl
