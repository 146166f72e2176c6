#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerEncounterConsoleFunctions();
  registerScriptEncounter();
  registerScriptEncounterSpawn();
  registerScriptEncounterUnits();
  registerScriptEncounterBidZones();
  registerPlacementConsoleMethods();
  registerScriptEncounterHotspots();
  registerCoverAndRayConsoleEntries();
  registerScriptEncounterImport();
  registerMultiZoneSpawn();
  registerPlanRouteConsoleFunctions();
  registerPlanConsoleFunctions();
  registerMathConsoleFunctions();
}

}  // namespace Con
