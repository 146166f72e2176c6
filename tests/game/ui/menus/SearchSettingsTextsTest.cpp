/*
 * Checks how match options become page texts and how game types are named. SetPageTexts takes a
 * bit mask and writes one text per set bit to a MenuPage_c; a small page class exposes those texts
 * as "id=text" lines, with the id being the hash of the text's name. The other tests cover the
 * ranges RandomiseAll may draw from and the lookups of game type names, including inputs that have
 * no name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "game/match/MatchGameOptions.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/GameModeTexts.h"

namespace {

class TextsPage : public MenuPage_c {
 public:
  TextsPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  // Lines follow the order of GetTexts, so the comparisons check the order as well as the content.
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (const auto& text : GetTexts()) lines.push_back(std::to_string(text.id) + "=" + text.text.Data());
    return lines;
  }
};

std::string id(const char* name) { return std::to_string(qvl::hashString(name)); }

TEST(SearchSettingsTexts, EachFlagSetsItsPageTextAndNoOther) {
  MatchGameOptions options;
  options.gameMode = 3;
  options.cycles = 15;
  options.friendsOnly = true;
  options.darkMode = false;
  options.opponentName = "Bo";
  TextsPage page;
  // The open games' filter: game type, friends and dark.
  options.SetPageTexts(0x0D, &page);
  EXPECT_EQ(page.Shown(), (std::vector<std::string>{id("GAMEMODE") + "=Hostage", id("FRIENDSMODE") + "=Friends",
                                                    id("DARKMODE") + "=Light"}));
  // A fresh page keeps the first mask's texts out. 0x0D and 0x32 share no bit and together make
  // 0x3F, so the two calls cover six flags once each.
  TextsPage rest;
  options.SetPageTexts(0x32, &rest);
  EXPECT_EQ(rest.Shown(), (std::vector<std::string>{id("TURNLIMIT") + "=15", id("NEARMODE") + "=",
                                                    id("OPPONENT") + "=Bo"}));
  // A mode outside the five names nothing.
  options.gameMode = -1;
  TextsPage random;
  options.SetPageTexts(MatchGameOptions::kGameModeText, &random);
  EXPECT_EQ(random.Shown(), std::vector<std::string>{id("GAMEMODE") + "="});
  // Nothing to compare: a null page with every flag set just has to return.
  options.SetPageTexts(0x3F, nullptr);
}

TEST(SearchSettingsTexts, RandomiseAllDrawsEveryOptionAndLeavesTheModeRandom) {
  // The draws are random, so one round could pass by luck; twenty make a value outside its range
  // likely to show.
  for (int round = 0; round < 20; ++round) {
    MatchGameOptions options;
    options.gameMode = 2;
    options.RandomiseAll();
    EXPECT_EQ(options.gameMode, -1);
    // Allows exactly 5, 10, 15 and 20.
    EXPECT_TRUE(options.cycles % 5 == 0 && options.cycles >= 5 && options.cycles <= 20);
    EXPECT_TRUE(options.aiDifficulty >= 0 && options.aiDifficulty <= 2);
    EXPECT_TRUE(options.aiStyle >= 0 && options.aiStyle <= 3);
    EXPECT_TRUE(options.spawnType == 0 || options.spawnType == 1);
  }
}

TEST(SearchSettingsTexts, GameTypeNamesByIndexAndByServerName) {
  // Without a text table the short names stand in.
  EXPECT_EQ(gameModeDisplayName(1), "Secure");
  EXPECT_EQ(gameModeDisplayName(5), "");
  EXPECT_EQ(gameModeDisplayName(-1), "");
  EXPECT_EQ(getGameTypeDisplayName("hostagecamp"), "Hostage");
  // This lookup takes server names such as "hostagecamp"; a display name is not one and gives
  // empty text.
  EXPECT_EQ(getGameTypeDisplayName("Secure"), "");
  EXPECT_EQ(getGameTypeShortName(4), "Charge");
}

}  // namespace
