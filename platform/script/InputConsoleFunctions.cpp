// The input functions the scripts may still call. The engine's input system
// reads every device, so these answer with nothing: the two text functions
// share one handler that returns the empty string, the four others one that
// does nothing.
#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"

namespace {

const char* emptyText(SimObject*, int, const char**) {
  return "";
}

void doNothing(SimObject*, int, const char**) {}

const char* const kMathInitUsage =
    "( ... )Install the math library with specified extensions.\n\n"
    "Possible parameters are:\n"
    "    - 'DETECT' Autodetect math lib settings.\n"
    "    - 'C' Enable the C math routines. C routines are always enabled.\n"
    "    - 'FPU' Enable floating point unit routines.\n"
    "    - 'MMX' Enable MMX math routines.\n"
    "    - '3DNOW' Enable 3dNow! math routines.\n"
    "    - 'SSE' Enable SSE math routines.\n";

}  // namespace

CONSOLE_FILE(Con::registerInputConsoleFunctions);

CONSOLE_FILE_STEP(getAutoTestModeStep,
                  Con::addCommand(nullptr, "getAutoTestMode", &emptyText, "", 1, 1));
CONSOLE_FILE_STEP(getJoystickAxesStep, Con::addCommand(nullptr, "getJoystickAxes", &emptyText,
                                                       "getJoystickAxes( instance )", 2, 2));
CONSOLE_FILE_STEP(postActivityStatusMessageStep,
                  Con::addCommand(nullptr, "PostActivityStatusMessage", &doNothing, "", 2, 2));
CONSOLE_FILE_STEP(replaceCampaignFrameStep,
                  Con::addCommand(nullptr, "ReplaceCampaignFrame", &doNothing, "", 3, 3));
CONSOLE_FILE_STEP(replaceMultiPlayerFrameStep,
                  Con::addCommand(nullptr, "ReplaceMultiPlayerFrame", &doNothing, "", 4, 4));
CONSOLE_FILE_STEP(mathInitStep,
                  Con::addCommand(nullptr, "mathInit", &doNothing, kMathInitUsage, 1, 10));
