// The audio output the engine's device renders into: its format and the
// rendering of a block of frames. The null output, which renders silence, is
// one implementation.
#pragma once

#include <cstdint>

namespace audio {

class Output {
 public:
  virtual ~Output() = default;
  virtual std::uint32_t GetSampleRate() const = 0;
  virtual std::uint32_t GetChannels() const = 0;
  // Fills frames × channels samples.
  virtual void Render(float* samples, std::uint32_t frames) = 0;
};

}  // namespace audio
