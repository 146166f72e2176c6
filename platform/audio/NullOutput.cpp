#include "platform/audio/NullOutput.h"

namespace audio {

NullOutput* NullOutput::Create(std::uint32_t sampleRate, std::uint32_t channels) {
  if (sampleRate == 0 || channels == 0) return nullptr;
  return new NullOutput(sampleRate, channels);
}

void NullOutput::Render(float* samples, std::uint32_t frames) {
  for (std::uint64_t i = 0; i < std::uint64_t(frames) * m_channels; ++i) samples[i] = 0.0f;
  m_rendered += frames;
}

}  // namespace audio
