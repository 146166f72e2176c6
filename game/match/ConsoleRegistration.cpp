#include "game/match/ConsoleRegistration.h"

namespace Con {

void registerGameMatchEntries() {
  registerTurnFileConsoleFunctions();
  registerMatchConsoleFunctions();
  registerMatchSettings();
  registerVorskManager();
}

}  // namespace Con
