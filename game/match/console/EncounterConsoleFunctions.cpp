// The console functions that work on encounter files by path.
#include <string>

#include "game/encounter/Encounter.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerEncounterConsoleFunctions);

namespace {

// (filename): the file's header text; empty when it opens nowhere.
const char* readEncHeader(int, const char** argv) {
  return Encounter::readHeader(argv[1]);
}

// (filename, header): the encounter at the path with its name set to the
// header, saved back to the same path in "memory:".
const char* writeEncHeader(int, const char** argv) {
  Encounter encounter;
  std::string error;
  if (!encounter.load(argv[1], false, false, true, &error)) {
    logConsoleRefusal(argv[0], error);
    return "";
  }
  encounter.name = StringTable::insert(argv[2]);
  if (!encounter.saveTo(argv[1], false))
    logConsoleRefusal(argv[0], std::string(argv[1]) + ": cannot be written");
  return "";
}

const ConsoleRow kEncounterRows[] = {
    {"readEncHeader", 1, "(filename)", &readEncHeader},
    {"writeEncHeader", 2, "(filename, header)", &writeEncHeader},
};

}  // namespace

CONSOLE_FILE_STEP(encounterRowsStep, registerConsoleRows(kEncounterRows));
