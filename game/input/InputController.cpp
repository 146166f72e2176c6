#include "game/input/InputController.h"

namespace {

InputController_c* g_controller = nullptr;

}  // namespace

InputController_c* InputController_c::Create() {
  if (!g_controller) g_controller = new InputController_c();
  return g_controller;
}

InputController_c* InputController_c::Instance() {
  return g_controller;
}

void InputController_c::Destroy() {
  delete g_controller;
  g_controller = nullptr;
}

void InputController_c::SetMode(int mode, float /*blend*/) {
  m_mode = mode;
}
