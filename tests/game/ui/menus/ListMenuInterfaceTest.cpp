/*
 * Checks how the list menu turns a page's items into the eight arguments of the movie's
 * "buildScreen" call. Some items become rows, while others steer the screen by setting its title,
 * highlight or flags. The tests add items to a RecordingPage, bind it under a page type and read
 * the arguments from the movie's log. In the other direction, a fired button press must come back
 * to the page as an activated item.
 */
#include "game/ui/menus/ListMenuInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

// Page types whose title, back button or extra data the menu decides itself; kOtherPage stands for
// a type without such treatment, so what its items say is what shows.
constexpr std::uint32_t kMainMenu = 0x5040BCD7u;
constexpr std::uint32_t kMultiplayer = 0xE3F296EAu;
constexpr std::uint32_t kReplayChannels = 0xF9CCECB9u;
constexpr std::uint32_t kOtherPage = 0x12345678u;

// A page that records which of its items were activated with what.
class RecordingPage : public MenuPage_c {
 public:
  RecordingPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  // The item is returned for further changes, and value is set after adding because AddItem does
  // not take it. A value of -1 makes the menu send the row as disabled.
  FrontEndPageItem* Add(std::uint32_t id, std::int32_t instance, const char* label,
                        float value = 0) {
    FrontEndPageItem* item = AddItem(id, instance, label, [this](std::uint32_t item, double v) {
      activated.push_back({item, v});
    });
    item->value = value;
    return item;
  }
  std::vector<std::pair<std::uint32_t, double>> activated;
};

class ListMenuInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, ListMenuInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(ListMenuInterface::kInterfaceName, &m_menu);
    ASSERT_TRUE(m_menu->Load(nullptr));
  }
  void TearDown() override {
    // The source is static, so one set by a test would otherwise still answer in the next.
    ListMenuInterface::SetPlayerInfoSource(nullptr);
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
  }
  // The arguments of the last "buildScreen".
  std::vector<uikit::Value> Build(std::uint32_t pageType) {
    // Clearing first makes the match below the call caused by this bind. The loop returns the
    // first match, which is also the last only because the log starts empty.
    m_movie->ClearLog();
    m_menu->BindPage(pageType, &m_page);
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == "buildScreen") return entry.args;
    }
    // No call gives an empty list, which is why tests check for eight arguments before they index.
    return {};
  }
  static std::string Member(const uikit::Value& row, const char* name) {
    uikit::Value value;
    if (!row.GetMember(name, value)) return "<none>";
    return value.IsString() ? value.GetString() : value.Describe();
  }
  static uikit::Value Row(const uikit::Value& rows, unsigned index) {
    uikit::Value row;
    rows.GetElement(index, row);
    return row;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  ListMenuInterface* m_menu = nullptr;
  std::uint32_t m_handle = 0;
  // A member rather than a local, so it is still alive when TearDown releases the menu bound to
  // it.
  RecordingPage m_page;
};

TEST_F(ListMenuInterfaceTest, SteeringItemsSetTheTitleTheHighlightAndTheFlagsInsteadOfRows) {
  const std::uint32_t campaign = qvl::hashString("CAMPAIGN");
  const std::uint32_t quit = qvl::hashString("QUIT");
  m_page.Add(ListMenuInterface::kHeadingItem, 0, "Extras and more");
  m_page.Add(campaign, 2, "Campaign");
  // The highlight item names its target in its parameter. Hashes use the full 32 bits, hence the
  // cast to the signed parameter type.
  m_page.Add(ListMenuInterface::kHighlightItem, static_cast<std::int32_t>(quit), "");
  m_page.Add(quit, 0, "Quit", -1);
  m_page.Add(ListMenuInterface::kExtraFlagItem, 0, "");
  const std::vector<uikit::Value> args = Build(kOtherPage);
  ASSERT_EQ(args.size(), 8u);
  // Five items give two rows, because the heading, highlight and extra flag items steer the screen
  // and are not listed.
  ASSERT_EQ(args[0].GetArraySize(), 2u);
  const uikit::Value first = Row(args[0], 0);
  EXPECT_EQ(Member(first, "text"), "Campaign");
  EXPECT_EQ(Member(first, "classID"), uikit::Value(campaign).Describe());
  EXPECT_EQ(Member(first, "instanceID"), uikit::Value(2u).Describe());
  EXPECT_EQ(Member(first, "enabled"), uikit::Value(true).Describe());
  EXPECT_EQ(Member(Row(args[0], 1), "enabled"), uikit::Value(false).Describe());
  EXPECT_EQ(args[1], uikit::Value("Extras and more"));
  EXPECT_EQ(args[2], uikit::Value(kOtherPage));
  // No page was built before this one, so the previous page type is 0.
  EXPECT_EQ(args[3], uikit::Value(0u));
  // The selection is an index into the rows, not the items: Quit is the fourth item added but row
  // 1.
  EXPECT_EQ(args[5], uikit::Value(1));
  EXPECT_EQ(args[6], uikit::Value(false));  // the heading's parameter is 0
  EXPECT_EQ(args[7], uikit::Value(true));
  // The next build names this page as the previous one.
  EXPECT_EQ(Build(kOtherPage)[3], uikit::Value(kOtherPage));
}

