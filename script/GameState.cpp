/*
 * Registers GameState as a console class derived from SimObject.
 */
#include "script/GameState.h"

#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerGameState);

IMPLEMENT_CONSOLE_CLASS(GameState, SimObject);
