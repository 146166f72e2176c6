// The text tables that carry game records: the game list's own file (33
// columns, one per record field), the game server's lists (34 columns) and
// a turn file's header (29 columns). A table is one text split at every TAB
// or newline; an empty field between two separators is a field, a separator
// at the very end starts none. The first token is the table's header; the
// rest must be whole groups of the table's columns, one group per game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/online/MPGameRecord.h"

enum class GameTable { kGameListFile, kServerList, kTurnHeader };

struct GameTableRead {
  std::string header;
  std::vector<MPGameRecord> games;
};

// Splits the text into its tokens.
std::vector<std::string_view> splitGameTable(std::string_view text);

// Reads the text as a table of that kind; false (and nothing read) when it
// has no token or its fields are no whole number of groups.
bool readGameTable(std::string_view text, GameTable kind, GameTableRead& out);

// The game list's file: "GameList|5", a newline, then the 33 fields of each
// game, each followed by a TAB. TABs and newlines inside texts become
// spaces, so that no text can shift the columns.
std::string writeGameListTable(const std::vector<MPGameRecord>& games);

// The game list file's version and a header's word for it.
inline constexpr int kGameListVersion = 5;
