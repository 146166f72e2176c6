/*
 * Turns tables of text into game records and back by way of one numbering of the record's fields,
 * 0 to 32. Reading splits the text into tokens, finds the field number of each column from the
 * table's kind, and lets setField convert the text and choose the seat. Writing asks fieldText for
 * the fields in order. setField and fieldText must therefore agree on every number, and the column
 * maps have to follow any renumbering.
 */
#include "game/online/GameListTable.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

// Also the column count of the game list's own file, so another field changes that file's layout.
constexpr int kRecordFields = 33;
constexpr int kNone = -1;

// For each column of a table, the record field it supplies (or none).
constexpr int kServerColumns[34] = {0,  5,  6,  11, 4,  kNone, kNone, 1,  kNone, 2,  kNone, 7,
                                    8,  12, 13, 14, 15, 16,    17,    18, 19,    20, 21,    22,
                                    23, 24, 25, 9,  10, 26,    27,    30, 31,    32};
// Seven of the 29 columns carry a field: column 2 fills field 6, seat 1's player key, and column
// 27 fills field 30, the arena. Fields without a column keep the values of a new record.
constexpr int kHeaderColumns[29] = {0,     kNone, 6,     29,    kNone, 2,     kNone, 1,
                                    kNone, 4,     kNone, kNone, kNone, kNone, kNone, kNone,
                                    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                    kNone, kNone, kNone, 30,    kNone};

// Both characters separate alike, so the newline after a header and the TAB after a field mean the
// same to the reader.
bool isSeparator(char c) {
  return c == '\t' || c == '\n';
}

// A decimal number as atoi reads it (leading blanks, a sign, digits),
// clamped to the type's range; 0 when there is none.
template <typename T>
T readNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr unsigned long long kMax = std::numeric_limits<T>::max();
  // A signed type reaches one further below zero than above it: for 32 bits the limit is
  // 2147483647, or 2147483648 after a minus.
  const unsigned long long limit = negative ? kMax + (std::numeric_limits<T>::min() != 0) : kMax;
  unsigned long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned long long>(text[i] - '0');
    // Further digits are not read once the limit is reached, so "9999999999" as a 32-bit number
    // gives 2147483647.
    if (value >= limit) {
      value = limit;
      break;
    }
  }
  if (!negative) return static_cast<T>(value);
  // An unsigned type has no negative values, so any number with a minus becomes 0.
  if constexpr (std::numeric_limits<T>::min() == 0) {
    return 0;
  } else {
    // Negates one less and then subtracts one, so that the lowest value of the type never has to
    // exist as a positive number: 5 gives -4 - 1 = -5.
    return value == 0 ? 0 : static_cast<T>(-static_cast<long long>(value - 1) - 1);
  }
}

std::int32_t readInt(std::string_view text) {
  return readNumber<std::int32_t>(text);
}
// Any number but 0 is true; text without a number is false.
bool readFlag(std::string_view text) {
  return readInt(text) != 0;
}

void setField(MPGameRecord& game, int field, std::string_view text) {
  MPGamePlayerSlot* seat = &game.mPlayers[0];
  // Fields 5 to 29 alternate seat 0 and seat 1 in pairs; 31 and 32 too.
  if ((field >= 5 && field <= 10) || (field >= 14 && field <= 29) || field >= 31) {
    // Each run of pairs starts at its own field, and the distance from it gives the seat: field 9
    // is (9 - 5) % 2 = 0, seat 0, and field 19 is (19 - 14) % 2 = 1, seat 1. Fields 11 to 13 and
    // 30 belong to the game and stay out of the test above.
    const int first = field >= 31 ? 31 : field >= 14 ? 14 : 5;
    seat = &game.mPlayers[(field - first) % 2];
  }
  switch (field) {
    case 0: game.mGameId = readInt(text); break;
    case 1: game.mGameType = text; break;
    case 2: game.mTurn = readInt(text); break;
    case 3: game.mPendingTurnTag = text; break;
    case 4: game.mNoAlerts = readFlag(text); break;
    case 5: case 6: seat->mPlayerKey = text; break;
    case 7: case 8: seat->mGaveUp = readFlag(text); break;
    case 9: case 10: seat->mTurnSubmitted = readFlag(text); break;
    case 11: game.mLastActivity = readNumber<std::uint64_t>(text); break;
    case 12: game.mVisibility = readInt(text); break;
    case 13: game.mTurnLimit = readInt(text); break;
    case 14: case 15: seat->mExtra1 = readInt(text); break;
    case 16: case 17: seat->mExtra2 = readInt(text); break;
    case 18: case 19: seat->mTeamValue = readInt(text); break;
    case 20: case 21: seat->mOnline = readFlag(text); break;
    case 22: case 23: seat->mExtraFlag = readFlag(text); break;
    case 24: case 25: seat->mLastActivity = readNumber<std::uint64_t>(text); break;
    case 26: case 27: seat->mQuickMatchFlag = readFlag(text); break;
    case 28: case 29: seat->mOnlineId = text; break;
    case 30: game.mArena = readInt(text); break;
    case 31: case 32: seat->mDisplayName = text; break;
    default: break;
  }
}

