// The diagnostics scripts and tests use to compare runs: the current world's
// state hash and summary, the hash of an encounter file, and an image of the
// frame the window shows.
#include <string>

#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "game/match/diagnostics/WorldStateDiagnostics.h"
#include "game/presentation/scene/FrameImage.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerDiagnosticsConsoleFunctions);

namespace {

const WorldState* currentWorld(const char* function) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) {
    logConsoleRefusal(function, "no match");
    return nullptr;
  }
  if (manager->getCurrentWorld() == nullptr) logConsoleRefusal(function, "no current world");
  return manager->getCurrentWorld();
}

// (): the current world's state hash as 16 hex digits.
const char* worldStateHash(int, const char** argv) {
  const WorldState* world = currentWorld(argv[0]);
  return world ? Con::copyToReturnBuffer(worldStateHashText(*world)) : "";
}

// (): "walls=%d objects=%d units=%d" of the current world.
const char* worldStateSummaryOf(int, const char** argv) {
  const WorldState* world = currentWorld(argv[0]);
  return world ? Con::copyToReturnBuffer(worldStateSummary(*world)) : "";
}

// (path): FNV-1a 64 of the encounter bytes a load of the path reads, as 16
// hex digits; empty when it opens nowhere.
const char* encounterFileHashOf(int, const char** argv) {
  const std::string hash = encounterFileHash(argv[1]);
  if (hash.empty()) logConsoleRefusal(argv[0], std::string(argv[1]) + ": cannot be opened");
  return Con::copyToReturnBuffer(hash);
}

// (path): draws a still of the match's current time and writes it as a PNG
// file at the path (black with the recording device of a headless run);
// false without a game scene or when the file cannot be written.
const char* writeFrameImageTo(int, const char** argv) {
  const VorskManager* manager = VorskManager::getInstance();
  const float playbackSeconds = manager ? manager->getCurrentTimeMs() / 1000.0f : 0.0f;
  std::string error;
  const bool written = writeFrameImage(playbackSeconds, argv[1], error);
  if (!written) logConsoleRefusal(argv[0], std::string(argv[1]) + ": " + error);
  return Con::getBoolArg(written);
}

// (count): draws the still of the match's current time count times and
// gives the mean real time of one in ms (the benchmarks' frame time); -1
// without a game scene.
const char* timeFrameStillsOf(int, const char** argv) {
  const VorskManager* manager = VorskManager::getInstance();
  const float playbackSeconds = manager ? manager->getCurrentTimeMs() / 1000.0f : 0.0f;
  return Con::getFloatArg(timeFrameStills(playbackSeconds, Con::toInt(argv[1])));
}

const ConsoleRow kDiagnosticsRows[] = {
    {"worldStateHash", 0, "()", &worldStateHash},
    {"worldStateSummary", 0, "()", &worldStateSummaryOf},
    {"encounterFileHash", 1, "(path)", &encounterFileHashOf},
    {"writeFrameImage", 1, "(path)", &writeFrameImageTo},
    {"timeFrameStills", 1, "(count)", &timeFrameStillsOf},
};

}  // namespace

CONSOLE_FILE_STEP(diagnosticsRowsStep, registerConsoleRows(kDiagnosticsRows));
