#include "game/match/ConsoleRegistration.h"

namespace Con {

void registerGameMatchEntries() {
  registerMatchSettings();
  registerVorskManager();
}

}  // namespace Con
