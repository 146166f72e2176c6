/*
 * Builds the starting preferences of a profile and blanks the mid-mission save group. Nothing is
 * read from or written to disk here.
 */
#include "game/campaign/PrefsRecord.h"

#include <random>

// Tab-separated: the second literal opens with a tab, or 0.7 and 0.25 would fuse into one field.
const char* const PrefsRecord::kDefaultSkirmishLine =
    "1000\t1000\tSituation\t2\tStandardAI\t2\t0\t0\t1\t0\t2\t0\t0\t2\t0\t8\tLight\t0.05\t0.03\t0.7"
    "\t0.25\t0.6\t0.5\t0.2\t0.55\t32\t30\t10\t8\t0\t80\t100\t180\t200";

PrefsRecord PrefsRecord::defaults(const std::string& profile, std::uint32_t displayWidth,
                                  std::uint32_t displayHeight, std::uint32_t language) {
  PrefsRecord record;
  record.currentProfile = profile;
  record.profilesList = profile;
  record.savedSettings.fill(kDefaultSkirmishLine);
  record.displayWidth = displayWidth;
  record.displayHeight = displayHeight;
  record.language = language;
  // The seeds of new set-ups are outside the simulation: any source does.
  std::random_device device;
  // The bound 2147483647 keeps a seed within a signed 32-bit integer; each set-up draws its own.
  std::uniform_int_distribution<std::uint32_t> seed(0, 2147483647u);
  record.skirmishSettings.randomSeed = seed(device);
  record.customGameSettings.randomSeed = seed(device);
  return record;
}

// Every field is set explicitly, so one added to the group has to be cleared here too.
void PrefsRecord::clearSavedIMString() {
  saveIMString.clear();
  saveTurn = saveKartboxesCollected1 = saveKartboxesCollected2 = 0;
  saveKartescapedScore1 = saveKartescapedScore2 = saveKartboxesKilled = 0;
  saveKartMinIMStage = saveKartcurrentIdSeed = 0;
  saveHasSave = saveKartFriendlyDied = saveKartenemyDied = false;
}
