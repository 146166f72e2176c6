// The null audio output: it accepts a format and renders silence on demand,
// counting the frames it was asked for.
#pragma once

#include <cstdint>

#include "platform/audio/Output.h"

namespace audio {

class NullOutput : public Output {
 public:
  // Null when the format is unusable (no channels or no sample rate).
  static NullOutput* Create(std::uint32_t sampleRate, std::uint32_t channels);

  std::uint32_t GetSampleRate() const override { return m_sampleRate; }
  std::uint32_t GetChannels() const override { return m_channels; }
  // Fills frames × channels samples with silence.
  void Render(float* samples, std::uint32_t frames) override;
  std::uint64_t GetRenderedFrames() const { return m_rendered; }

 private:
  NullOutput(std::uint32_t sampleRate, std::uint32_t channels)
      : m_sampleRate(sampleRate), m_channels(channels) {}

  std::uint32_t m_sampleRate;
  std::uint32_t m_channels;
  std::uint64_t m_rendered = 0;
};

}  // namespace audio
