/*
 * Turns the game server's messages into message boxes. OnServerMessage splits the data into fields
 * and files each event in one of three lists; Update, while the player is neither in a match nor
 * creating a game, empties them into a box. Surrenders skip the lists and queue their box at once.
 * A box's game button carries the game's id, which the answer callback hands to the active-games
 * page.
 */
#include "game/frontend/pages/TurnNotificationsPage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/string/NameHash.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/match/GameTypes.h"
#include "game/online/MPGameList.h"
#include "game/online/MPGameRecord.h"
#include "game/online/SearchCode.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/LocalisedTextRef.h"
#include "game/ui/UISound.h"
#include "platform/script/Console.h"

namespace {

constexpr std::uint32_t kOpenButton = 0x964DF920u;
constexpr std::uint32_t kTurnsText = 0x08548924u;
constexpr std::uint32_t kNewGamesText = 0x18A1F751u;
constexpr std::uint32_t kNewGameText = 0xA0A6E824u;
constexpr std::uint32_t kNewTurnSound = 0x807B1234u;  // "NewTurn"
constexpr std::uint32_t kSurrenderTitle = 0x98C04970u;
constexpr std::uint32_t kSurrenderText = 0x0F7118F0u;
constexpr std::uint32_t kSurrenderAtStartText = 0x3F0A41E2u;
constexpr std::uint32_t kOkButton = 0x99847D17u;

// The fields of the data, runs of TABs counting as one.
std::vector<std::string> splitFields(const char* data) {
  // An empty field vanishes instead of holding its place: "7", two TABs and "Ann" give two fields,
  // with "Ann" at index 1. Null data gives no fields.
  std::vector<std::string> fields;
  std::string field;
  for (const char* c = data ? data : ""; *c; ++c) {
    if (*c != '\t') {
      field += *c;
    } else if (!field.empty()) {
      fields.push_back(field);
      field.clear();
    }
  }
  // The last field has no TAB after it, so it is added here.
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// The localised text of the id with each "%d" or "%s" in turn replaced by
// the next value (never used as a format); the values alone, separated by
// spaces, while no such text is loaded.
std::string fillText(std::uint32_t id, const std::vector<std::string>& values) {
  const std::string format = LocalisedTextRef{id, {}}.Resolve();
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == 'd' || format[i + 1] == 's')) {
      // A placeholder beyond the last value is dropped from the text.
      if (next < values.size()) text += values[next++];
      // Steps over the letter after the percent sign; the loop's own increment passes the sign.
      ++i;
    } else {
      text += format[i];
    }
  }
  // next is still 0 when no value found a place, either because the text is empty or because it
  // has no placeholder. With the value "3", "%d games" gives "3 games", while a text without a
  // placeholder gives just "3".
  if (next > 0) return text;
  std::string plain;
  for (const std::string& value : values) plain += (plain.empty() ? "" : " ") + value;
  return plain;
}

// A type without a display name is shown under the server's own name for it.
std::string typeName(const std::string& serverType) {
  const char* name = gameTypeDisplayNameByIndex(gameTypeIndexFromName(serverType));
  return name ? name : serverType;
}

}  // namespace

TurnNotificationsPage_c::TurnNotificationsPage_c(OverlayPageManager_c* owner)
    : FrontEndPage_c(owner), mCallbackOwners(this), mOverlay(owner) {}

// A game that is not in the list, or a list that is not there, counts as not alerting, so its
// turns raise no notice.
bool TurnNotificationsPage_c::Alerts(std::int32_t gameId) const {
  const MPGameList_c* list = mOverlay->GetFrontEnd()->GetGameList();
  const MPGameRecord* game = list ? list->FindGame(gameId) : nullptr;
  return game && !game->mNoAlerts;
}

void TurnNotificationsPage_c::RequestActiveGames() const {
  callServerScript("commandToServer", "requestPlayerActiveGames",
                   std::string(callServerScript("GetUserName")));
}

