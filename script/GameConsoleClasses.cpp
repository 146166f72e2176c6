// Console entries registered beside the game's console classes: the "Audio"
// console group (its functions are the sound code's). Each game class
// registers its own record in its own file with IMPLEMENT_CONSOLE_CLASS.
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerGameConsoleClasses);

CONSOLE_GROUP_BEGIN(Audio, "QVL Audio functions.");
CONSOLE_GROUP_END(Audio);
