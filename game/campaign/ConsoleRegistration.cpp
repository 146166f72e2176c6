/*
 * Runs the campaign's register functions one after another; a new one must be declared in the
 * header and called here.
 */
#include "game/campaign/ConsoleRegistration.h"

namespace Con {

void registerGameCampaignEntries() {
  registerGameAwardSystem();
  registerGameAwardResults();
  registerGameRecordsSystem();
  registerQVLHJSaveGame();
  registerIMSequence();
  registerHJMission();
  registerMissionFunctions();
  registerStatisticFunctions();
  registerTutorialFunctions();
}

}  // namespace Con