// The result is false on every path, whether or not the message was used here.
bool TurnNotificationsPage_c::OnServerMessage(const char* name, const char* data) {
  if (!name) return false;
  const std::uint32_t hash = qvl::hashString(name);
  const bool inMatch = mOverlay->GetFrontEnd()->IsInMatch();
  const std::vector<std::string> fields = splitFields(data);
  if (hash == qvl::constHashString("MTOppPrimed") || hash == qvl::constHashString("MTNewTurn")) {
    if (fields.empty()) return false;
    const std::int32_t id = std::atoi(fields[0].c_str());
    // The match being played learns of its own turns there.
    const bool playing = inMatch && std::atoi(callServerScript("GetCurrentMt")) == id;
    // A game is held once however many messages name it, so MTOppPrimed followed by MTNewTurn for
    // the same game is one entry.
    const bool known = std::find(mTurnGames.begin(), mTurnGames.end(), id) != mTurnGames.end();
    if (!playing && !known && Alerts(id)) mTurnGames.push_back(id);
  } else if (hash == qvl::constHashString("MTNewGame")) {
    // The games are asked for before the fields are counted, so a message too short for a notice
    // still refreshes them.
    RequestActiveGames();
    if (fields.size() >= 4)
      mNewGames.push_back({fields[3], fields[1], std::atoi(fields[0].c_str()), fields[2]});
  } else if (hash == qvl::constHashString("MTGameAccepted")) {
    // The fields read are the id, the player's key and the name. The notice's game type stays
    // empty, since Update takes only the id from accepted games.
    if (fields.size() < 4) return false;
    const std::int32_t id = std::atoi(fields[0].c_str());
    RequestActiveGames();
    if (!(inMatch && std::atoi(callServerScript("GetCurrentMt")) == id))
      mAcceptedGames.push_back({fields[2], fields[1], id, ""});
  } else if (hash == qvl::constHashString("MTGameSurrendered") && !inMatch) {
    OnSurrender(fields);
  }
  return false;
}

void TurnNotificationsPage_c::OnSurrender(const std::vector<std::string>& fields) {
  // id, the key of who gave up, the type, "1" at turn 0, the name.
  if (fields.size() < 3 || fields[1] == "Open") return;
  const std::int32_t id = std::atoi(fields[0].c_str());
  // The name is the optional fifth field; without it the key stands in, so the box still names
  // someone.
  const std::string name = fields.size() > 4 ? fields[4] : fields[1];
  const std::vector<std::string> values = {name, typeName(fields[2]), encodeSearchCode(id)};
  std::string text;
  // Only an explicit "0" counts as given up after the start. Any other value, or no fourth field,
  // takes the branch without a win.
  if (fields.size() > 3 && fields[3] == "0") {
    text = fillText(kSurrenderText, values);
    // The win is the player's once per game, however many notices say so.
    MPGameList_c* list = mOverlay->GetFrontEnd()->GetGameList();
    const MPGameRecord* game = list ? list->FindGame(id) : nullptr;
    // A game can only have been found through a list, so list is not null here.
    if (game && !game->HasOpenSeat()) list->RecordWin(*game);
  } else {
    // Given up before the first turn: nobody wins, and the seat is open.
    text = fillText(kSurrenderAtStartText, values);
    getHUDManager()->SetOpponentName("Open");
    getHUDManager()->SetMPIndicatorType(3);
    callServerScript("setOpponentName", "Open", "Open");
  }
  RequestActiveGames();
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance()) {
    MessageBoxRequest request;
    request.title.id = kSurrenderTitle;
    // The text goes in as a literal, not as an id, because its placeholders are already filled.
    request.message.literal = text;
    request.addButton(static_cast<std::int32_t>(kOkButton), kOkButton);
    request.defaultResult = static_cast<std::int32_t>(kOkButton);
    // The answer callback is empty: this box only informs, and its one button is also the default
    // result.
    dialogs->QueueRequestFor(this, &TurnNotificationsPage_c::OnInfoNoticeAnswer, 0, request);
  }
}

