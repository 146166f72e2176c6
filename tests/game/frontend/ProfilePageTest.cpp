/*
 * Opens the player profile page in a real front end and checks how it turns the server's
 * statistics document into items, favourites and displayed values. The script call to the server
 * is replaced by a recorder, and the reply is a file in memory announced through OnFileReceived.
 * SetUp builds the managers before the front end, and TearDown destroys the front end first. Other
 * tests hand text straight to ReadDocument to see which documents it refuses.
 */
#include "game/frontend/pages/PlayerProfilePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/frontend/ConsoleRegistration.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/ui/DialogManager.h"
#include "platform/script/Console.h"
#include "tests/game/online/frontend/ServerFiles.h"

namespace {

// The page is opened for this key, and a document is read only if its Name matches it.
const std::string kPlayer = "00000000000000bb";

// Holds the arguments of the recorded calls without the function name, so an entry starts with the
// server command. It is global because the handler captures nothing, and SetUp has to empty it for
// each test.
std::vector<std::vector<std::string>> g_calls;

class ProfilePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Con::registerGameFrontEndEntries();
    qvl::MountManager_c::Create();
    QVLHJSaveGame_c::Create();
    // Installed before a page is opened, because the page sends its request while it opens.
    Con::addScriptHandler(nullptr, "commandToServer", [](SimObject*, int argc, const char** argv) {
      g_calls.emplace_back(argv + 1, argv + argc);
      return std::string();
    });
    dialogs = DialogManager_c::Create();
    dialogs->SetTextBoxes(true);
    createFrontEnd();
    frontEnd = FrontEndManager_c::GetInstance();
    frontEnd->OnServerStatus("LoggedIn", "");
  }
  void TearDown() override {
    destroyFrontEnd();
    delete dialogs;
    QVLHJSaveGame_c::Destroy();
    // Leaves a handler that records nothing, so calls made after the test do not end up in
    // g_calls.
    Con::addScriptHandler(nullptr, "commandToServer",
                          [](SimObject*, int, const char**) { return std::string(); });
  }
  PlayerProfilePage_c* Open() {
    // The context carries the page and the game to return to: going back must lead to the active
    // games with game 12 selected.
    frontEnd->GotoPageWithContext(
        frontend_page::kPlayerProfile,
        std::make_unique<PlayerProfileContext_c>("bo", kPlayer, frontend_page::kActiveGames, 12));
    // The page change is only pending until this update, so the current page can be read after it.
    // The cast gives null if another page came up, which the tests assert against.
    updateFrontEnd();
    return dynamic_cast<PlayerProfilePage_c*>(frontEnd->GetCurrentPage());
  }
  // The document arrives as the server sends it.
  void Receive(const std::string& document) {
    // Written before the notice, since the notice carries just the path and the page reads the
    // content from there.
    server_files::writeMemory("vorsk/playerStats.txt", document);
    frontEnd->OnFileReceived("vorsk/playerStats.txt");
  }

  DialogManager_c* dialogs = nullptr;
  FrontEndManager_c* frontEnd = nullptr;
};

TEST_F(ProfilePageTest, TheDocumentBecomesItemsAndTheFavouritesKeepTheEarlierOfATie) {
  PlayerProfilePage_c* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back(), (std::vector<std::string>{"GetPlayerStats", kPlayer}));
  EXPECT_NE(page->FindItem(profile_item::kWaiting, 0, true), nullptr);
  // The three class counts are 4, 9 and 9. The later 9 does not displace the earlier one, so the
  // favourite is position 1.
  Receive("{\"Name\": \"" + kPlayer +
          "\", \"ReportedStatistic3_syJWL\": \"4\", \"ReportedStatistic4_1osLvP\": \"9\","
          " \"ReportedStatistic5_vz0mH\": \"9\", \"MpSecureSideFlag1Set_1_4fPG\": \"3\","
          " \"Rank\": \"\", \"ReportedStatistic1_06ryxs\": \"17\"}");
  EXPECT_EQ(page->FindItem(profile_item::kWaiting, 0, true), nullptr);
  EXPECT_EQ(page->GetFavouriteClass(), 1u) << "9 twice: the earlier class";
  EXPECT_EQ(page->GetFavouriteModeSide(), 3u) << "Secure, the side flag set";
  // An empty value is shown as a dash instead of a blank.
  EXPECT_EQ(page->GetValues().at(qvl::hashString("Rank")), "-");
  EXPECT_STREQ(page->FindItem(0xFD0ECF6Cu, 0, true)->label.Data(), "17");
  EXPECT_STREQ(page->FindItem(0x3D9C23CDu, 0, true)->label.Data(), "0") << "shown until given";
  EXPECT_EQ(page->GetValues().count(0x279A4CFBu), 0u) << "a counted statistic has no item";
  // Going back leaves the next page and its context pending; both are checked before an update
  // would use them up.
  page->OnBack();
  const auto* select = dynamic_cast<const SelectGameContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->gameId, 12);
  EXPECT_EQ(frontEnd->GetPendingPage(), frontend_page::kActiveGames);
}

TEST_F(ProfilePageTest, AllZeroShowsTheFirstPositionsAndOtherDocumentsShowNothing) {
  PlayerProfilePage_c* page = Open();
  ASSERT_NE(page, nullptr);
  // With no statistics given, all counts are zero and nothing beats position 0.
  EXPECT_TRUE(page->ReadDocument("{\"Name\": \"" + kPlayer + "\"}"));
  EXPECT_EQ(page->GetFavouriteClass(), 0u);
  EXPECT_EQ(page->GetFavouriteModeSide(), 0u);

  std::string many = "{\"Name\": \"" + kPlayer + "\"";
  // Together with Name this makes 65 members, which is too many to be accepted.
  for (int i = 0; i < 64; ++i) many += ", \"m" + std::to_string(i) + "\": \"1\"";
  many += "}";
  const std::string oversized =
      "{\"Name\": \"" + kPlayer + "\", \"Big\": \"" + std::string(70000, 'x') + "\"}";
  // The refused documents are another player's, an array instead of an object, one cut off in the
  // middle, one with too many members and one too large.
  for (const std::string& refused :
       {std::string("{\"Name\": \"00000000000000cc\", \"Rank\": \"3\"}"),
        std::string("[\"") + kPlayer + "\"]", std::string("{\"Name\": "), many, oversized}) {
    // A new page for each document, so items left by one cannot affect the check of the next.
    PlayerProfilePage_c fresh(frontEnd);
    EXPECT_FALSE(fresh.ReadDocument(refused)) << refused.substr(0, 60);
    EXPECT_TRUE(fresh.GetItems().empty());
  }
  // A file too large is refused on arrival too, and the wait still ends.
  Receive(oversized);
  EXPECT_EQ(page->FindItem(profile_item::kWaiting, 0, true), nullptr);
  EXPECT_EQ(page->GetValues().count(qvl::hashString("Big")), 0u);
}

}  // namespace
