// The animation kit the engine's animation systems run on. The null kit is
// one implementation.
#pragma once

namespace animkit {

class Kit {
 public:
  virtual ~Kit() = default;
  // False when the kit does not start.
  virtual bool Init() = 0;
};

}  // namespace animkit
