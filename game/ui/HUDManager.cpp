#include "game/ui/HUDManager.h"

namespace {

HUDManager_c* g_hud = nullptr;

}  // namespace

HUDManager_c* HUDManager_c::Create() {
  if (!g_hud) g_hud = new HUDManager_c();
  return g_hud;
}

void HUDManager_c::SetHintStrings(const HintStringList& hints, bool forced) {
  m_hints = hints;
  m_hints.forced = forced;
}

HUDManager_c* getHUDManager() {
  return g_hud;
}

void destroyHUDManager() {
  delete g_hud;
  g_hud = nullptr;
}
