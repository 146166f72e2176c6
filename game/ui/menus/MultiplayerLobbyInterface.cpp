/*
 * Shows the open games a page delivers and lets the player filter, accept or inspect them. The
 * movie asks for a range of rows, the page answers through the callback set in OnPageAssigned, and
 * OnRows turns the records into row objects. A filter change goes to the page as an item with a
 * step of 1 or -1, after which the movie's list is reset and the filter texts are read back.
 * Accepting a game puts up a message, which the page's second callback takes down and whose
 * cancelling goes back to the page as CancelAccept.
 */
#include "game/ui/menus/MultiplayerLobbyInterface.h"

#include <cstdio>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/campaign/CharacterNames.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/match/GameTypes.h"
#include "game/online/SearchCode.h"
#include "game/ui/FrontEndPage.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/menus/GameModeTexts.h"
#include "platform/uikit/Movie.h"

namespace {

constexpr std::uint32_t kSearch = qvl::constHashString("SEARCH");
constexpr std::uint32_t kRequestData = qvl::constHashString("REQUEST_DATA");
constexpr std::uint32_t kCancelMessage = qvl::constHashString("CANCEL_MESSAGE");
constexpr std::uint32_t kListItemSelected = qvl::constHashString("LIST_ITEM_SELECTED");
constexpr std::uint32_t kButtonSelected = qvl::constHashString("BUTTON_SELECTED");
constexpr std::uint32_t kSpinnerChange = qvl::constHashString("SEARCH_SPINNER_CHANGE");
constexpr std::uint32_t kSpinnerSelected = qvl::constHashString("SEARCH_SPINNER_SELECTED");
constexpr std::uint32_t kAnyText = 0x1F1B9E7Bu;
constexpr std::uint32_t kCreatedFormat = 0x07E2A620u;
constexpr std::uint32_t kTeamsFormat = 0xD37336D3u;
// The filters' step items, "+" then "-": game type, visibility, friends.
constexpr std::uint32_t kFilterItems[3][2] = {
    {0x36491DF6u, 0x36491DF0u}, {0x0108FE29u, 0xB5FD4F25u}, {0x4C20CEA9u, 0x4C20CEAFu}};

// A number the movie hands over outside the 32-bit range (or not a number)
// reads as the fallback instead of converting out of range.
std::int32_t intArg(const uikit::Value* args, unsigned count, unsigned index, std::int32_t fallback) {
  const double value = index < count ? args[index].ToNumber() : 0.0;
  return index < count && value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<std::int32_t>(value)
                                                                          : fallback;
}

std::string text(const qvl::TextString_c& from) {
  return std::string(from.Data(), static_cast<std::size_t>(from.Length()));
}

}  // namespace

std::int32_t lobbyRankDelta(std::int32_t hostRank, std::int32_t localRank) {
  // Rank 0 means unranked and a lower number is better. The result is 1 when the host stands
  // higher, -1 when lower: host 3 against local 10 gives 1, host 12 gives -1, host 0 gives -1, and
  // two unranked players give 0. The order matters: a ranked host against an unranked player must
  // be caught here, because the next test, local less than host, would make it -1.
  if ((localRank == 0 && hostRank != 0) || (hostRank != 0 && hostRank < localRank)) return 1;
  if ((localRank != 0 && hostRank == 0) || localRank < hostRank) return -1;
  return 0;
}

OpenGamesTarget_c* MultiplayerLobbyInterface::Target() const {
  return dynamic_cast<OpenGamesTarget_c*>(GetPage());
}

void MultiplayerLobbyInterface::Invoke(const char* method, const uikit::Value* args, unsigned count) {
  if (uikit::Movie* movie = GetMovie()) movie->Invoke(std::string("root.") + method, args, count);
}

void MultiplayerLobbyInterface::SetupInput() {
  // Keeps the base class's input and adds inputs 41 and 42, which give the same actions as on the
  // leaderboards.
  HJMenuInterface::SetupInput();
  SetInputMapping(4, 41, 1003);
  SetInputMapping(4, 42, 1004);
}

