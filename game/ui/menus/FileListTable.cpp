#include "game/ui/menus/FileListTable.h"

#include <cstdlib>
#include <string>

namespace {

std::int32_t number(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

std::vector<FileListRecord> readFileListTable(std::string_view text) {
  std::vector<FileListRecord> table;
  bool header = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> columns;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      columns.emplace_back(line.substr(start, tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (columns.size() < 8) continue;
    FileListRecord record;
    record.name = columns[0];
    record.flagA = number(columns[1]) != 0;
    record.flagB = number(columns[2]) != 0;
    record.valueC = number(columns[3]);
    record.flagD = number(columns[4]) != 0;
    record.valueE = number(columns[5]);
    record.valueF = number(columns[6]);
    record.valueG = number(columns[7]);
    table.push_back(record);
  }
  return table;
}
