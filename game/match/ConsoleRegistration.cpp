#include "game/match/ConsoleRegistration.h"

namespace Con {

void registerGameMatchEntries() {
  registerMatchConsoleFunctions();
  registerMatchSettings();
  registerVorskManager();
}

}  // namespace Con
