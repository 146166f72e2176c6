/*
 * Runs the multiplayer menu and the EULA page and registers the factories of the whole section.
 * The menu remembers the login state and game count it last showed; Update compares them with the
 * front end and rebuilds the items on a change. The items' callbacks switch pages through the
 * front end, the match items checking the login first. The EULA state also lives in the front end:
 * the EULA page sets it to shown, then polls it until it changes and leaves.
 */
#include "game/frontend/pages/MultiplayerPages.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/online/SteamNetworkManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/ActiveGamesPage.h"
#include "game/frontend/pages/CustomMatchPage.h"
#include "game/frontend/pages/LeaderboardsPage.h"
#include "game/frontend/pages/OpenGamesPage.h"
#include "game/frontend/pages/PlayerProfilePage.h"
#include "game/frontend/pages/QuickMatchPage.h"
#include "game/frontend/pages/ReplayPages.h"
#include "game/match/VorskManager.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"
#include "game/ui/HUDManager.h"
#include "game/ui/LocalisedTextRef.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kEulaPage = 0xFE05D5B3u;           // "EULAPage"
constexpr std::uint32_t kActiveGamesLabel = 0xFD0A94C8u;  // "%d" active games
constexpr std::uint32_t kUnitColoursPage = 0xAB9F6CD0u;
constexpr std::uint32_t kMyStatsStatus = 0xADDD6EFAu;
constexpr float kUnavailable = -1.0f;

struct MenuItem_s {
  std::uint32_t id;
  const char* label;
};

// These items get their labels here and their callbacks in BuildMultiplayerMenu. The active-games
// item is added separately because its label holds a count.
constexpr MenuItem_s kMenuItems[] = {
    {multiplayer_item::kQuickMatch, "STR_MP_MENU_QUICKMATCH"},
    {multiplayer_item::kCreateMatch, "STR_MP_MENU_CREATEMATCH"},
    {multiplayer_item::kArenaMatch, "STR_ARENA_MATCH"},
    {multiplayer_item::kLobby, "STR_MP_MENU_LOBBY"},
    {multiplayer_item::kLeaderboards, "STR_MP_MENU_LEADERBOARDS"},
    {multiplayer_item::kReplay, "STR_MP_MENU_REPLAY"},
    {multiplayer_item::kUnitColours, "STR_UNIT_COLOURS"},
};

// The active-games label with the count: the localised text with "%d" in
// it replaced, or the count alone while no such text is loaded.
std::string activeGamesLabel(std::int32_t count) {
  const std::string format = LocalisedTextRef{kActiveGamesLabel, {}}.Resolve();
  const std::size_t at = format.find("%d");
  if (at == std::string::npos) return std::to_string(count);
  // The count is spliced in without a printf call, so other percent signs in a translation stay as
  // they are. Only the first "%d" is replaced: "Games: %d" with 3 gives "Games: 3".
  return format.substr(0, at) + std::to_string(count) + format.substr(at + 2);
}

}  // namespace

// The owner is dereferenced in the initialiser list, so it must not be null.
MultiplayerMenuPage_c::MultiplayerMenuPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), mFrontEnd(owner), mShownLoggedIn(owner->IsLoggedIn()) {}

void MultiplayerMenuPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // The files of an earlier visit (lists, downloads) go before the active
  // games are asked for again.
  Con::executef("removeAllMemoryFiles");
  // The user name goes into its own string before the outer call, so that call does not depend on
  // the result of the inner one staying in place.
  callServerScript("commandToServer", "requestPlayerActiveGames",
                   std::string(callServerScript("GetUserName")));
  BuildMultiplayerMenu();
  // Recording the count just shown keeps the first Update from rebuilding the menu for nothing.
  if (const MPGameList_c* games = mFrontEnd->GetGameList()) mShownGameCount = games->Count();
  // An accepted EULA stays accepted; any other state goes back to none.
  if (mFrontEnd->GetEulaState() != FrontEndManager_c::kEulaAccepted)
    mFrontEnd->SetEulaState(FrontEndManager_c::kEulaNone);
  destroyHUDManager();
}

void MultiplayerMenuPage_c::Update() {
  // The new value is stored before the rebuild, so one change rebuilds the menu once and not on
  // every update.
  if (mFrontEnd->IsLoggedIn() != mShownLoggedIn) {
    mShownLoggedIn = mFrontEnd->IsLoggedIn();
    BuildMultiplayerMenu();
  }
  if (const MPGameList_c* games = mFrontEnd->GetGameList();
      games && games->Count() != mShownGameCount) {
    mShownGameCount = games->Count();
    BuildMultiplayerMenu();
  }
  MenuPage_c::Update();
}

void MultiplayerMenuPage_c::OnBack() {
  mFrontEnd->GotoPage(frontend_page::kMain);
  // The member is read after GotoPage, so the page has to stay alive until this method returns.
  mFrontEnd->SetLoginSent(mShownLoggedIn);
  if (VorskManager* match = VorskManager::getInstance()) match->setMatchType(2);
}