TEST_F(ListMenuInterfaceTest, TheTitleBackButtonAndSelectionFollowThePageType) {
  const struct {
    std::uint32_t page;
    bool headingBack;
    std::uint32_t highlight;
    const char* title;
    bool back;
    int selected;
  } cases[] = {
      // The main menu never has a back button, even when its heading asks.
      {kMainMenu, true, 0, "STR_MAIN_MENU_TITLE", false, -1},
      {0xB81FEE56u, true, 0, "STR_CMP_MENU_TITLE", true, -1},
      {kReplayChannels, false, 0, "STR_RPCHAN_TITLE", false, -1},
      // A highlight that matches no item selects nothing.
      {kOtherPage, true, 0xDEADBEEFu, "Heading", true, -1},
  };
  for (const auto& c : cases) {
    RecordingPage page;
    // The heading's parameter asks for the back button, 1 for yes and 0 for no; its label is the
    // title only where the page type brings none.
    page.Add(ListMenuInterface::kHeadingItem, c.headingBack ? 1 : 0, "Heading");
    // Added in each case, also with 0, which matches no row and so gives the selection -1.
    page.Add(ListMenuInterface::kHighlightItem, static_cast<std::int32_t>(c.highlight), "");
    page.Add(qvl::hashString("ONE"), 0, "One");
    m_movie->ClearLog();
    m_menu->BindPage(c.page, &page);
    const auto& log = m_movie->GetLog();
    const auto build = std::find_if(log.begin(), log.end(),
                                    [](const auto& entry) { return entry.name == "buildScreen"; });
    ASSERT_NE(build, log.end());
    EXPECT_EQ(build->args[1], uikit::Value(c.title)) << c.title;
    EXPECT_EQ(build->args[6], uikit::Value(c.back)) << c.title;
    EXPECT_EQ(build->args[5], uikit::Value(c.selected)) << c.title;
    // Player info is passed only for the multiplayer menu; these page types send null in its
    // place.
    EXPECT_TRUE(build->args[4].GetType() == uikit::ValueType::kNull) << c.title;
  }
}

TEST_F(ListMenuInterfaceTest, APageOfOnlySteeringItemsGivesNoRows) {
  // The highlight points at an id that no row has, and there are no rows to select from.
  m_page.Add(ListMenuInterface::kHighlightItem, 5, "");
  m_page.Add(ListMenuInterface::kExtraFlagItem, 0, "");
  const std::vector<uikit::Value> args = Build(kOtherPage);
  ASSERT_EQ(args.size(), 8u);
  EXPECT_TRUE(args[0].IsArray());
  EXPECT_EQ(args[0].GetArraySize(), 0u);
  EXPECT_TRUE(args[1].IsUndefined());  // no heading, no title of the page type
}

