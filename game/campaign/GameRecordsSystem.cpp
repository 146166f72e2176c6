/*
 * Keeps a list in memory of match results against named opponents and answers questions about it
 * for the scripts. The console functions turn their text arguments into numbers and go through
 * small helpers, which look up the system and cope with its absence. Records are only appended, so
 * repeated results pile up and a query is a linear search that stops at the first match.
 */
#include "game/campaign/GameRecordsSystem.h"

#include <cstdlib>

#include "game/campaign/ConsoleRegistration.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

CONSOLE_FILE(Con::registerGameRecordsSystem);

GameRecordsSystem_c* GameRecordsSystem_c::Create() {
  GameRecordsSystem_c* system = new GameRecordsSystem_c();
  system->Register(true);
  return system;
}

int GameRecordsSystem_c::AddResult(const char* opponentName, int modeCode, int result) {
  // A null name is stored as "", so such a record is found by asking for "" but not by asking for
  // null, which the queries answer with false.
  m_records.push_back({opponentName ? opponentName : "", modeCode, result});
  return static_cast<int>(m_records.size());
}

bool GameRecordsSystem_c::HasResultAgainst(const char* opponentName, int result) const {
  if (!opponentName) return false;
  for (const GameResultRecord& record : m_records) {
    // The cheap number test comes first. The name test compares the characters of the string, not
    // pointers.
    if (record.result == result && record.opponentName == opponentName) return true;
  }
  return false;
}

bool GameRecordsSystem_c::HasResultAgainstForMode(const char* opponentName, int result,
                                                  int modeCode) const {
  if (!opponentName) return false;
  for (const GameResultRecord& record : m_records) {
    // The mode code must match exactly, so the flag-clear and flag-set variants of a mode are
    // separate: a win stored under 3 is not found when asking for 4.
    if (record.result == result && record.modeCode == modeCode &&
        record.opponentName == opponentName) {
      return true;
    }
  }
  return false;
}

GameRecordsSystem_c* getGameRecords() {
  return GameRecordsSystem_c::GetInstance();
}

namespace {

int addResult(const char* name, int modeCode, int result) {
  GameRecordsSystem_c* records = getGameRecords();
  // AddResult answers at least 1, so 0 tells the caller that no system exists and nothing was
  // stored.
  return records ? records->AddResult(name, modeCode, result) : 0;
}

// The record of a match of the mode whose codes are first (flag clear) and
// first + 1 (flag set).
int addModeResult(int firstCode, const char** argv) {
  // For Secure the first code is 3, so a set flag stores 4 and a clear one 3. The arguments start
  // at argv[1], as argv[0] is the function's own name.
  return addResult(argv[1], firstCode + (Con::toBool(argv[2]) ? 1 : 0), std::atoi(argv[3]));
}

bool hasResult(const char* name, int result) {
  const GameRecordsSystem_c* records = getGameRecords();
  // Without a system the answer is false, the same as for an opponent with no matching record.
  return records && records->HasResultAgainst(name, result);
}

bool hasResultForMode(const char* name, int result, const char* modeCode) {
  const GameRecordsSystem_c* records = getGameRecords();
  return records && records->HasResultAgainstForMode(name, result, std::atoi(modeCode));
}

}  // namespace

// (opponent, mode code, result): the number of records after adding it.
CONSOLE_FUNCTION(AddResultToLog, int, 4, 4, "AddResultToLog(opponent, modeCode, result)") {
  return addResult(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
}

// (opponent, flag, result): the same with the mode's code for the flag.
CONSOLE_FUNCTION(MultiplayerGameRecordsExtermination, int, 4, 4, "(opponent, flag, result)") {
  // The first codes passed here and below are odd and two apart, which leaves room for each mode's
  // flag-set code; a new mode would have to keep clear of both.
  return addModeResult(1, argv);
}
CONSOLE_FUNCTION(MultiplayerGameRecordsSecure, int, 4, 4, "(opponent, flag, result)") {
  return addModeResult(3, argv);
}
CONSOLE_FUNCTION(MultiplayerGameRecordsDisputed, int, 4, 4, "(opponent, flag, result)") {
  return addModeResult(5, argv);
}
CONSOLE_FUNCTION(MultiplayerGameRecordsHostage, int, 4, 4, "(opponent, flag, result)") {
  return addModeResult(7, argv);
}
CONSOLE_FUNCTION(MultiplayerGameRecordsCharge, int, 4, 4, "(opponent, flag, result)") {
  return addModeResult(9, argv);
}

// (opponent): a record of that exact name has the result.
CONSOLE_FUNCTION(HasPrevouslyWonAgainstPlayer, bool, 2, 2, "(opponent)") {
  // The literals 1, 0 and -1 in these queries must match the results the scripts record, since
  // AddResult stores the number unchecked.
  return hasResult(argv[1], 1);
}
CONSOLE_FUNCTION(HasPrevouslyDrawAgainstPlayer, bool, 2, 2, "(opponent)") {
  return hasResult(argv[1], 0);
}
CONSOLE_FUNCTION(HasPrevouslyLostAgainstPlayer, bool, 2, 2, "(opponent)") {
  return hasResult(argv[1], -1);
}

// (opponent, mode code): the same in one mode.
CONSOLE_FUNCTION(HasPrevouslyWonAgainstPlayerForGameMode, bool, 3, 3, "(opponent, modeCode)") {
  // The mode code already includes the flag, so asking about a whole mode takes two calls, for
  // instance with 1 and 2 for Extermination.
  return hasResultForMode(argv[1], 1, argv[2]);
}
CONSOLE_FUNCTION(HasPrevouslyDrawAgainstPlayerForGameMode, bool, 3, 3, "(opponent, modeCode)") {
  return hasResultForMode(argv[1], 0, argv[2]);
}
CONSOLE_FUNCTION(HasPrevouslyLostAgainstPlayerForGameMode, bool, 3, 3, "(opponent, modeCode)") {
  return hasResultForMode(argv[1], -1, argv[2]);
}
