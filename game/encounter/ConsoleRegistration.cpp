#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerEncounterConsoleFunctions();
  registerScriptEncounter();
  registerMathConsoleFunctions();
}

}  // namespace Con
