// The console entries of the match: each source file here that declares
// console classes, functions or methods defines its register function (named
// after the file) with CONSOLE_FILE; registerGameMatchEntries is the list that
// calls them all.
#pragma once

namespace Con {

void registerMatchConsoleFunctions();
void registerMatchSettings();
void registerVorskManager();
void registerTurnFileConsoleFunctions();
void registerWallWiseConsoleFunctions();
void registerMatchLifecycle();
void registerEncounterAdoption();
void registerTurnSave();
void registerClockConsoleFunctions();
void registerTurnCycleConsoleFunctions();
void registerUnitQueryConsoleFunctions();
void registerGameModeScoring();
void registerPlacementConsoleFunctions();
void registerTeamColours();
void registerProgressBarConsoleFunctions();
void registerTriggerConsoleFunctions();
void registerIdentityConsoleFunctions();
void registerPlanCutConsoleFunctions();
void registerBidZones();
void registerMatchInfoConsoleFunctions();
void registerPlanEditorConsoleFunctions();
void registerOrderAdderConsoleFunctions();
void registerPlanEditingConsoleFunctions();
void registerMatchEditing();
void registerTickerConsoleFunctions();
void registerTerrainEditing();
void registerCoopPingConsoleFunctions();
void registerCollisionProbes();
void registerEncounterSetupConsoleFunctions();
void registerCoopPlans();

// Every register function above, once (later calls do nothing).
void registerGameMatchEntries();

}  // namespace Con
