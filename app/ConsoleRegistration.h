// The program's console entries: the lists of the script-host extensions and
// of the game's folders, and the program's own files, each with the register
// function its CONSOLE_FILE defines. registerProgramEntries runs at start-up,
// before the simulation starts (the script engine's own entries come with the
// simulation).
#pragma once

namespace Con {

void registerPlatformConsoleFunctions();
void registerScriptGameInterface();
void registerStartupReport();
void registerScreenPointConsoleFunctions();
void registerScriptedInputConsoleFunctions();

// The folders' lists and every register function above, once.
void registerProgramEntries();

}  // namespace Con
