/*
 * Checks the game type table, the random choices in the match options and how the match settings
 * carry them. Names and indices convert through the table, and an index outside it stands for a
 * type still to be drawn. Randomise changes the options its flags name, and MatchSettings builds
 * on both when it copies itself or resets to random values. The random tests repeat their draws
 * and collect the results in sets, so they judge the range of outcomes and not a sequence.
 */
#include "game/match/GameTypes.h"

#include <gtest/gtest.h>

#include <set>

#include "game/match/MatchGameOptions.h"
#include "game/match/MatchSettings.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

TEST(GameTypes, NamesConvertBothWaysAndNothingOutsideTheTable) {
  // Lookup ignores case but compares the whole server name, so the display name Secure below finds
  // nothing.
  for (const char* name : {"Secure2", "SECURE2", "secure2", "sEcUrE2"})
    EXPECT_EQ(gameTypeIndexFromName(name), 1) << name;
  EXPECT_EQ(gameTypeIndexFromName("Secure"), -1) << "a display name, not a server name";
  EXPECT_EQ(gameTypeIndexFromName(""), -1);
  EXPECT_EQ(gameTypeIndexFromName("hostagecamp"), 3);
  EXPECT_STREQ(gameTypeDisplayName("HOSTAGECAMP"), "Hostage");
  EXPECT_EQ(gameTypeDisplayName("Hostage"), nullptr);
  const char* servers[] = {"Extermination", "Secure2", "Disputed", "HostageCamp", "Charge"};
  const char* shown[] = {"Extermination", "Secure", "Disputed", "Hostage", "Charge"};
  for (int i = 0; i < kGameTypeCount; ++i) {
    EXPECT_STREQ(gameTypeServerName(i), servers[i]);
    EXPECT_STREQ(gameTypeDisplayNameByIndex(i), shown[i]);
    EXPECT_EQ(gameTypeIndexFromName(servers[i]), i);
  }
  // One below the table, one past its last index 4, and one far beyond: all give null and not a
  // clamped entry.
  for (int index : {-1, 5, 1000}) {
    EXPECT_EQ(gameTypeServerName(index), nullptr) << index;
    EXPECT_EQ(gameTypeDisplayNameByIndex(index), nullptr) << index;
  }
}

TEST(GameTypes, ARandomOrUnknownTypeResolvesToAType) {
  MatchGameOptions options;
  options.gameMode = 3;
  EXPECT_EQ(resolveGameMode(options), 3);
  std::set<int> seen;
  // The options keep their out-of-range mode, so each call has to draw again. With 600 draws over
  // five types, a type left out by chance is practically impossible.
  for (int mode : {-1, 5, -7}) {
    options.gameMode = mode;
    for (int i = 0; i < 200; ++i) seen.insert(resolveGameMode(options));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << "each call draws anew";
}

TEST(MatchGameOptions, RandomiseDrawsOnlyWhatItsFlagsName) {
  MatchGameOptions options;
  options.cycles = 7;
  options.aiStyle = 3;
  // A copy, not a reference, so it keeps the generator's state from before the call for the seed
  // comparison below.
  const ParkMillerRandom before = Platform::random();
  options.Randomise(MatchGameOptions::kRandomGameType | MatchGameOptions::kRandomOpponent);
  // A random game type is stored as -1 and left for later resolution, which is why this call needs
  // no draw.
  EXPECT_EQ(options.gameMode, -1);
  EXPECT_EQ(options.cycles, 7);
  EXPECT_EQ(options.aiStyle, 3);
  EXPECT_EQ(Platform::random().getSeed(), before.getSeed()) << "nothing was drawn";

  std::set<int> cycles;
  for (int i = 0; i < 200; ++i) {
    options.Randomise(MatchGameOptions::kRandomCycles | MatchGameOptions::kRandomAIDifficulty);
    cycles.insert(options.cycles);
    EXPECT_GE(options.aiDifficulty, 0);
    EXPECT_LE(options.aiDifficulty, 2);
  }
  EXPECT_EQ(cycles, (std::set<int>{5, 10, 15, 20}));
}

class MatchSettingsOptionsTest : public MatchTest {};

TEST_F(MatchSettingsOptionsTest, ACopyOwnsItsLevelParameters) {
  MatchSettings source;
  source.levelGen.levelWidth = 1300;
  source.options.opponentName = "Rival";
  MatchSettings copy;
  copy.copyFrom(source);
  EXPECT_EQ(copy.levelGen.levelWidth, 1300);
  EXPECT_EQ(copy.options.opponentName, "Rival");
  // From here the copy alone is changed; if the two shared their level parameters, the source's
  // width or height would change too.
  copy.levelGen.setOption(0, 0);
  copy.levelGen.levelHeight = 500;
  copy.options.opponentName = "Other";
  EXPECT_EQ(source.levelGen.levelWidth, 1300);
  EXPECT_EQ(source.levelGen.levelHeight, 900);
  EXPECT_EQ(source.options.opponentName, "Rival");
}

TEST_F(MatchSettingsOptionsTest, ResetToRandomKeepsTheTypeItDrewTheLevelFor) {
  MatchSettings settings;
  // Cleared first, so the kRandomOpponent flag checked below must come from the reset itself.
  settings.randomFlags = 0;
  settings.ResetToRandom();
  EXPECT_EQ(settings.randomFlags, MatchSettings::kRandomOpponent);
  EXPECT_EQ(settings.selection1, MatchSettings::kNoSquadPreset);
  EXPECT_EQ(settings.selection2, MatchSettings::kRandomMapPreset);
  EXPECT_EQ(settings.selection3, MatchSettings::kRandomTheme);
  const int mode = settings.options.gameMode;
  EXPECT_GE(mode, 0) << "the level was drawn for a resolved type, which is kept";
  EXPECT_LE(mode, 4);
  // The mode is already resolved, so repeated reads must return it without a new draw.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(settings.getGameMode(), mode);
  EXPECT_EQ(settings.options.cycles % 5, 0);
}

}  // namespace
