// The scripts' request for a special animation of the unarmed units (kinds 0
// to 3: two idle variations, cowering and a cheer). Only a unit's model plays
// such an animation, and no unit has a model in this program yet, so the
// request leaves every unit as it is; its kind is still checked.
#include <cstdint>

#include "game/sim/ConsoleTable.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerUnitAnimationConsoleFunctions);

// (kind [, ignored])
CONSOLE_FUNCTION(playAnim, void, 2, 3, "playAnim(kind [, ignored])") {
  std::int32_t kind = 0;
  readIntArgument(argv[0], argv[1], kind);
}