void MultiplayerMenuPage_c::OnFileReceived(const char* fileName) {
  // This rebuild leaves mShownGameCount alone, so Update rebuilds once more if the file also
  // changed the count.
  if (fileName && std::strcmp(fileName, "vorsk/ppActiveGamesRec.txt") == 0) BuildMultiplayerMenu();
}

bool MultiplayerMenuPage_c::OnServerMessage(const char* name, const char* data) {
  if (!name) return false;
  if (MenuPage_c::OnServerMessage(name, data)) return true;
  // The status only marks the page dirty; the message is still reported as not handled.
  if (qvl::hashString(name) == kMyStatsStatus) SetDirty(true);
  return false;
}

void MultiplayerMenuPage_c::BuildMultiplayerMenu() {
  const MPGameList_c* games = mFrontEnd->GetGameList();
  AddItem(multiplayer_item::kActiveGames, 0, activeGamesLabel(games ? games->Count() : 0).c_str(),
          [this](std::uint32_t, double) { OpenActiveGames(); });
  for (const MenuItem_s& entry : kMenuItems) {
    FrontEndPageItem* item = AddItem(entry.id, 0, entry.label, nullptr);
    // The value is fixed when the menu is built, which is why a change of the login state has to
    // rebuild it.
    item->value = mFrontEnd->IsLoggedIn() ? 0.0f : kUnavailable;
  }
  // The page id is captured by value because the callback outlives this function. The login is
  // checked when the item is chosen, not when the menu is built.
  auto when = [this](std::uint32_t page) {
    return [this, page](std::uint32_t, double) { GotoWhenLoggedIn(page); };
  };
  // FindItem's result is used without a null check here and below, which relies on the loop above
  // having added these ids. An id taken out of kMenuItems must lose its binding too.
  FindItem(multiplayer_item::kQuickMatch, 0, true)->callback = when(frontend_page::kQuickMatch);
  FindItem(multiplayer_item::kCreateMatch, 0, true)->callback = when(frontend_page::kCustomMatch);
  FindItem(multiplayer_item::kArenaMatch, 0, true)->callback = when(0x0B4DB594u);
  for (const auto& [id, page] : {std::pair{multiplayer_item::kLobby, frontend_page::kOpenGames},
                                 std::pair{multiplayer_item::kLeaderboards,
                                           frontend_page::kLeaderboards},
                                 std::pair{multiplayer_item::kReplay, frontend_page::kReplayChannels},
                                 std::pair{multiplayer_item::kUnitColours, kUnitColoursPage}}) {
    // The copy "page = page" is needed because C++17 does not let a lambda capture a structured
    // binding directly.
    FindItem(id, 0, true)->callback = [this, page = page](std::uint32_t, double) {
      mFrontEnd->GotoPage(page);
    };
  }
  SetDirty(true);
}

void MultiplayerMenuPage_c::GotoWhenLoggedIn(std::uint32_t page) {
  if (mFrontEnd->IsLoggedIn()) mFrontEnd->GotoPage(page);
}

void MultiplayerMenuPage_c::OpenActiveGames() {
  qvl::NetworkManager_c* network = qvl::NetworkManager_c::GetInstance();
  mFrontEnd->GotoPage(frontend_page::kActiveGames);
  if (network && network->GetServiceState() != qvl::NetworkManager_c::kStateConnected)
    network->OnServersConnected();
}

EulaPage_c::EulaPage_c(FrontEndManager_c* owner) : MenuPage_c(owner), mFrontEnd(owner) {}

void EulaPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // The state is set before the prompt is opened, so an answer that arrives during ShowEula is not
  // overwritten.
  mFrontEnd->SetEulaState(FrontEndManager_c::kEulaShown);
  mFrontEnd->ShowEula();
}

void EulaPage_c::Update() {
  MenuPage_c::Update();
  const std::int32_t state = mFrontEnd->GetEulaState();
  if (state == FrontEndManager_c::kEulaShown) return;
  // Any state other than accepted, none included, leads to the main menu.
  mFrontEnd->GotoPage(state == FrontEndManager_c::kEulaAccepted ? frontend_page::kMultiplayer
                                                                : frontend_page::kMain);
}

// The factories keep a reference to the front end, so it must outlive them.
void registerMultiplayerPages(FrontEndManager_c& frontEnd) {
  frontEnd.RegisterPage(frontend_page::kMultiplayer, [&frontEnd](PageManager_c&) {
    return std::make_unique<MultiplayerMenuPage_c>(&frontEnd);
  });
  frontEnd.RegisterPage(kEulaPage, [&frontEnd](PageManager_c&) {
    return std::make_unique<EulaPage_c>(&frontEnd);
  });
  registerActiveGamesPage(frontEnd);
  registerOpenGamesPage(frontEnd);
  registerCustomMatchPages(frontEnd);
  registerQuickMatchPage(frontEnd);
  registerPlayerProfilePage(frontEnd);
  registerLeaderboardsPage(frontEnd);
  registerReplayPages(frontEnd);
}
