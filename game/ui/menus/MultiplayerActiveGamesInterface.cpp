/*
 * Turns the active games page's items into the rows of a list movie, and the movie's callbacks
 * into calls on that page. SetPageItems looks up the id of each game item in the page's game list,
 * has Details build a row object and sends the rows in one call. The selected game's id is shared
 * state: page items, row selection and button presses set it, and it decides the row scrolled to
 * and whether the profile button works. OnUpdate runs alongside, counting the time since the last
 * server request and watching for a lost login.
 */
#include "game/ui/menus/MultiplayerActiveGamesInterface.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/campaign/CharacterNames.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/match/GameTypes.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/online/SearchCode.h"
#include "game/ui/DialogManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/menus/GameModeTexts.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kRequestData = qvl::constHashString("REQUEST_DATA");
constexpr std::uint32_t kListItemSelected = qvl::constHashString("LIST_ITEM_SELECTED");
constexpr std::uint32_t kButtonSelected = qvl::constHashString("BUTTON_SELECTED");
constexpr std::uint32_t kGameItem = 0x91AF3276u;
constexpr std::uint32_t kSelectionItem = 0x9B9EFB7Eu;
constexpr std::uint32_t kOpenStatus = 0xE5DE6CB6u;
constexpr std::uint32_t kYourTurnStatus = 0x8CAC574Eu;
constexpr std::uint32_t kWaitingStatus = 0xC265D58Au;
constexpr std::uint32_t kTeamsFormat = 0xD37336D3u;
constexpr std::uint32_t kButtonTexts[4] = {0x8D9BC5F6u, 0x0FD42D2Eu, 0x19984301u, 0x9B49586Au};
constexpr std::uint32_t kLoginLostTitle = 0x268130E4u;
constexpr std::uint32_t kLoginLostText = 0xE5B8B04Cu;  // "STR_LOGIN_FAILED_INVALID_ID"
constexpr int kProfileButton = 2;

// A number the movie hands over outside the 32-bit range (or not a number)
// reads as the fallback instead of converting out of range.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  // A missing argument gives the fallback too; the 0.0 standing in for it would pass the range
  // test, so the index is checked a second time. Fractions are cut toward zero: 2.9 becomes 2.
  const double value = index < count ? args[index].ToNumber() : 0.0;
  return index < count && value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<std::int32_t>(value)
                                                                          : fallback;
}

std::string text(const qvl::TextString_c& from) {
  return std::string(from.Data(), static_cast<std::size_t>(from.Length()));
}

}  // namespace

std::int32_t activeGameCycle(const MPGameRecord& game) {
  // With a limit of 10, 3 turns played give 4, and 10 or more give 11. Mode 4 turns that 4 into 3;
  // mode 1 does too, except that its first turn stays 1 rather than becoming 0.
  std::int32_t cycle = game.mTurnLimit < game.mTurn ? game.mTurnLimit + 1 : game.mTurn + 1;
  const int mode = gameTypeIndexFromName(game.mGameType);
  if (mode == 4 || (mode == 1 && cycle > 1)) --cycle;
  return cycle;
}

// Null when no page is assigned or the page isn't an ActiveGamesTarget_c, so callers test it
// before use.
ActiveGamesTarget_c* MultiplayerActiveGamesInterface::Target() const {
  return dynamic_cast<ActiveGamesTarget_c*>(GetPage());
}