void TurnNotificationsPage_c::Update() {
  const FrontEndManager_c* frontEnd = mOverlay->GetFrontEnd();
  // The lists are kept on this return, so news that arrives during a match waits for the first
  // update after it.
  if (frontEnd->IsInMatch() || frontEnd->IsCreatingGame()) return;
  // Accepted games and turns go first and share a box. New games stay in their list until an
  // update finds both of these empty.
  if (!mAcceptedGames.empty() || !mTurnGames.empty()) {
    std::vector<std::int32_t> ids;
    for (const GameNotice& notice : mAcceptedGames) ids.push_back(notice.gameId);
    ids.insert(ids.end(), mTurnGames.begin(), mTurnGames.end());
    // Taken before the sort, so the button opens the earliest accepted game, or else the earliest
    // turn. Accepted 42 with turns 7 and 42 gives 42, 7, 42: the button opens 42, and the text
    // counts 2 distinct games.
    const std::int32_t first = ids.front();
    // std::unique drops only neighbouring duplicates, so the ids must be sorted first.
    std::sort(ids.begin(), ids.end());
    const auto distinct = std::unique(ids.begin(), ids.end()) - ids.begin();
    ShowGameNotice(kTurnsTitle, fillText(kTurnsText, {std::to_string(distinct)}), first);
    mAcceptedGames.clear();
    mTurnGames.clear();
  } else if (mNewGames.size() >= 2) {
    ShowGameNotice(kNewGamesTitle, fillText(kNewGamesText, {std::to_string(mNewGames.size())}),
                   mNewGames.front().gameId);
    mNewGames.clear();
  } else if (mNewGames.size() == 1) {
    const GameNotice& notice = mNewGames.front();
    ShowGameNotice(kNewGamesTitle,
                   fillText(kNewGameText, {notice.displayName, typeName(notice.gameType)}),
                   notice.gameId);
    // notice refers into mNewGames, so the list may be cleared only after its last use above.
    mNewGames.clear();
  }
}

void TurnNotificationsPage_c::ShowGameNotice(std::uint32_t title, const std::string& text,
                                             std::int32_t gameId) {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = title;
  request.message.literal = text;
  // The game's id doubles as the button's result, which is how OnGameNoticeAnswer learns which
  // game to open.
  request.addButton(gameId, kOpenButton);
  request.addButton(static_cast<std::int32_t>(kLaterAnswer), kLaterAnswer);
  request.defaultResult = static_cast<std::int32_t>(kLaterAnswer);
  dialogs->QueueRequestFor(this, &TurnNotificationsPage_c::OnGameNoticeAnswer, 0, request);
  // Reached only with a dialog manager, so the sound is never played without a box being queued.
  playUIEffect(kNewTurnSound);
}

void TurnNotificationsPage_c::OnGameNoticeAnswer(bool cancelled, std::int32_t result, int) {
  // Putting the box off keeps whatever news has been gathered since it was queued.
  if (cancelled || result == static_cast<std::int32_t>(kLaterAnswer)) return;
  // The player is on the way to the games page, so news still waiting is dropped instead of
  // raising another box there.
  mNewGames.clear();
  mAcceptedGames.clear();
  mTurnGames.clear();
  mOverlay->GetFrontEnd()->GotoPageWithContext(frontend_page::kActiveGames,
                                               std::make_unique<SelectGameContext_c>(result));
}

void registerTurnNotificationsPage(OverlayPageManager_c& overlay) {
  // The page needs the overlay's own type, but the factory is handed only a PageManager_c, so the
  // overlay is captured by reference and must outlive the registration.
  overlay.RegisterPage(frontend_page::kTurnNotifications, [&overlay](PageManager_c&) {
    return std::make_unique<TurnNotificationsPage_c>(&overlay);
  });
}
