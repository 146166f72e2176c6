/*
 * Registers the encounter's console entries by calling one function per group; a new register
 * function must be added here.
 */
#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerScriptEncounter();
  registerScriptEncounterSpawn();
  registerScriptEncounterUnits();
  registerScriptEncounterBidZones();
  registerScriptEncounterHotspots();
  registerCoverAndRayConsoleEntries();
  registerScriptEncounterImport();
  registerMultiZoneSpawn();
}

}  // namespace Con