TEST_F(ListMenuInterfaceTest, ReplayChannelsGetHintsAndTheMultiplayerMenuThePlayer) {
  // This id has a hint of its own on the replay channels page, while the item after it has none
  // and its row must lack the member altogether.
  m_page.Add(0x2338DE99u, 0, "Favourites");
  m_page.Add(qvl::hashString("OTHER"), 0, "Other");
  std::vector<uikit::Value> args = Build(kReplayChannels);
  EXPECT_EQ(Member(Row(args[0], 0), "hint"), "STR_RPCHAN_FAVOURITES_HINT");
  EXPECT_EQ(Member(Row(args[0], 1), "hint"), "<none>");

  // The menu asks the source on each build, so replacing it later changes what the next Build()
  // sends.
  ListMenuInterface::SetPlayerInfoSource([] {
    ListMenuInterface::PlayerInfo_s info;
    info.validLogin = false;
    info.playerName = "Ada";
    info.profileAvailable = true;
    // Two different slots of the profile array are filled with different numbers, so a mix-up
    // would show: slot 0 arrives as "level" and slot 4 as "global".
    info.profile[0] = 7;
    info.profile[4] = 12;
    return info;
  });
  args = Build(kMultiplayer);
  EXPECT_EQ(args[1], uikit::Value("STR_MP_MENU_TITLE"));
  // The same item now gets the login message as its hint, because the hint depends on the page
  // type and on validLogin.
  EXPECT_EQ(Member(Row(args[0], 0), "hint"), "STR_LOGIN_FAILED_INVALID_ID");
  ASSERT_TRUE(args[4].IsObjectLike());
  EXPECT_EQ(Member(args[4], "playerName"), "Ada");
  EXPECT_EQ(Member(args[4], "level"), uikit::Value(7).Describe());
  EXPECT_EQ(Member(args[4], "global"), uikit::Value(12).Describe());

  // While the profile is unavailable its fields are empty.
  ListMenuInterface::SetPlayerInfoSource([] { return ListMenuInterface::PlayerInfo_s(); });
  // A default PlayerInfo_s has "?" for a name and no login failure, so the first row's hint is
  // present but empty.
  args = Build(kMultiplayer);
  EXPECT_EQ(Member(args[4], "level"), "");
  EXPECT_EQ(Member(args[4], "playerName"), "?");
  EXPECT_EQ(Member(Row(args[0], 0), "hint"), "");
}

TEST_F(ListMenuInterfaceTest, AButtonPressActivatesTheItemOfItsClassAndInstance) {
  const std::uint32_t load = qvl::hashString("LOAD");
  m_page.Add(load, 0, "Slot 0");
  m_page.Add(load, 3, "Slot 3");
  m_menu->BindPage(kOtherPage, &m_page);
  // Both items share the class, so only the instance tells them apart; sending 3 must pick "Slot
  // 3" and not the first match.
  m_movie->Fire("BUTTON_PRESS", {uikit::Value(load), uikit::Value(3u)});
  m_movie->Fire("BUTTON_PRESS", {uikit::Value(0xABCDu), uikit::Value(0u)});  // no such item
  ASSERT_EQ(m_page.activated.size(), 1u);
  EXPECT_EQ(m_page.activated[0].first, load);
  // The instance is also what the item's callback receives as its value.
  EXPECT_EQ(m_page.activated[0].second, 3);
}

TEST_F(ListMenuInterfaceTest, LeavingForAnotherListPagePlaysNoOutroAndTheIntroStopsInput) {
  // The argument is the hash of the next interface's name. A list page following another stays on
  // the same movie, so only leaving for a different interface plays the outro.
  EXPECT_FALSE(m_menu->PlaysOutroOnLeave(qvl::hashString("ListMenuInterface")));
  EXPECT_TRUE(m_menu->PlaysOutroOnLeave(qvl::hashString("HubInterface")));
  m_menu->OnActivated();
  EXPECT_TRUE(m_menu->AcceptsInput());
  // Input has to be on before this call, or the check after it would pass without the intro doing
  // anything.
  m_menu->PlayInterfaceIntro();
  EXPECT_FALSE(m_menu->AcceptsInput());
  EXPECT_EQ(m_menu->GetInput().GetMapping(4, 41), 6601u);
  EXPECT_EQ(m_menu->GetInput().GetMapping(4, 42), 6602u);
  EXPECT_EQ(m_menu->GetScreenGroup(), 2);
}

}  // namespace