std::string cleanText(const std::string& text) {
  std::string clean = text;
  for (char& c : clean) {
    if (isSeparator(c)) c = ' ';
  }
  return clean;
}

std::string number(long long value) {
  return std::to_string(value);
}

// The counterpart of setField. Flags come out as 0 or 1, and free text goes through cleanText
// because a TAB inside it would shift every later column.
std::string fieldText(const MPGameRecord& game, int field) {
  const MPGamePlayerSlot& seat0 = game.mPlayers[0];
  const MPGamePlayerSlot& seat1 = game.mPlayers[1];
  switch (field) {
    case 0: return number(game.mGameId);
    case 1: return cleanText(game.mGameType);
    case 2: return number(game.mTurn);
    case 3: return cleanText(game.mPendingTurnTag);
    case 4: return number(game.mNoAlerts);
    case 5: return cleanText(seat0.mPlayerKey);
    case 6: return cleanText(seat1.mPlayerKey);
    case 7: return number(seat0.mGaveUp);
    case 8: return number(seat1.mGaveUp);
    case 9: return number(seat0.mTurnSubmitted);
    case 10: return number(seat1.mTurnSubmitted);
    // Not through number, whose signed parameter could not hold the upper half of the unsigned
    // 64-bit range.
    case 11: return std::to_string(game.mLastActivity);
    case 12: return number(game.mVisibility);
    case 13: return number(game.mTurnLimit);
    case 14: return number(seat0.mExtra1);
    case 15: return number(seat1.mExtra1);
    case 16: return number(seat0.mExtra2);
    case 17: return number(seat1.mExtra2);
    case 18: return number(seat0.mTeamValue);
    case 19: return number(seat1.mTeamValue);
    case 20: return number(seat0.mOnline);
    case 21: return number(seat1.mOnline);
    case 22: return number(seat0.mExtraFlag);
    case 23: return number(seat1.mExtraFlag);
    case 24: return std::to_string(seat0.mLastActivity);
    case 25: return std::to_string(seat1.mLastActivity);
    case 26: return number(seat0.mQuickMatchFlag);
    case 27: return number(seat1.mQuickMatchFlag);
    case 28: return cleanText(seat0.mOnlineId);
    case 29: return cleanText(seat1.mOnlineId);
    case 30: return number(game.mArena);
    case 31: return cleanText(seat0.mDisplayName);
    case 32: return cleanText(seat1.mDisplayName);
    default: return std::string();
  }
}

}  // namespace

// "a", TAB, TAB, "b", TAB gives three tokens: "a", an empty one and "b". The tokens are views into
// the text, which must outlive them.
std::vector<std::string_view> splitGameTable(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isSeparator(text[i])) continue;
    tokens.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

bool readGameTable(std::string_view text, GameTable kind, GameTableRead& out) {
  const std::vector<std::string_view> tokens = splitGameTable(text);
  const int columns = kind == GameTable::kGameListFile ? kRecordFields
                      : kind == GameTable::kServerList ? 34
                                                       : 29;
  // The header is one token, so the rest has to divide evenly: a game list file of two games has 1
  // + 2 * 33 = 67 tokens. A header alone passes and gives no games.
  if (tokens.empty() || (tokens.size() - 1) % static_cast<std::size_t>(columns) != 0) return false;
  // Filled apart from out, which is assigned only at the end, so a false return leaves the
  // caller's data untouched.
  GameTableRead read;
  read.header = tokens[0];
  for (std::size_t at = 1; at < tokens.size(); at += static_cast<std::size_t>(columns)) {
    MPGameRecord game;
    for (int column = 0; column < columns; ++column) {
      const int field = kind == GameTable::kGameListFile ? column
                        : kind == GameTable::kServerList ? kServerColumns[column]
                                                         : kHeaderColumns[column];
      // Columns without a field are skipped, which leaves the record's default there.
      if (field != kNone) setField(game, field, tokens[at + static_cast<std::size_t>(column)]);
    }
    read.games.push_back(std::move(game));
  }
  out = std::move(read);
  return true;
}

std::string writeGameListTable(const std::vector<MPGameRecord>& games) {
  std::string text = "GameList|" + std::to_string(kGameListVersion) + "\n";
  for (const MPGameRecord& game : games) {
    for (int field = 0; field < kRecordFields; ++field) {
      // The order of the field numbers is the column order, which is why reading this file needs
      // no map.
      text += fieldText(game, field);
      text += '\t';
    }
  }
  return text;
}
