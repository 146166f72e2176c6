// The texts the settings screens show for a match's settings, from the
// game's own text table.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/Localisation.h"
#include "game/match/MatchSettings.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Gives each test registered settings and the English text table from data/, so the getters are
// compared with the words a player sees.
class MatchSettingsTextsTest : public MatchTest {
 protected:
  // The order matters: the mount must exist before Init reads the table below gamedata:Language,
  // and the base path must be set before Init as well.
  void SetUp() override {
    MatchTest::SetUp();
    settings = new MatchSettings;
    ASSERT_TRUE(settings->registerObject());
    qvl::MountManager_c::Create()->Mount("gamedata:", &data, true);
    localisation = qvl::Localisation_c::Create();
    localisation->SetBasePath("gamedata:Language");
    ASSERT_TRUE(localisation->Init(qvl::LANGUAGE_EN_GB));
  }
  // Undone with the users first: the localisation goes before the file system it read from. The
  // file system is a member of the fixture, so the mount manager must drop its pointer before the
  // fixture is destroyed.
  void TearDown() override {
    delete localisation;
    qvl::MountManager_c::GetInstance()->RemoveFileSystem(&data);
    settings->deleteObject();
    MatchTest::TearDown();
  }

  qvl::Win7FileSystem_c data{VORSK_SOURCE_DIR "/data"};
  qvl::Localisation_c* localisation = nullptr;
  MatchSettings* settings = nullptr;
};

TEST_F(MatchSettingsTextsTest, TheTurnLimitReadsAsItsNumberOrRandom) {
  settings->randomFlags = 0;
  settings->options.cycles = 15;
  EXPECT_STREQ(settings->getNumberOrRandomText(), "15");
  // The stored 15 is still there; the flag alone decides that the text reads Random.
  settings->randomFlags = MatchSettings::kRandomTurnLimit;
  EXPECT_STREQ(settings->getNumberOrRandomText(), "Random");
}

TEST_F(MatchSettingsTextsTest, APercentageShowsOneOfThreeTextsAndASizeOneOfFour) {
  // 50 is the middle text by itself: 49 already reads as few and 51 as many.
  const struct {
    std::int32_t value;
    const char* want;
  } percentages[] = {{50, "Some doors"}, {49, "Few doors"}, {10, "Few doors"}, {51, "Many doors"}};
  for (const auto& c : percentages) {
    settings->levelGen.numberOfDoorsPercentage = c.value;
    EXPECT_STREQ(settings->getPercentageText(MatchSettings::kDoorsText), c.want) << c.value;
  }
  settings->levelGen.roomSizePercentage = 100;
  EXPECT_STREQ(settings->getPercentageText(MatchSettings::kRoomSizeText), "Large rooms");
  // The sizes come in pairs around three limits. A level exactly at a limit gets the smaller name
  // and one unit more of height the larger: 900x900 is Medium, 900x901 is Large.
  const struct {
    std::int32_t width, height;
    const char* want;
  } sizes[] = {{1100, 1001, "Huge"}, {1100, 1000, "Large"}, {900, 901, "Large"},
               {900, 900, "Medium"}, {800, 701, "Medium"},  {800, 700, "Small"}};
  for (const auto& c : sizes) {
    settings->levelGen.levelWidth = c.width;
    settings->levelGen.levelHeight = c.height;
    EXPECT_STREQ(settings->getLevelSizeText(), c.want) << c.width << "x" << c.height;
  }
  // The width is still 800 from the last case of the loop above.
  EXPECT_STREQ(settings->getLevelWidthText(), "800");
}

TEST_F(MatchSettingsTextsTest, AChoiceShowsItsValueOrRandomWhileLeftToChance) {
  settings->randomFlags = 0;
  settings->options.gameMode = MatchSettings::kHostage;
  settings->options.aiStyle = 1;
  settings->options.darkMode = 1;
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kGameModeText), "Hostage");
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kAIStyleText), "Aggressive");
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kDarkModeText), "On");
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kBaseSpawningText), "Off");
  // Two flags are set at once while the AI style has none, so its text must keep showing the
  // stored value next to two random ones.
  settings->randomFlags = MatchSettings::kRandomGameMode | MatchSettings::kRandomDarkMode;
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kGameModeText), "Random");
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kDarkModeText), "Random");
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kAIStyleText), "Aggressive");
  // A value no text names shows its tag.
  settings->options.aiStyle = 9;
  EXPECT_STREQ(settings->getChoiceText(MatchSettings::kAIStyleText), "{?SETTINGS_AISTYLE_9}");
}

TEST_F(MatchSettingsTextsTest, TheMapReadsRandomWhileLeftToChance) {
  settings->options.opponentName = "docks";
  settings->options.extraName = "The Docks";
  // One flag hides both the map's name and its extra name. The stored strings are not erased, as
  // both show again once the flag is cleared.
  settings->randomFlags = MatchSettings::kRandomOpponent;
  EXPECT_STREQ(settings->getOpponentNameText(), "Random");
  EXPECT_STREQ(settings->getExtraNameText(), "Random");
  settings->randomFlags = 0;
  EXPECT_STREQ(settings->getOpponentNameText(), "docks");
  EXPECT_STREQ(settings->getExtraNameText(), "The Docks");
}

}  // namespace
