// The capture output of the tests: it renders only when asked, on the
// calling thread (voice callbacks run inside Render), and keeps every sample
// it rendered for the test to read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Output.h"

namespace audio {

class CaptureOutput : public Output {
 public:
  bool Open(Mixer& mixer) override;
  void Close() override { m_mixer = nullptr; }
  const char* GetName() const override { return "capture"; }

  // Renders frames of stereo; nothing when the output is not open.
  void Render(std::uint32_t frames);
  // Every rendered sample, interleaved left and right.
  const std::vector<float>& GetSamples() const { return m_samples; }
  void ClearSamples() { m_samples.clear(); }

 private:
  Mixer* m_mixer = nullptr;
  std::vector<float> m_samples;
};

}  // namespace audio
