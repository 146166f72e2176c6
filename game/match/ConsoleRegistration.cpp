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
}

}  // namespace Con
