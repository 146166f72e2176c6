// The console entries of the front end: each source file here that declares
// console functions defines its register function with CONSOLE_FILE;
// registerGameFrontEndEntries calls them all.
#pragma once

namespace Con {

void registerFrontEndConsoleFunctions();
void registerFrontEndDiagnostics();

// Every register function above, once (later calls do nothing).
void registerGameFrontEndEntries();

}  // namespace Con
