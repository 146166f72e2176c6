// The console functions of the playback clock: play, pause, the seeks and
// the turn navigation (none of which does anything while playing is
// disabled, except the server's run-through), the run-through method, the id
// counter and the scheduled script calls. Without a match or a current world
// they do nothing and write one line to the debug log.
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/sim/TurnLength.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerClockConsoleFunctions);

namespace {

// As matchWithWorld, and null (quietly) while playing is disabled.
VorskManager* navigableMatch(const char* function) {
  VorskManager* manager = matchWithWorld(function);
  return manager != nullptr && !manager->isPlayingDisabled() ? manager : nullptr;
}

template <void (VorskManager::*Operation)()>
const char* navigate(int, const char** argv) {
  if (VorskManager* m = navigableMatch(argv[0])) (m->*Operation)();
  return "";
}

void goToStart(VorskManager& m) {
  m.goToTime(0.0f);
}
void goToEnd(VorskManager& m) {
  m.goToTime(m.turnEndTime);
}
void previousTurn(VorskManager& m) {
  m.goToPreviousTurn(true);
}
void rewindHalf(VorskManager& m) {
  m.rewind(0.5f);
}
void fastForwardHalf(VorskManager& m) {
  m.goToTime(m.playbackTime + 0.5f);
}

template <void (*Operation)(VorskManager&)>
const char* navigateWith(int, const char** argv) {
  if (VorskManager* m = navigableMatch(argv[0])) Operation(*m);
  return "";
}

// (time): a seek to the time in ms; a time that is not a number or is
// negative seeks to 0.
const char* doGoToTime(int, const char** argv) {
  VorskManager* m = navigableMatch(argv[0]);
  if (m == nullptr) return "";
  char* end = nullptr;
  float t = std::strtof(argv[1], &end);
  if (end == argv[1] || !(t >= 0.0f) || std::isinf(t)) {
    logConsoleRefusal(argv[0],
                      std::string("time is not a non-negative number, seeking to 0: ") + argv[1]);
    t = 0.0f;
  }
  m->goToTime(t);
  return "";
}

// The whole turn at once, to one tick past its end, visibility every tick.
const char* doServerRunThrough(int, const char** argv) {
  VorskManager* m = matchWithWorld(argv[0]);
  if (m == nullptr) return "";
  const float ticks = m->turnEndTime / kTickMs + 1.0f;
  if (!(ticks >= 1.0f && ticks < 2147483520.0f)) {
    logConsoleRefusal(argv[0], "the turn end is not a usable time");
    return "";
  }
  m->step(static_cast<std::int32_t>(ticks), true);
  return "";
}

const char* organiseNextFreeId(int, const char** argv) {
  if (VorskManager* m = matchWithWorld(argv[0])) m->organiseNextFreeId();
  return "";
}

// (delay, function): calls the script function after the delay in ms; the
// number of calls waiting.
const char* pmSchedule(int, const char** argv) {
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr) {
    logConsoleRefusal(argv[0], "no match");
    return "";
  }
  if (argv[2] == nullptr || *argv[2] == '\0') {
    logConsoleRefusal(argv[0], "no function name");
    return "";
  }
  return Con::getIntArg(m->scheduleCall(argv[2], Con::toInt(argv[1])));
}

const ConsoleRow kClockRows[] = {
    {"doPlay", 0, "()", &navigate<&VorskManager::play>},
    {"doPause", 0, "()", &navigate<&VorskManager::pause>},
    {"togglePlayState", 0, "()", &navigate<&VorskManager::togglePlayState>},
    {"doGoToBeginning", 0, "()", &navigateWith<&goToStart>},
    {"doGoToStartOfTurn", 0, "()", &navigate<&VorskManager::goToTurnStart>},
    {"doGoToEndOfTurn", 0, "()", &navigateWith<&goToEnd>},
    {"doGoToTime", 1, "(time)", &doGoToTime},
    {"doNextTurn", 0, "()", &navigate<&VorskManager::goToNextTurnBoundary>},
    {"doPrevTurn", 0, "()", &navigateWith<&previousTurn>},
    {"doRewind", 0, "()", &navigateWith<&rewindHalf>},
    {"doFastForward", 0, "()", &navigateWith<&fastForwardHalf>},
    {"forceGoToBeginning", 0, "()", &navigate<&VorskManager::goToBeginning>},
    {"doServerRunThrough", 0, "()", &doServerRunThrough},
    {"organiseNextFreeId", 0, "()", &organiseNextFreeId},
    {"pmSchedule", 2, "(delay, function)", &pmSchedule},
};

}  // namespace

CONSOLE_FILE_STEP(clockRowsStep, registerConsoleRows(kClockRows));

// One turn of the run-through of earlier turns; true when it is done.
CONSOLE_METHOD(VorskManager, stsStep, bool, 2, 2, "()") {
  if (object->getCurrentWorld() == nullptr) {
    logConsoleRefusal("stsStep", "the match has no current world");
    return true;
  }
  return object->runThroughTurn();
}

// The number of the current turn (its start over the turn length).
CONSOLE_METHOD(VorskManager, getCurrentTurnNumber, std::int32_t, 2, 2, "()") {
  return object->getTurnNumber();
}
