// The console functions of the opponent process: starting the planning copy
// of the program, the private folder the two exchange files through, and
// lowering or raising process priorities so that the
// planning copy does not starve the game.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/ConsoleTable.h"
#include "game/match/OpponentFolder.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/CommandLine.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerOpponentProcessConsoleFunctions);

namespace {

constexpr const char* kChildSwitch = "-aiProcess";

// The parent's entry script and key=value settings; its switches stay behind.
std::vector<std::string> childArguments() {
  std::vector<std::string> arguments;
  const std::vector<std::string> all = os::processCommandLine();
  for (std::size_t i = 1; i < all.size(); ++i) {
    const std::string& argument = all[i];
    const bool isSwitch = !argument.empty() && argument[0] == '-' &&
                          argument.find('=') == std::string::npos;
    if (!isSwitch) arguments.push_back(argument);
  }
  arguments.push_back(kChildSwitch);
  return arguments;
}

// (): starts this program again as the opponent process, with a fresh
// private folder mounted as "opponent:" in both; "1" when it started.
const char* startAIProcess(int, const char** argv) {
  const std::string program = os::executablePath();
  if (program.empty()) {
    logConsoleRefusal(argv[0], "the running executable is not known");
    return "0";
  }
  std::string error;
  if (!OpponentFolder::create(error)) {
    logConsoleRefusal(argv[0], error);
    return "0";
  }
  const int child = os::spawnChild(program, childArguments());
  if (child < 0) {
    OpponentFolder::remove();
    logConsoleRefusal(argv[0], program + ": could not be started");
    return "0";
  }
  return "1";
}

// (): in the opponent process, mounts the match's private folder as
// "opponent:"; "1" when it did.
const char* useOpponentFolder(int, const char** argv) {
  std::string error;
  if (!OpponentFolder::useInherited(error)) {
    logConsoleRefusal(argv[0], error);
    return "0";
  }
  return "1";
}

// (): the handle by which a process names itself.
const char* getMyHandle(int, const char**) {
  return "-1";
}

const char* makeLowPriority(int, const char** argv) {
  if (!os::setOwnPriority(os::ProcessPriority_e::BelowNormal))
    logConsoleRefusal(argv[0], "the system refused");
  return "";
}

const char* makeHighPriority(int, const char** argv) {
  if (!os::setOwnPriority(os::ProcessPriority_e::High))
    logConsoleRefusal(argv[0], "the system refused");
  return "";
}

// (handle): lowers the opponent process this program started; any other
// number is refused.
const char* makeHandleLowPriority(int, const char** argv) {
  errno = 0;
  char* end = nullptr;
  const long handle = std::strtol(argv[1], &end, 10);
  const bool isNumber = end != argv[1] && *end == '\0' && errno == 0;
  if (!isNumber || !os::isOwnChild(static_cast<int>(handle))) {
    logConsoleRefusal(argv[0], std::string("not an opponent process of ours: ") + argv[1]);
    return "";
  }
  if (!os::setChildPriority(static_cast<int>(handle), os::ProcessPriority_e::BelowNormal))
    logConsoleRefusal(argv[0], std::string("the system refused: ") + argv[1]);
  return "";
}

const ConsoleRow kOpponentProcessRows[] = {
    {"startAIProcess", 0, "()", &startAIProcess},
    {"useOpponentFolder", 0, "()", &useOpponentFolder},
    {"getMyHandle", 0, "()", &getMyHandle},
    {"makeLowPriority", 0, "()", &makeLowPriority},
    {"makeHighPriority", 0, "()", &makeHighPriority},
    {"makeHandleLowPriority", 1, "(handle)", &makeHandleLowPriority},
};

}  // namespace

CONSOLE_FILE_STEP(opponentProcessRowsStep, registerConsoleRows(kOpponentProcessRows));
