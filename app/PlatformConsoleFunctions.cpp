// The "Platform" console group: the program's platform functions for the
// scripts (camera switches, clocks, demo flags and the window).
#include <cstring>

#include "app/ConsoleRegistration.h"
#include "app/GameEvents.h"
#include "app/ScriptGameInterface.h"
#include "engine/core/thread/TimeHelpers.h"
#include "engine/input/InputSystem.h"
#include "game/presentation/scene/GameRenderView.h"
#include "platform/script/Console.h"
#include "platform/script/Sim.h"

namespace {

// The square button's state at the previous call of isSquarePressed.
bool g_squareWasDown = false;

// The result is the table index plus one, so "CAM_ORBITAL" gives 1 and "CAM_KILL" gives 4:
// reordering the names changes the kinds that setCamera posts. The comparison is case-sensitive.
int cameraKindOf(const char* name) {
  static const char* const kNames[] = {"CAM_ORBITAL", "CAM_TOP_DOWN", "CAM_STANCE", "CAM_KILL"};
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(name, kNames[i]) == 0) return i + 1;
  }
  // A name outside the table, "CAM_DEBUG" among them, ends here; setCamera tests for a negative
  // kind.
  return -1;
}

}  // namespace

CONSOLE_FILE(Con::registerPlatformConsoleFunctions);

CONSOLE_GROUP_BEGIN(Platform, "General platform functions.");

CONSOLE_FUNCTION(setNetPort, bool, 2, 2, "(int port)Set the network port for the game to use.") {
  // This program opens no network port of its own.
  return false;
}

CONSOLE_FUNCTION(saveJournal, void, 2, 2,
                 "(string filename)Save the journal to the specified file.") {}

CONSOLE_FUNCTION(playJournal, void, 2, 3,
                 "(string filename, bool break=false)Begin playback of a journal from a specified "
                 "field, optionally breaking at the start.") {}

CONSOLE_FUNCTION(setAutoTestMode, void, 2, 2, "(string mode) Set AutoTest mode.") {}

CONSOLE_FUNCTION(setCamera, void, 2, 2, "") {
  const int kind = cameraKindOf(argv[1]);
  ScriptGameInterface* game = ScriptGameInterface::getInstance();
  // An unknown name or a missing game interface leaves the camera as it is, without a word to the
  // script.
  if (kind < 0 || !game) return;
  // Zeroed first, so that the mode and unit parameter, which processCameraEvent hands on to
  // switchCamera, are 0 rather than leftovers.
  CameraEvent_s event = {};
  event.type = EVENT_CAMERA;
  // Has to be the size of the whole record: postEvent copies this many bytes, and processEvent
  // passes over a camera event that is shorter.
  event.size = sizeof(CameraEvent_s);
  event.kind = kind;
  event.flag = 1;
  game->postEvent(event);
}

CONSOLE_FUNCTION(getCameraType, const char*, 1, 1, "") {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  // Without a view the type counts as CAM_NONE, which falls to the default and gives "".
  switch (view ? view->GetCameraType() : CAM_NONE) {
    case CAM_DEBUG:
      return "CAM_DEBUG";
    case CAM_ORBITAL:
      return "CAM_ORBITAL";
    case CAM_TOP_DOWN:
      return "CAM_TOP_DOWN";
    case CAM_STANCE:
      return "CAM_STANCE";
    case CAM_KILL:
      return "CAM_KILL";
    default:
      return "";
  }
}

// True once per press: for up, down, down, up, down at successive calls it answers false, true,
// false, false, true. The remembered state is shared by the callers, so a second call during the
// same press gets false. A press and release that both fall between two calls go unnoticed.
CONSOLE_FUNCTION(isSquarePressed, bool, 1, 1, "") {
  qvl::InputSystem_c* input = qvl::InputSystem_c::GetInstance();
  const qvl::Gamepad_c* pad = input ? input->GetGamepad(0) : nullptr;
  // A missing input system or pad counts as button up, so the next press after it is reported.
  const bool down = pad && pad->current[qvl::PAD_X];
  const bool pressed = down && !g_squareWasDown;
  g_squareWasDown = down;
  return pressed;
}

CONSOLE_FUNCTION(getSimTime, int32_t, 1, 1,
                 "Return the current sim time in milliseconds.\n\nSim time is time since the game "
                 "started.") {
  return static_cast<int32_t>(Sim::getCurrentTime());
}

CONSOLE_FUNCTION(getRealTime, int32_t, 1, 1,
                 "Return the current real time in milliseconds.\n\nReal time is platform defined; "
                 "typically time since the computer booted.") {
  return qvl::getPerformanceTimeMs();
}

CONSOLE_FUNCTION(DebugStartingNewPlanningPhase, void, 1, 1, "DebugStartingNewPlanningPhase()") {}

// Any non-empty Demo value counts. ScriptGameInterface::main stores it before the entry script
// runs, so scripts can ask from their first line.
CONSOLE_FUNCTION(IsDemo, bool, 1, 1, "IsDemo()") {
  return !getDemoText().empty();
}

CONSOLE_FUNCTION(IsGamescomDemo, bool, 1, 1, "IsGamescomDemo()") {
  return getDemoText() == "Gamescom";
}

CONSOLE_FUNCTION(createCanvas, bool, 2, 2,
                 "(string windowTitle)Create the game window/canvas, with the specified window "
                 "title.") {
  // The window exists before the scripts run.
  return true;
}

CONSOLE_GROUP_END(Platform);
