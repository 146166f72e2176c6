// The null output: a pacing thread renders a quantum into a discard buffer
// every 10 ms, so voices finish and streams refill in real time as they
// would with sound, and nothing is heard.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/Output.h"

namespace audio {

class NullOutput : public Output {
 public:
  ~NullOutput() override { Close(); }
  bool Open(Mixer& mixer) override;
  void Close() override;
  const char* GetName() const override { return "null"; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  // The pacing thread waits on this, so that closing wakes it at once.
  std::mutex m_waitLock;
  std::condition_variable m_wake;
};

}  // namespace audio
