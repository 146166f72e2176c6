// MPGameList_c: the list of multiplayer games as the game server describes
// them. Each game is one record of 29 text fields; records travel as text
// whose fields are separated by tab or line-feed characters, each record
// introduced by the word "Game". A turn archive's "Header.txt" holds the
// fields of one record without that word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MPGameRecord_s {
  static constexpr int kFieldCount = 29;

  std::array<std::string, kFieldCount> fields;

  // The field as text; empty outside 0..28.
  const std::string& text(int index) const;
  // The field's leading decimal number (an optional sign, then digits, as
  // atoi reads it, clamped to the 32-bit range); 0 when there is none.
  std::int32_t number(int index) const;
  // Field 0.
  std::int32_t gameId() const { return number(0); }
};

class MPGameList_c {
 public:
  // Parses the text of game records, each "Game" followed by 29 fields,
  // appending every complete record in order. Parsing stops at the first
  // word that does not introduce a record and at a record cut short; the
  // records before stay. Returns the number of records appended.
  int parseRecords(std::string_view text);
  // The header text of a turn archive: one record without its "Game" word.
  int parseGameRecord(std::string_view fields);

  int count() const { return static_cast<int>(m_records.size()); }
  // Record index, or null outside the list.
  const MPGameRecord_s* record(int index) const;
  // The first record with that game id, or null.
  const MPGameRecord_s* findGame(std::int32_t gameId) const;

 private:
  std::vector<MPGameRecord_s> m_records;
};
