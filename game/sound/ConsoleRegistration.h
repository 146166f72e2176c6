// The console entries of the sound code: each source file here that declares
// console functions defines its register function (named after the file)
// with CONSOLE_FILE; registerGameSoundEntries is the list that calls them.
#pragma once

namespace Con {

void registerAudioConsoleFunctions();

// Every register function above, once (later calls do nothing).
void registerGameSoundEntries();

}  // namespace Con
