/*
 * Cuts the text into lines and the lines into columns through views, and copies only the name into
 * the record. The first line is dropped whatever it holds, and input without a second line gives
 * an empty table.
 */
#include "game/ui/menus/FileListTable.h"

#include <charconv>
#include <string>

namespace {

// A decimal number as strtol reads one (blanks and a sign first, digits up
// to the first other character); 0 for no digits or a number beyond 32 bits.
std::int32_t number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // from_chars accepts a minus sign but no plus sign, so "+12" has to lose its plus to read as 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

}  // namespace

std::vector<FileListRecord> readFileListTable(std::string_view text) {
  std::vector<FileListRecord> table;
  bool header = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline must empty the text here: npos + 1 wraps to 0 and would read
    // the same line for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      continue;
    }
    std::string_view columns[8];
    std::size_t found = 0;
    for (std::size_t start = 0; found < 8;) {
      // The loop stops after eight columns, so a ninth and later ones are ignored, while "a", TAB,
      // "b" gives two and the line is skipped.
      const std::size_t tab = line.find('\t', start);
      columns[found++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (found < 8) continue;
    FileListRecord record;
    record.name = std::string(columns[0]);
    record.flagA = number(columns[1]) != 0;
    record.flagB = number(columns[2]) != 0;
    record.valueC = number(columns[3]);
    record.flagD = number(columns[4]) != 0;
    record.valueE = number(columns[5]);
    record.valueF = number(columns[6]);
    record.valueG = number(columns[7]);
    table.push_back(std::move(record));
  }
  return table;
}
