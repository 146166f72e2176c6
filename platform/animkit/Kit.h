// The animation kit the engine's animation systems run on. The null kit and
// our own kit (AnimKit) are its implementations.
#pragma once

#include "platform/animkit/Memory.h"

namespace animkit {

class Kit {
 public:
  virtual ~Kit() = default;
  // Starts the kit with every block it takes from now on drawn from the
  // allocator. Kit errors are dropped, never shown. False when the kit does
  // not start.
  virtual bool Init(Allocator* allocator) = 0;
  // The number of hardware threads, at least 1.
  virtual int HardwareThreadCount() const = 0;
  // Makes the kit's worker pool with the number of workers.
  virtual void CreateThreadPool(int workerCount) = 0;
  // The workers of the pool; 0 before it is made.
  virtual int WorkerCount() const = 0;
};

}  // namespace animkit
