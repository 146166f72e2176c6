#include "platform/script/PlatformInput.h"

namespace Input {
namespace {

InputManager* g_manager = nullptr;
bool g_active = false;

// The slot owns its manager: one that is still enabled is disabled first,
// and either way it is deleted with the slot cleared, so none is leaked.
void deleteManager() {
  if (g_manager != nullptr && g_manager->isEnabled()) g_manager->disable();
  delete g_manager;
  g_manager = nullptr;
}

}  // namespace

void init() {
  deleteManager();
  g_active = false;
}

void destroy() {
  deleteManager();
}

void process() {
  if (g_manager != nullptr) g_manager->process();
}

void setManager(InputManager* manager) {
  g_manager = manager;
}

InputManager* getManager() {
  return g_manager;
}

void setActive(bool active) {
  g_active = active;
}

bool isActive() {
  return g_active;
}

}  // namespace Input
