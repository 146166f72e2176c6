#include "game/input/InputController.h"

void InputController_c::SetMode(int mode, float /*blend*/) {
  m_mode = mode;
}
