// The table of the friends file the game server sends ("vorsk/flist.txt"):
// a header line, then one line per friend of eight TAB-separated columns
// (the friend's id, online, in this game, persona state and four further
// values). Shorter lines are skipped; a number that is not one, or lies
// beyond 32 bits, reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileListRecord {
  std::string name;
  bool flagA = false;
  bool flagB = false;
  std::int32_t valueC = 0;
  bool flagD = false;
  std::int32_t valueE = 0;
  std::int32_t valueF = 0;
  std::int32_t valueG = 0;
};

std::vector<FileListRecord> readFileListTable(std::string_view text);
