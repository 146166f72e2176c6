// The console functions that merge two sides' turn files.
#include <string>

#include "game/match/console/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/sim/TurnFileMerge.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerTurnFileConsoleFunctions);

namespace {

// (file 1, file 2, output name): the next turn's encounter from both sides'
// turns; true when it was written.
const char* collateTurnFiles(int, const char** argv) {
  std::string error;
  const bool merged = mergeTurnFiles(argv[1], argv[2], argv[3], nullptr, true, 1, &error);
  if (!merged) logConsoleRefusal(argv[0], error);
  return Con::getBoolArg(merged);
}

// (file 1, file 2, output name, info text, kind): the same merge without
// moving the turn on, named by the info text.
const char* mergeTurnFilesRow(int, const char** argv) {
  std::string error;
  const bool merged =
      mergeTurnFiles(argv[1], argv[2], argv[3], argv[4], false, Con::toInt(argv[5]), &error);
  if (!merged) logConsoleRefusal(argv[0], error);
  return Con::getBoolArg(merged);
}

const ConsoleRow kTurnFileRows[] = {
    {"collateTurnFiles", 3, "(file1, file2, outputName)", &collateTurnFiles},
    {"mergeTurnFiles", 5, "(file1, file2, outputName, infoText, kind)", &mergeTurnFilesRow},
};

}  // namespace

CONSOLE_FILE_STEP(turnFileRowsStep, registerConsoleRows(kTurnFileRows));
