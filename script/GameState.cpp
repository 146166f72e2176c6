#include "script/GameState.h"

IMPLEMENT_CONSOLE_CLASS(GameState, SimObject);
