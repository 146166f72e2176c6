// qvl::InputInterfaceSystem_c: the input-caller registry that the game's
// input code registers with. No callers exist yet, so it only takes part in
// the frame.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class InputInterfaceSystem_c : public TEngineSystem_c<InputInterfaceSystem_c> {
 public:
  // Creates the system and registers it for per-frame update.
  static InputInterfaceSystem_c* Create();

 private:
  InputInterfaceSystem_c() = default;
};

}  // namespace qvl
