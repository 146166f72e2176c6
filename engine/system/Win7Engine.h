// The engine variant the program creates: its frame timer runs on the
// performance counter and its tick source is the system's millisecond clock.
#pragma once

#include "engine/system/Engine.h"

namespace qvl {

class Win7Engine_c : public Engine_c {
 public:
  static Win7Engine_c* Create();

  // The base Init, then the device-change event manager.
  bool Init(int argc, char** argv) override;
  std::uint32_t GetTickCountMs() override;

 private:
  Win7Engine_c() = default;
};

}  // namespace qvl
