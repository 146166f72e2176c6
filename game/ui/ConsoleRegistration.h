// The console entries of the screens: each source file here that declares
// console functions defines its register function (named after the file)
// with CONSOLE_FILE; registerGameUiEntries is the list that calls them.
#pragma once

namespace Con {

void registerHUDConsoleFunctions();
void registerDialogConsoleFunctions();

// Every register function above, once (later calls do nothing).
void registerGameUiEntries();

}  // namespace Con
