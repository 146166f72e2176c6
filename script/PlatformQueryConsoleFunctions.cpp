// The scripts' questions about the platform they run on, and two debugging
// hooks. The answers are fixed to the path this build plays: the desktop
// store build (IsWin7 and IsSteam), never a console or a joystick build; the
// hooks do nothing. None takes an argument.
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerPlatformQueryConsoleFunctions);

CONSOLE_FUNCTION(isMonkeyEnabled, bool, 1, 1, "") {
  return false;
}

CONSOLE_FUNCTION(IsPSP2, bool, 1, 1, "") {
  return false;
}

CONSOLE_FUNCTION(IsPS3, bool, 1, 1, "") {
  return false;
}

CONSOLE_FUNCTION(IsWin7, bool, 1, 1, "") {
  return true;
}

CONSOLE_FUNCTION(IsSteam, bool, 1, 1, "") {
  return true;
}

CONSOLE_FUNCTION(ScriptBreak, void, 1, 1, "") {}

CONSOLE_FUNCTION(ReportAvailableMemory, void, 1, 1, "") {}

CONSOLE_FUNCTION(isJoystickDetected, bool, 1, 1, "isJoystickDetected()") {
  return false;
}
