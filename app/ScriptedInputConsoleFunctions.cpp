// The "ScriptedInput" console group: a script hands the scripted input
// (-scriptedinput) the keys, pointer moves, buttons and waits a player
// would give, one a frame, and asks how many are still to come, which mode
// takes them and whether an in-game message holds them.
#include <cstdio>
#include <string>

#include "app/ConsoleRegistration.h"
#include "app/PlatformBackends.h"
#include "game/input/InputController.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerScriptedInputConsoleFunctions);

CONSOLE_GROUP_BEGIN(ScriptedInput, "Input a script gives the program as a player would.");

CONSOLE_FUNCTION(queueInput, bool, 2, 2,
                 "queueInput(commands) Queues input commands, one a line or separated by "
                 "';': \"key K down|up\", \"move X Y\", \"button left|right|middle down|up\", "
                 "\"wheel N\", \"wait N\"; each is applied in a frame of its own. False, and "
                 "nothing queued, without -scriptedinput or for a line that is no command.") {
  input::ScriptedInput* source = scriptedInputSource();
  if (source == nullptr) {
    std::fprintf(stderr, "vorsk: queueInput: the program does not run on the scripted input\n");
    return false;
  }
  std::string error;
  if (source->Queue(argv[1], error)) return true;
  std::fprintf(stderr, "vorsk: queueInput: %s\n", error.c_str());
  return false;
}

CONSOLE_FUNCTION(pendingInput, int, 1, 1,
                 "pendingInput() The frames of queued input still to come (0 without "
                 "-scriptedinput).") {
  const input::ScriptedInput* source = scriptedInputSource();
  return source != nullptr ? source->Pending() : 0;
}

CONSOLE_FUNCTION(inputMode, int, 1, 1,
                 "inputMode() The number of the input controller's current mode (-1 without "
                 "a controller).") {
  const InputController_c* controller = InputController_c::Instance();
  return controller != nullptr ? controller->GetMode() : -1;
}

CONSOLE_FUNCTION(hudShowsMessage, bool, 1, 1,
                 "hudShowsMessage() Whether the HUD shows an in-game message, which takes "
                 "the player's input until it is passed on.") {
  const HUDManager_c* hud = getHUDManager();
  return hud != nullptr && hud->IsShowingIM();
}

CONSOLE_GROUP_END(ScriptedInput);
