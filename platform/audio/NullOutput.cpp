/*
 * A worker thread calls Render against a steady-clock deadline until the running flag falls; Close
 * joins it.
 */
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
      // Stepping from the previous deadline, not from now, keeps render time from adding up as
      // drift.
      next += std::chrono::milliseconds(10);
      std::unique_lock<std::mutex> hold(m_waitLock);
      m_wake.wait_until(hold, next, [this] { return !m_running; });
    }
  });
  return true;
}

void NullOutput::Close() {
  {
    // Changing the flag under the waiter's lock keeps the notification from falling between its
    // test and its sleep.
    std::lock_guard<std::mutex> hold(m_waitLock);
    m_running = false;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace audio
