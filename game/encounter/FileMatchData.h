// What an encounter file holds for the match beside the encounter itself: the
// multiplayer commands, the turn records and the theme. A live read hands them
// to the match; an encounter read on the side keeps its own, so that writing
// it again writes the file's and not the live match's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/TurnRecordList.h"

struct FileMatchData {
  std::vector<std::string> commands;
  TurnRecordList turnRecords;
  std::int32_t theme = 0;
};
