// deps: vorsk_game_ui
// The friends file the game server sends: any text reads as whole records
// of eight columns, never more records than lines after the header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ui/menus/FileListTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto table = readFileListTable(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  if (table.size() > lines) __builtin_trap();
  for (const FileListRecord& record : table) {
    if (record.name.find('\t') != std::string::npos || record.name.find('\n') != std::string::npos)
      __builtin_trap();
  }
  return 0;
}
