#include "game/campaign/ConsoleRegistration.h"

namespace Con {

void registerGameCampaignEntries() {
  registerGameAwardSystem();
  registerGameAwardResults();
  registerGameRecordsSystem();
  registerQVLHJSaveGame();
  registerIMSequence();
}

}  // namespace Con
