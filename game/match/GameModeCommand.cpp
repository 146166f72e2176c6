// The game mode named among the stored multiplayer commands.
#include <cstring>

#include "game/match/VorskManager.h"

const char* VorskManager::findGameModeCommand() const {
  static constexpr char kKey[] = "$gameMode ";
  for (int i = 0; i < getCommandCount(); ++i) {
    const char* found = std::strstr(getCommand(i).c_str(), kKey);
    if (found != nullptr) return found + sizeof(kKey) - 1;
  }
  return nullptr;
}
