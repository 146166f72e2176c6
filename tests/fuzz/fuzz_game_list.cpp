// deps: vorsk_game_online
// The game list's tables from a file or the server: each of the three readers
// takes only whole tables, and a game-list file it wrote reads back as the
// same games.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/online/GameListTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (GameTable kind : {GameTable::kGameListFile, GameTable::kServerList, GameTable::kTurnHeader}) {
    GameTableRead read;
    if (!readGameTable(text, kind, read)) continue;
    GameTableRead again;
    if (!readGameTable(writeGameListTable(read.games), GameTable::kGameListFile, again) ||
        again.games.size() != read.games.size())
      __builtin_trap();
    for (std::size_t i = 0; i < read.games.size(); ++i) {
      if (!again.games[i].FullyEquals(read.games[i])) __builtin_trap();
    }
  }
  return 0;
}
