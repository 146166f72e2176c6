// Our animation kit: skeletons, clips and bindings in our container format,
// sampled and blended on the calling thread.
#pragma once

#include "platform/animkit/Kit.h"

namespace animkit {

class AnimKit : public Kit {
 public:
  // hardwareThreads 0 asks the machine.
  explicit AnimKit(int hardwareThreads = 0);

  bool Init(Allocator* allocator) override;
  int HardwareThreadCount() const override;
  void CreateThreadPool(int workerCount) override;
  int WorkerCount() const override { return m_workerCount; }

 private:
  int m_hardwareThreads;
  int m_workerCount = 0;
};

}  // namespace animkit
