/*
 * Registers the level generator's console entries; a new register function needs its call added
 * here.
 */
#include "game/levelgen/ConsoleRegistration.h"

namespace Con {

void registerLevelGenEntries() {
  registerBidGrid();
  registerFillAreaMethod();
  registerGenBlockFiles();
  registerLevelCleanup();
  registerZoneAdjacency();
}

}  // namespace Con
