// The console entries of the encounter and world model: each source file here
// that declares console functions defines its register function (named after
// the file) with CONSOLE_FILE; registerGameEncounterEntries is the list that
// calls them all.
#pragma once

namespace Con {

void registerScriptEncounter();
void registerScriptEncounterSpawn();
void registerScriptEncounterUnits();
void registerScriptEncounterBidZones();
void registerScriptEncounterHotspots();
void registerCoverAndRayConsoleEntries();
void registerScriptEncounterImport();
void registerMultiZoneSpawn();

// Every register function above, once (later calls do nothing).
void registerGameEncounterEntries();

}  // namespace Con
