#include "game/online/MPGameList.h"

#include <limits>

namespace {

const std::string kEmpty;

bool isSeparator(char c) {
  return c == '\t' || c == '\n';
}

// Splits the text at every separator; n separators give n + 1 fields.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isSeparator(text[i])) continue;
    fields.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

}  // namespace

const std::string& MPGameRecord_s::text(int index) const {
  if (index < 0 || index >= kFieldCount) return kEmpty;
  return fields[static_cast<std::size_t>(index)];
}

std::int32_t MPGameRecord_s::number(int index) const {
  const std::string& field = text(index);
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\r')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  std::int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

int MPGameList_c::parseRecords(std::string_view text) {
  const std::vector<std::string_view> fields = splitFields(text);
  int added = 0;
  std::size_t at = 0;
  while (at < fields.size() && fields[at] == "Game" &&
         fields.size() - at - 1 >= MPGameRecord_s::kFieldCount) {
    MPGameRecord_s record;
    for (int i = 0; i < MPGameRecord_s::kFieldCount; ++i) {
      record.fields[static_cast<std::size_t>(i)] = std::string(fields[at + 1 + i]);
    }
    m_records.push_back(std::move(record));
    at += 1 + MPGameRecord_s::kFieldCount;
    ++added;
  }
  return added;
}

int MPGameList_c::parseGameRecord(std::string_view fields) {
  std::string text = "Game\n";
  text.append(fields);
  return parseRecords(text);
}

const MPGameRecord_s* MPGameList_c::record(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return &m_records[static_cast<std::size_t>(index)];
}

const MPGameRecord_s* MPGameList_c::findGame(std::int32_t gameId) const {
  for (const MPGameRecord_s& record : m_records) {
    if (record.gameId() == gameId) return &record;
  }
  return nullptr;
}
