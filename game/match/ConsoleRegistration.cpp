#include "game/match/ConsoleRegistration.h"

namespace Con {

void registerGameMatchEntries() {
  registerTurnFileConsoleFunctions();
  registerWallWiseConsoleFunctions();
  registerMatchConsoleFunctions();
  registerMatchSettings();
  registerVorskManager();
  registerMatchLifecycle();
  registerEncounterAdoption();
  registerTurnSave();
  registerClockConsoleFunctions();
  registerTurnCycleConsoleFunctions();
  registerUnitQueryConsoleFunctions();
  registerGameModeScoring();
  registerPlacementConsoleFunctions();
  registerTeamColours();
  registerProgressBarConsoleFunctions();
  registerTriggerConsoleFunctions();
  registerIdentityConsoleFunctions();
  registerPlanCutConsoleFunctions();
  registerBidZones();
  registerMatchInfoConsoleFunctions();
  registerPlanEditorConsoleFunctions();
  registerOrderAdderConsoleFunctions();
  registerPlanEditingConsoleFunctions();
  registerMatchEditing();
  registerTickerConsoleFunctions();
  registerTerrainEditing();
  registerCoopPingConsoleFunctions();
  registerCollisionProbes();
  registerEncounterSetupConsoleFunctions();
  registerCoopPlans();
}

}  // namespace Con
