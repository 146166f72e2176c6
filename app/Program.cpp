#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "app/StartupPhases.h"
#include "engine/system/Engine.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/Process.h"
#include "platform/os/StopSignals.h"

namespace {

// How long the program waits at its end for the opponent process it started,
// which was told to quit, before it stops it.
constexpr int kChildEndWaitMs = 5000;

// The last resort: an exception nothing caught, on any thread, ends the
// program with one line instead of an abort.
[[noreturn]] void endOnEscapedException(const char* what) {
  std::fprintf(stderr, "vorsk: internal error: %s\n", what);
  os::exitProcess(kExitInternalError);
}

[[noreturn]] void terminateOnEscapedException() {
  try {
    if (std::exception_ptr escaped = std::current_exception()) std::rethrow_exception(escaped);
  } catch (const std::exception& error) {
    endOnEscapedException(error.what());
  } catch (...) {
  }
  endOnEscapedException("the program stopped on an unexpected exception");
}

void warnAboutUnknownSettings(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string warning = unknownSettingWarning(argv[i]);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  }
}

int startAndRun(ScriptGameInterface& scriptGame, int argc, char** argv) {
  Game::create();
  Game* game = Game::getInstance();
  if (!game) {
    std::fputs("vorsk: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
  int exitCode = kExitInitFailed;
  if (game->init(nullptr, 960, 544)) {
    qvl::g_applicationInstance = nullptr;
    exitCode = scriptGame.main(argc, argv);
  } else {
    std::fputs("vorsk: the graphics system could not start\n", stderr);
  }
  game->shutdown();
  Game::destroy();
  return exitCode;
}

}  // namespace

int runProgram(ScriptGameInterface& scriptGame, int argc, char** argv) {
  noteStartupPhase("before main");
  const CommandLineCheck_s check = checkCommandLine(argc, argv);
  switch (check.action) {
    case CommandLineAction_e::Help:
      printUsage(stdout);
      return 0;
    case CommandLineAction_e::Version:
      printVersion(stdout);
      return 0;
    case CommandLineAction_e::Refuse:
      std::fprintf(stderr, "vorsk: unknown option %s\n", check.refused.c_str());
      printUsageHint(stderr);
      return kExitBadCommandLine;
    case CommandLineAction_e::Run:
      break;
  }
  // The opponent process is started by its match, which it connects to; run
  // by hand it would only wait for a match that is not there.
  if (hasSwitch(argc, argv, "-aiProcess") && !os::parentRunsThisProgram()) {
    std::fputs("vorsk: -aiProcess marks the opponent process, which a match with aiProcess=1 "
               "starts itself\n",
               stderr);
    return kExitBadCommandLine;
  }
  warnAboutUnknownSettings(argc, argv);
  std::set_terminate(&terminateOnEscapedException);
  os::catchStopSignals();
  int exitCode = kExitInternalError;
  try {
    exitCode = startAndRun(scriptGame, argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing on the way caught it (a script names its own file and line):
    // the state it left cannot be trusted to shut down, so the process ends
    // here.
    std::fputs("vorsk: out of memory\n", stderr);
    os::exitProcess(kExitOutOfMemory);
  } catch (const std::exception& error) {
    endOnEscapedException(error.what());
  } catch (...) {
    endOnEscapedException("an exception of no known type");
  }
  os::waitForChildren(kChildEndWaitMs);
  return exitCode;
}
