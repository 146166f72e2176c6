#include "app/Program.h"

#include <cstdio>
#include <new>

#include "app/CommandLineOptions.h"
#include "app/Game.h"
#include "app/ScriptGameInterface.h"
#include "app/StartupPhases.h"
#include "engine/system/Engine.h"
#include "platform/os/Process.h"
#include "platform/os/StopSignals.h"

namespace {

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
      printUsage(stderr);
      return kExitBadCommandLine;
    case CommandLineAction_e::Run:
      break;
  }
  os::catchStopSignals();
  try {
    return startAndRun(scriptGame, argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing on the way caught it (a script names its own file and line):
    // the state it left cannot be trusted to shut down, so the process ends
    // here.
    std::fputs("vorsk: out of memory\n", stderr);
    os::exitProcess(kExitOutOfMemory);
  }
}
