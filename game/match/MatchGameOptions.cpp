/*
 * Draws random match options from the shared platform generator. The draws run in a fixed order
 * and only for set flags, so the flags also decide how far the generator advances.
 */
#include "game/match/MatchGameOptions.h"

#include "platform/script/RandomGenerator.h"

void MatchGameOptions::Randomise(std::uint32_t changeFlags) {
  ParkMillerRandom& random = Platform::random();
  if (changeFlags & kRandomCycles) cycles = random.nextInRange(1, 4) * 5;
  if (changeFlags & kRandomVisibility) darkMode = random.nextInRange(0, 1) != 0;
  if (changeFlags & kRandomSpawnType) spawnType = random.nextInRange(0, 1);
  if (changeFlags & kRandomAIDifficulty) aiDifficulty = random.nextInRange(0, 2);
  if (changeFlags & kRandomAIStyle) aiStyle = random.nextInRange(0, 3);
  if (changeFlags & kRandomGameType) gameMode = -1;
}

// kRandomOpponent is left out because Randomise does nothing for it.
void MatchGameOptions::RandomiseAll() {
  Randomise(kRandomCycles | kRandomVisibility | kRandomSpawnType | kRandomAIDifficulty |
            kRandomAIStyle | kRandomGameType);
}