void MultiplayerLobbyInterface::OnPageAssigned(std::uint32_t, FrontEndPage_c*) {
  OpenGamesTarget_c* target = Target();
  if (!target) return;
  // A delivery after the screen has gone reaches nothing.
  const std::weak_ptr<MultiplayerLobbyInterface*> screen = m_self;
  // The page gets only weak references to m_self, as its callbacks may be called after the screen
  // is destroyed; both lambdas test the lock before touching the screen.
  target->SetRowsCallback([screen](std::int32_t first, std::int32_t last, std::int32_t bound,
                                   const std::vector<MPGameRecord>& records) {
    if (const auto alive = screen.lock()) (*alive)->OnRows(first, last, bound, records);
  });
  target->SetHideMessageCallback([screen] {
    if (const auto alive = screen.lock()) (*alive)->Invoke("hideMessage");
  });
  Invoke("hideMessage");
  UpdateFilterWidgets();
  const uikit::Value buttons[4] = {
      uikit::Value(localisedText(0xB84A4CC5u)), uikit::Value(localisedText(0x96041E95u)),
      uikit::Value(localisedText(0x19984301u)), uikit::Value(localisedText(0x9B49586Au))};
  Invoke("setButtonStrings", buttons, 4);
  const uikit::Value headings[4] = {
      uikit::Value(localisedText(0x96041E95u)), uikit::Value(localisedText(0x1BE7357Au)),
      uikit::Value(localisedText(0x2DA99165u)), uikit::Value(localisedText(0xFE160AF9u))};
  Invoke("SetSpinnerHeadings", headings, 4);
  const uikit::Value title(localisedText(0x374D2E55u));
  Invoke("setTitle", &title, 1);
  Invoke("initFirstPage");
}

void MultiplayerLobbyInterface::UpdateFilterWidgets() {
  const OpenGamesTarget_c* target = Target();
  if (!target) return;
  // A copy, so that the helpers below can't change the page's own options. The two any flags go
  // before the options, whose game type or side is then not looked at.
  MatchGameOptions options = target->GetOptions();
  const uikit::Value args[3] = {
      uikit::Value(target->IsAnyGameType() ? localisedText(kAnyText)
                                           : gameModeDisplayName(resolveGameMode(options))),
      uikit::Value(target->IsAnyDarkMode() ? localisedText(kAnyText) : sideFilterText(options)),
      uikit::Value(options.friendsOnly ? "STR_YES_LC" : "STR_NO_LC")};
  Invoke("updateWidgets", args, 3);
}

void MultiplayerLobbyInterface::OnRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                                       const std::vector<MPGameRecord>& records) {
  const OpenGamesTarget_c* target = Target();
  uikit::Value rows;
  if (!target || !CreateArray(rows)) return;
  SpecialSkirmishList_c* arenas = getSpecialSkirmishList();
  unsigned count = 0;
  for (const MPGameRecord& game : records) {
    // At most the asked number of rows is built; for rows 20 to 30 that is 10, and further records
    // are dropped.
    if (static_cast<std::int32_t>(count) >= last - first) break;
    const MPGamePlayerSlot& host = game.mPlayers[0];
    uikit::Value details;
    if (!CreateObject(details, "qvl.GameDetails", nullptr, 0)) return;
    // -1 stands for no selection, and the first game built then becomes the selected one.
    if (m_selectedGame == -1) m_selectedGame = game.mGameId;
    std::string type, name;
    if (game.mArena > 0) {
      char arena[24];
      std::snprintf(arena, sizeof arena, "Arena_%.2d", game.mArena);
      type = arena;
      // mArena counts from 1, GetEntry from 0. Without a list or an entry the name is empty, and
      // so are the brackets after the age.
      const SpecialSkirmishEntry* entry = arenas ? arenas->GetEntry(game.mArena - 1) : nullptr;
      name = entry ? localisedText(entry->listText) : "";
    } else {
      const char* display = gameTypeDisplayName(game.mGameType);
      type = display ? display : "";
      name = getGameTypeDisplayName(game.mGameType);
    }
    const std::string age = text(formatTimeAgo(static_cast<std::int64_t>(game.mLastActivity)));
    details.SetMember("gameID", uikit::Value(game.mGameId));
    details.SetMember("online", uikit::Value(host.mOnline));
    // An offline host gets no star, whatever the extra flag says.
    details.SetMember("starred", uikit::Value(host.mOnline && host.mExtraFlag));
    details.SetMember("playerName", uikit::Value(host.mDisplayName));
    details.SetMember("level", uikit::Value(std::to_string(host.mExtra1)));
    details.SetMember("rank", uikit::Value(host.mExtra2));
    details.SetMember("rankDelta", uikit::Value(lobbyRankDelta(host.mExtra2, target->GetLocalRank())));
    details.SetMember("matchType", uikit::Value(type));
    details.SetMember("timeCreated", uikit::Value(formattedText(kCreatedFormat, age.c_str()) + " (" + name + ")"));
    details.SetMember("visibility", uikit::Value(game.mVisibility));
    details.SetMember("cycles", uikit::Value(game.mTurnLimit));
    details.SetMember("teamSizes", uikit::Value(formattedText(kTeamsFormat, host.mTeamValue,
                                                              game.mPlayers[1].mTeamValue)));
    details.SetMember("code", uikit::Value(encodeSearchCode(game.mGameId)));
    rows.SetElement(count++, details);
  }
  // The second value is the size of the asked range, which can be larger than the number of rows
  // in the array.
  const uikit::Value args[4] = {uikit::Value(first), uikit::Value(last - first), uikit::Value(bound), rows};
  Invoke("dataReceived", args, 4);
}