void MultiplayerActiveGamesInterface::Invoke(const char* method, const uikit::Value* args,
                                             unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void MultiplayerActiveGamesInterface::EnableButton(std::int32_t button, bool enabled) {
  const uikit::Value args[2] = {uikit::Value(button), uikit::Value(enabled)};
  Invoke("EnableButton", args, 2);
}

bool MultiplayerActiveGamesInterface::ProfileAllowed(std::int32_t gameId) const {
  const ActiveGamesTarget_c* target = Target();
  const MPGameList_c* list = target ? target->GetGameList() : nullptr;
  const MPGameRecord* game = list ? list->FindGame(gameId) : nullptr;
  // A found game implies a target, since the list came from it, so target needs no test of its own
  // here.
  return game && target->IsLoginValid() && !game->mPlayers[1].IsOpen();
}

void MultiplayerActiveGamesInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  uikit::Value buttons[4];
  for (int i = 0; i < 4; ++i) buttons[i] = uikit::Value(localisedText(kButtonTexts[i]));
  Invoke("setButtonStrings", buttons, 4);
  m_selectedGame = 0;
  Invoke("initFirstPage");
}

void MultiplayerActiveGamesInterface::PlayInterfaceIntro() {
  HJMenuInterface::PlayInterfaceIntro();
  // Remembered so that OnUpdate reports just a login that was valid at the intro and went away
  // later; a player who came in without one gets no message.
  const ActiveGamesTarget_c* target = Target();
  m_loginAtIntro = target && target->IsLoginValid();
}

bool MultiplayerActiveGamesInterface::Details(const MPGameRecord& game, uikit::Value& details) {
  if (!CreateObject(details, "qvl.GameDetails", nullptr, 0)) return false;
  const MPGamePlayerSlot& own = game.mPlayers[0];
  const MPGamePlayerSlot& opponent = game.mPlayers[1];
  // An open slot decides first, whatever the turns say. Otherwise the row waits only while the
  // player's turn is in and the opponent's isn't; with both in or neither, it is the player's
  // turn.
  std::uint32_t status = kYourTurnStatus;
  if (opponent.IsOpen()) {
    status = kOpenStatus;
  } else if (own.mTurnSubmitted && !opponent.mTurnSubmitted) {
    status = kWaitingStatus;
  }
  std::string type, name;
  if (game.mArena > 0) {
    char arena[24];
    std::snprintf(arena, sizeof arena, "Arena_%.2d", game.mArena);
    type = arena;
    SpecialSkirmishList_c* arenas = getSpecialSkirmishList();
    // Arenas count from 1 and list entries from 0: arena 3 gives the type Arena_03 and entry 2. An
    // arena without an entry keeps its type but has an empty name.
    const SpecialSkirmishEntry* entry = arenas ? arenas->GetEntry(game.mArena - 1) : nullptr;
    name = entry ? localisedText(entry->listText) : "";
  } else {
    const char* display = gameTypeDisplayName(game.mGameType);
    type = display ? display : "";
    name = getGameTypeDisplayName(game.mGameType);
  }
  const std::uint64_t latest =
      std::max({game.mLastActivity, own.mLastActivity, opponent.mLastActivity});
  details.SetMember("gameID", uikit::Value(game.mGameId));
  details.SetMember("status", uikit::Value(localisedText(status)));
  details.SetMember("matchType", uikit::Value(type));
  details.SetMember("activity", uikit::Value(text(formatTimeAgo(static_cast<std::int64_t>(latest))) +
                                             " (" + name + ")"));
  details.SetMember("cycle", uikit::Value(activeGameCycle(game)));
  details.SetMember("playerName", uikit::Value(opponent.IsOpen() ? std::string("Open")
                                                                 : opponent.mDisplayName));
  details.SetMember("visibility", uikit::Value(game.mVisibility));
  details.SetMember("teams", uikit::Value(formattedText(kTeamsFormat, own.mTeamValue,
                                                        opponent.mTeamValue)));
  details.SetMember("code", uikit::Value(encodeSearchCode(game.mGameId)));
  details.SetMember("online", uikit::Value(opponent.mOnline));
  return true;
}

