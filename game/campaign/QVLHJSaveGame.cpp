#include "game/campaign/QVLHJSaveGame.h"

void QVLHJSaveGame_c::SavePrefsFile(int /*mode*/) {
  ++m_saves;
}
