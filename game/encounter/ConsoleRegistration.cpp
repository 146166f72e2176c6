#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerEncounterConsoleFunctions();
  registerMathConsoleFunctions();
}

}  // namespace Con
