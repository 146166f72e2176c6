#include "platform/animkit/AnimKit.h"

#include <thread>

namespace animkit {

AnimKit::AnimKit(int hardwareThreads) : m_hardwareThreads(hardwareThreads) {}

bool AnimKit::Init(Allocator* allocator) {
  setAllocator(allocator);
  return true;
}

int AnimKit::HardwareThreadCount() const {
  if (m_hardwareThreads > 0) return m_hardwareThreads;
  const unsigned machine = std::thread::hardware_concurrency();
  return machine > 0 ? static_cast<int>(machine) : 1;
}

void AnimKit::CreateThreadPool(int workerCount) {
  // The pool only records its size: nothing submits jobs to the kit, since
  // every skeleton is sampled and blended by its owner on the main thread,
  // so no worker thread is started.
  m_workerCount = workerCount > 0 ? workerCount : 0;
}

}  // namespace animkit
