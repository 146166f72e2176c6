/*
 * Registers the console entries of the player data records.
 */
#include "game/units/ConsoleRegistration.h"

namespace Con {

void registerGameUnitsEntries() {
  registerPlayerData();
}

}  // namespace Con
