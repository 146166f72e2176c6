// GameState: a plain script object class in which the game's scripts keep
// state of their own as dynamic fields. It adds nothing to SimObject.
#pragma once

#include "platform/script/SimObject.h"

class GameState : public SimObject {
  DECLARE_CONSOLE_CLASS(GameState, SimObject)
};
