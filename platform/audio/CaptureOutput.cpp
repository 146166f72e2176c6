/*
 * Appends each requested stretch of mixed stereo to one growing vector, so successive renders
 * follow on without a gap.
 */
#include "platform/audio/CaptureOutput.h"

#include "platform/audio/Mixer.h"

namespace audio {

bool CaptureOutput::Open(Mixer& mixer) {
  m_mixer = &mixer;
  return true;
}

void CaptureOutput::Render(std::uint32_t frames) {
  if (!m_mixer) return;
  const std::size_t start = m_samples.size();
  m_samples.resize(start + std::size_t(frames) * kMixChannels);
  m_mixer->Render(m_samples.data() + start, frames);
}

}  // namespace audio
