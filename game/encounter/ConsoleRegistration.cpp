#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerEncounterConsoleFunctions();
  registerScriptEncounter();
  registerScriptEncounterSpawn();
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
