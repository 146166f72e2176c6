// The per-tick hash log of the main job: while logging is on, every tick the
// match simulates appends "<tick> <state hash>" to the log file, so that two
// runs (or two builds) can be compared tick by tick.
#include <cstdio>
#include <string>

#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerTickHashLogConsoleFunctions);

namespace {

struct TickHashLog {
  std::FILE* file = nullptr;
  ~TickHashLog() { close(); }
  void close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
};

TickHashLog& tickHashLog() {
  static TickHashLog log;
  return log;
}

void stopObserving() {
  if (VorskManager* manager = VorskManager::getInstance()) manager->setTickHashObserver({});
}

// (path): starts a new log at the path (an existing file is replaced);
// false when it cannot be written. Logging starts off.
const char* openTickHashLog(int, const char** argv) {
  TickHashLog& log = tickHashLog();
  stopObserving();
  log.close();
  log.file = std::fopen(argv[1], "w");
  if (log.file == nullptr) logConsoleRefusal(argv[0], std::string(argv[1]) + ": cannot be written");
  return Con::getBoolArg(log.file != nullptr);
}

// (on): turns logging on or off; without an open log or a match it stays off.
const char* setTickHashLogging(int, const char** argv) {
  VorskManager* manager = VorskManager::getInstance();
  TickHashLog& log = tickHashLog();
  if (!Con::toBool(argv[1]) || log.file == nullptr || manager == nullptr) {
    stopObserving();
    if (log.file != nullptr) std::fflush(log.file);
    return "";
  }
  manager->setTickHashObserver([](float playbackTime, std::uint64_t hash) {
    std::FILE* file = tickHashLog().file;
    if (file == nullptr) return;
    const long tick = static_cast<long>(playbackTime / 32.0f);
    std::fprintf(file, "%ld %s\n", tick, formatEncounterHash(hash).c_str());
  });
  return "";
}

const ConsoleRow kTickHashLogRows[] = {
    {"openTickHashLog", 1, "(path)", &openTickHashLog},
    {"setTickHashLogging", 1, "(on)", &setTickHashLogging},
};

}  // namespace

CONSOLE_FILE_STEP(tickHashLogRowsStep, registerConsoleRows(kTickHashLogRows));
