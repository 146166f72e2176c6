// The SDL2 audio output of players: 44,100 Hz float stereo in blocks of 512
// frames, rendered by the mixer on SDL's audio thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio/Output.h"

namespace audio {

class SdlOutput : public Output {
 public:
  ~SdlOutput() override { Close(); }
  // False when SDL has no audio driver or no device opens.
  bool Open(Mixer& mixer) override;
  void Close() override;
  const char* GetName() const override { return "sdl"; }
  // How many blocks SDL asked for since the output opened.
  std::uint64_t GetCallbackCount() const { return m_callbacks; }

 private:
  static void Fill(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t m_device = 0;
  Mixer* m_mixer = nullptr;
  std::atomic<std::uint64_t> m_callbacks{0};
};

}  // namespace audio
