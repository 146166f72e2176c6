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
  registerPlanConsoleFunctions();
  registerMathConsoleFunctions();
}

}  // namespace Con
