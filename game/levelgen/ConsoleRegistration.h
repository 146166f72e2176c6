// The console entries of the level generator: each source file here that
// declares console entries defines its register function with CONSOLE_FILE;
// registerLevelGenEntries calls them all.
#pragma once

namespace Con {

void registerBidGrid();
void registerFillAreaMethod();
void registerGenBlockFiles();
void registerLevelCleanup();
void registerZoneAdjacency();

// Every register function above, once (later calls do nothing).
void registerLevelGenEntries();

}  // namespace Con
