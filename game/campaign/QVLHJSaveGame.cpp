#include "game/campaign/QVLHJSaveGame.h"

namespace {

QVLHJSaveGame_c* g_prefs = nullptr;

}  // namespace

QVLHJSaveGame_c* QVLHJSaveGame_c::Create() {
  if (!g_prefs) g_prefs = new QVLHJSaveGame_c();
  return g_prefs;
}

QVLHJSaveGame_c* QVLHJSaveGame_c::GetInstance() {
  return g_prefs;
}

void QVLHJSaveGame_c::Destroy() {
  delete g_prefs;
  g_prefs = nullptr;
}

void QVLHJSaveGame_c::SavePrefsFile(int /*mode*/) {
  ++m_saves;
}
