// The console entries of the unit records: each source file here that declares
// console classes, functions or methods defines its register function (named
// after the file) with CONSOLE_FILE; registerGameUnitsEntries is the list that
// calls them all.
#pragma once

namespace Con {

void registerPlayerData();

// Every register function above, once (later calls do nothing).
void registerGameUnitsEntries();

}  // namespace Con