void MultiplayerActiveGamesInterface::SetPageItems(
    const std::vector<std::unique_ptr<FrontEndPageItem>>& items) {
  ActiveGamesTarget_c* target = Target();
  if (!target) return;
  // Ids are gathered first because the selection item may stand after game items, and the loop
  // below needs the final selection to find its row.
  std::vector<std::int32_t> games;
  for (const auto& item : items) {
    if (item->id == kGameItem) games.push_back(static_cast<std::int32_t>(item->instance));
    if (item->id == kSelectionItem) m_selectedGame = static_cast<std::int32_t>(item->instance);
  }
  uikit::Value rows;
  if (!CreateArray(rows)) return;
  const MPGameList_c* list = target->GetGameList();
  std::int32_t count = 0, selectedRow = 0;
  for (const std::int32_t id : games) {
    const MPGameRecord* game = list ? list->FindGame(id) : nullptr;
    uikit::Value details;
    // A game gone from the list, or whose object can't be made, takes no row number, so the rows
    // stay without gaps. If that was the selected game, row 0 is shown.
    if (!game || !Details(*game, details)) continue;
    if (id == m_selectedGame) selectedRow = count;
    rows.SetElement(static_cast<unsigned>(count++), details);
  }
  const uikit::Value data[4] = {uikit::Value(0), uikit::Value(count), uikit::Value(count), rows};
  Invoke("dataReceived", data, 4);
  EnableButton(1, count > 0);
  EnableButton(0, count > 0);
  const uikit::Value row(selectedRow);
  Invoke("goToIndex", &row, 1);
  EnableButton(kProfileButton, ProfileAllowed(m_selectedGame));
}

bool MultiplayerActiveGamesInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                                     unsigned count) {
  switch (hash) {
    case kRequestData:
      if (ActiveGamesTarget_c* target = Target()) target->Rebuild();
      return true;
    case kListItemSelected: {
      m_selectedGame = intArg(args, count, 0, 0);
      const ActiveGamesTarget_c* target = Target();
      const MPGameList_c* list = target ? target->GetGameList() : nullptr;
      if (list && list->FindGame(m_selectedGame))
        EnableButton(kProfileButton, ProfileAllowed(m_selectedGame));
      return true;
    }
    case kButtonSelected: OnButton(intArg(args, count, 0, -1), intArg(args, count, 1, -1)); return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void MultiplayerActiveGamesInterface::OnButton(std::int32_t action, std::int32_t gameId) {
  ActiveGamesTarget_c* target = Target();
  if (!target || gameId < 0) return;
  m_selectedGame = gameId;
  switch (action) {
    case 0: target->OpenGame(gameId); return;
    case 1: target->ConfirmGiveUp(gameId); return;
    case 2: target->ViewOpponentProfile(gameId); return;
    case 3:
      // Each press marks the page dirty and rebuilds it; the server is asked just when at least
      // three seconds were counted since the last request, and a press before that doesn't restart
      // the count.
      if (FrontEndPage_c* page = GetPage()) page->SetDirty(true);
      target->Rebuild();
      if (m_refreshCooldown >= kRefreshSeconds) {
        m_refreshCooldown = 0;
        target->RequestActiveGames();
      }
      return;
    default: return;
  }
}

void MultiplayerActiveGamesInterface::OnUpdate(float elapsed) {
  // Counts up, not down, and stops once it has passed three seconds. It starts at 0, so the wait
  // also applies to a new screen.
  if (m_refreshCooldown <= kRefreshSeconds) m_refreshCooldown += elapsed;
  const ActiveGamesTarget_c* target = Target();
  if (!target || !m_loginAtIntro || target->IsLoginValid()) return;
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
    MessageBoxRequest request;
    request.title.id = kLoginLostTitle;
    request.message.id = kLoginLostText;
    request.addButton(static_cast<std::int32_t>(kStrOk), kStrOk);
    request.defaultResult = static_cast<std::int32_t>(kStrOk);
    dialogs->QueueRequestFor(this, &MultiplayerActiveGamesInterface::OnLoginLostAnswer, 0, request);
  }
  // Cleared even when there was no dialog manager, so the loss is handled once per intro rather
  // than at each update.
  m_loginAtIntro = false;
  EnableButton(kProfileButton, false);
}
