/*
 * Calls the match's register functions one after another; a new source file with console entries
 * needs its own line here.
 */
#include "game/match/ConsoleRegistration.h"

namespace Con {

void registerGameMatchEntries() {
  registerMatchSettings();
  registerVorskManager();
  registerMatchLifecycle();
  registerEncounterAdoption();
  registerTurnSave();
  registerGameModeScoring();
  registerTeamColours();
  registerBidZones();
  registerMatchEditing();
  registerTerrainEditing();
  registerCollisionProbes();
  registerCoopPlans();
}

}  // namespace Con
