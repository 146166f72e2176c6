#include "game/campaign/QVLHJSaveGame.h"

#include "platform/script/ConsoleVariables.h"

void QVLHJSaveGame_c::SavePrefsFile(int /*mode*/) {
  ++m_saves;
}

std::string QVLHJSaveGame_c::ReadCurrentProfile() const {
  const char* profile = Con::getVariable("$pref::cup::currentProfile");
  return profile ? profile : "";
}
