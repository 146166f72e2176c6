#include "platform/audio/NullOutput.h"

#include <chrono>

#include "platform/audio/Mixer.h"

namespace audio {

bool NullOutput::Open(Mixer& mixer) {
  Close();
  m_running = true;
  m_thread = std::thread([this, &mixer] {
    float discard[kQuantumFrames * kMixChannels];
    auto next = std::chrono::steady_clock::now();
    while (m_running) {
      mixer.Render(discard, kQuantumFrames);
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });
  return true;
}

void NullOutput::Close() {
  m_running = false;
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace audio