bool MultiplayerLobbyInterface::HandleCallback(std::uint32_t hash, const uikit::Value* args,
                                               unsigned count) {
  OpenGamesTarget_c* target = Target();
  switch (hash) {
    case kSearch: Invoke("resetList"); return true;
    case kRequestData:
      if (target) {
        // Start and length become start and end: 40 and 20 ask for 40 to 60.
        const std::int32_t first = intArg(args, count, 0, 0);
        target->RequestRows(first, first + intArg(args, count, 1, 0));
      }
      return true;
    case kCancelMessage:
      if (target) target->CancelAccept();
      return true;
    // Without a usable id the selection falls back to -1, and the first game of the next delivery
    // takes its place.
    case kListItemSelected: m_selectedGame = intArg(args, count, 0, -1); return true;
    case kButtonSelected: OnButton(intArg(args, count, 0, -1), intArg(args, count, 1, -1)); return true;
    case kSpinnerChange: OnSpinner(intArg(args, count, 0, -1), intArg(args, count, 1, 0)); return true;
    case kSpinnerSelected: Invoke("popSearch"); return true;
    default: return HJMenuInterface::HandleCallback(hash, args, count);
  }
}

void MultiplayerLobbyInterface::OnButton(std::int32_t action, std::int32_t gameId) {
  OpenGamesTarget_c* target = Target();
  if (!target) return;
  m_selectedGame = gameId;
  switch (action) {
    case 0: {
      target->AcceptGame(gameId);
      const uikit::Value texts[2] = {uikit::Value(localisedText(0x47C44820u)),
                                     uikit::Value(localisedText(0x585CB865u))};
      Invoke("popMessage", texts, 2);
      return;
    }
    case 1: Invoke("popSearch"); return;
    case 2: target->ShowGameDetails(gameId); return;
    case 3:
      // Unlike SEARCH, which resets the movie's list alone, a refresh clears the page's list
      // first.
      target->ClearList();
      Invoke("resetList");
      return;
    default: return;
  }
}

void MultiplayerLobbyInterface::OnSpinner(std::int32_t filter, std::int32_t direction) {
  FrontEndPage_c* page = GetPage();
  // The filter comes from the movie and indexes kFilterItems, so it must be 0 to 2; a missing
  // argument arrives as -1 and is dropped here.
  if (!Target() || !page || filter < 0 || filter > 2) return;
  // Zero counts as down. Filter 1 with direction 1 activates 0x0108FE29 with 1; with direction -1
  // it activates 0xB5FD4F25 with -1.
  const bool up = direction > 0;
  page->ActivateItem(kFilterItems[filter][up ? 0 : 1], up ? 1 : -1);
  Invoke("resetList");
  // Reads the options back after the step, so the texts show what the page made of it.
  UpdateFilterWidgets();
}
