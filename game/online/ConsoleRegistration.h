// The console entries of the online pages' glue: each source file here that
// declares console functions defines its register function (named after the
// file) with CONSOLE_FILE; registerGameOnlineEntries is the list that calls
// them all.
#pragma once

namespace Con {

void registerFriendsListGlue();
void registerDiagnosticLobbyClient();

// Every register function above, once (later calls do nothing).
void registerGameOnlineEntries();

}  // namespace Con
