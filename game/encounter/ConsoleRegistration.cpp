#include "game/encounter/ConsoleRegistration.h"

namespace Con {

void registerGameEncounterEntries() {
  registerMathConsoleFunctions();
}

}  // namespace Con
