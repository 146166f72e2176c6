/*
 * Holds a single global hook; setting another replaces it, and setting null silences events.
 */
#include "game/presentation/cameras/CameraTutorialHook.h"

namespace {

CameraTutorialHook g_hook = nullptr;

}  // namespace

void setCameraTutorialHook(CameraTutorialHook hook) {
  g_hook = hook;
}

void postCameraTutorialEvent(int eventType) {
  if (g_hook != nullptr) g_hook(eventType);
}
