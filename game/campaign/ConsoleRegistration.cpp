#include "game/campaign/ConsoleRegistration.h"

namespace Con {

void registerGameCampaignEntries() {
  registerGameAwardSystem();
  registerGameAwardResults();
  registerGameRecordsSystem();
}

}  // namespace Con
