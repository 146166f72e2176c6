// The null animation kit: it starts, has one hardware thread and no workers,
// and holds no skeletons or clips.
#pragma once

#include "platform/animkit/Kit.h"

namespace animkit {

class NullAnimKit : public Kit {
 public:
  bool Init(Allocator*) override { return true; }
  int HardwareThreadCount() const override { return 1; }
  void CreateThreadPool(int) override {}
  int WorkerCount() const override { return 0; }
};

}  // namespace animkit
