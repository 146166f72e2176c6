// The console entries of the match: each source file here that declares
// console classes, functions or methods defines its register function (named
// after the file) with CONSOLE_FILE; registerGameMatchEntries is the list that
// calls them all.
#pragma once

namespace Con {

void registerMatchSettings();
void registerVorskManager();
void registerMatchLifecycle();
void registerEncounterAdoption();
void registerTurnSave();
void registerGameModeScoring();
void registerTeamColours();
void registerBidZones();
void registerMatchEditing();
void registerTerrainEditing();
void registerCollisionProbes();
void registerCoopPlans();

// Every register function above, once (later calls do nothing).
void registerGameMatchEntries();

}  // namespace Con
