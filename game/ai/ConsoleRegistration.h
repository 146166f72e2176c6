// The console entries of the computer opponent and the path finder: each
// source file here that declares console functions defines its register
// function (named after the file) with CONSOLE_FILE; registerGameAiEntries is
// the list that calls them all.
#pragma once

namespace Con {

void registerAIType();

// Every register function above, once (later calls do nothing).
void registerGameAiEntries();

}  // namespace Con
