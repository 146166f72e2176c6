// The console entries of the campaign: each source file here that declares
// console functions defines its register function (named after the file)
// with CONSOLE_FILE; registerGameCampaignEntries is the list that calls them.
#pragma once

namespace Con {

void registerGameAwardSystem();
void registerGameAwardResults();
void registerGameRecordsSystem();
void registerQVLHJSaveGame();
void registerIMSequence();
void registerHJMission();
void registerMissionFunctions();
void registerStatisticFunctions();
void registerTutorialFunctions();

// Every register function above, once (later calls do nothing).
void registerGameCampaignEntries();

}  // namespace Con
