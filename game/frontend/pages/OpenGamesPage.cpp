/*
 * Lists open online games under filters and accepts one of them. A row request goes from m_list
 * through SendListRequest to the server script; the answer comes back as a file, which
 * OnFileReceived hands to m_list, and DeliverRows passes rows on to the callback. Accepting takes
 * several steps: AcceptGame copies the row and starts a countdown, Update sends the request when
 * it ends, the turn file adds the game to the player's list, and the join message opens it.
 * m_pendingAccept blocks a second accept, while m_joinAwaited and m_acceptGameId decide which join
 * message counts.
 */
#include "game/frontend/pages/OpenGamesPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/ItemValue.h"
#include "game/frontend/pages/OnlineGameOpening.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/match/GameTypes.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"

namespace {

constexpr const char* kListFile = "vorsk/openGamesRec.txt";
constexpr const char* kTurnFile = "vorsk/recChooseMT.enc";

// The accept failures by status, with their boxes' title and message.
struct AcceptFailure_s {
  std::uint32_t status;
  std::uint32_t title;
  std::uint32_t message;
};
// Statuses may share a title and message, but the search stops at the first match, so a second
// entry for the same status would have no effect.
constexpr AcceptFailure_s kAcceptFailures[] = {
    {qvl::constHashString("MTTaken"), 0x73107C96u, 0xF9CF5F35u},
    {0x2F680CCEu, 0x73107C96u, 0xF9CF5F35u},
    {0x3BC1CA09u, 0x387EF383u, 0xE03725BFu},
    {0x6F3CDEF3u, 0x268130E4u, 0x1A70943Bu},
    {0x65283984u, 0x268130E4u, 0x1A70943Bu},
    {0xF7BF09B0u, 0x268130E4u, 0x1A70943Bu},
    {qvl::constHashString("MTTooManyGames"), 0x2C62E49Bu, 0x09AD7D3Cu},
};
constexpr std::uint32_t kTakenTitle = 0x73107C96u;
constexpr std::uint32_t kTakenMessage = 0xF9CF5F35u;

const char* flag(bool value) { return value ? "1" : "0"; }

}  // namespace

// The list works out which rows it needs; the page sends the request because it holds the filters.
void OpenGamesList_c::RequestRange(std::int32_t first, std::int32_t last) {
  m_owner->SendListRequest(first, last);
}

void OpenGamesList_c::DeliverRows(std::int32_t first, std::int32_t last, std::int32_t bound,
                                  const std::vector<MPGameRecord>& records) {
  // The records are passed on by address, so a receiver that needs them after the call has to copy
  // them.
  m_owner->DeliverRows({first, last, bound, &records});
}

OpenGamesPage_c::OpenGamesPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner), m_list(this) {}

OpenGamesPage_c::~OpenGamesPage_c() = default;

void OpenGamesPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  using namespace open_games_item;
  // Wraps a member function as an item callback, so the down and up items share one method that
  // tells them apart by the sign of the value.
  auto step = [this](void (OpenGamesPage_c::*member)(double)) {
    return [this, member](std::uint32_t, double value) { (this->*member)(value); };
  };
  auto toggle = [this](std::uint32_t, double) { ToggleFriendsOnly(); };
  AddItem(kGameTypeDown, -1, "GameType-", step(&OpenGamesPage_c::StepGameType));
  AddItem(kGameTypeUp, 1, "GameType+", step(&OpenGamesPage_c::StepGameType));
  AddItem(kFriendsOnly, 0, "STR_FRIENDS_ONLY", toggle);
  AddItem(kDarkModeDown, -1, "STR_DARK_MODE-", step(&OpenGamesPage_c::StepDarkMode));
  AddItem(kDarkModeUp, 1, "STR_DARK_MODE+", step(&OpenGamesPage_c::StepDarkMode));
  AddItem(kFriendsOnlyDown, -1, "FriendsOnly-", toggle);
  AddItem(kFriendsOnlyUp, 1, "FriendsOnly+", toggle);
  FrontEndPageItem* limit = AddItem(kTurnLimit, 0, "STR_TURN_LIMIT_COLON",
                                    [this](std::uint32_t, double) { SetTurnLimit(); });
  limit->kind = FrontEndPageItem::kSlider;
  limit->value = 0.0f;
  m_acceptCountdown = 0;
  m_countdownActive = false;
}

void OpenGamesPage_c::OnBack() { m_frontEnd->GotoPage(frontend_page::kMultiplayer); }

void OpenGamesPage_c::StepGameType(double value) {
  m_list.ClearList();
  // The game types form a ring with "any" between mode 4 and mode 0. From "any", a step up gives 0
  // and a step down gives 4; a step past either end returns to "any". From mode 4, a step of 1
  // makes 5, so m_anyGameType is set and the stored mode is left alone.
  if (m_anyGameType) {
    m_anyGameType = false;
    m_options.gameMode = value > 0 ? 0 : 4;
    return;
  }
  const int mode = resolveGameMode(m_options) + itemValueToInt(value, -5, 5);
  if (mode < 0 || mode > 4) {
    m_anyGameType = true;
  } else {
    m_options.gameMode = mode;
  }
}

void OpenGamesPage_c::StepDarkMode(double value) {
  m_list.ClearList();
  // Any, light and dark in a ring.
  int state = m_anyDarkMode ? 0 : (m_options.darkMode ? 2 : 1);
  // States 0, 1 and 2 are any, light and dark. Stepping back adds 2, which equals minus 1 modulo 3
  // without a negative sum: from any, 0 + 2 gives dark.
  state = (state + (value > 0 ? 1 : 2)) % 3;
  m_anyDarkMode = state == 0;
  // Under "any" the old darkMode value stays; SendListRequest tells the server through a separate
  // flag that it does not apply.
  if (state != 0) m_options.darkMode = state == 2;
}

void OpenGamesPage_c::ToggleFriendsOnly() {
  m_list.ClearList();
  m_options.friendsOnly = !m_options.friendsOnly;
}

void OpenGamesPage_c::SetTurnLimit() {
  m_list.ClearList();
  const FrontEndPageItem* item = FindItem(open_games_item::kTurnLimit, 0, true);
  if (!item) return;
  const float slider = std::clamp(item->value, 0.0f, 1.0f);
  // The cast drops the fraction: a maximum of 30 and a slider at 0.25 give 7. A result of 0 means
  // no limit, as SendListRequest then clears the limit's flag.
  m_turnLimit = static_cast<std::int32_t>(static_cast<float>(m_maxTurnLimit) * slider);
  SetDirty(true);
}

void OpenGamesPage_c::SetRowsCallback(RowsCallback_t callback) {
  // An empty callback has to clear the sink here. Once wrapped, it would pass the test in
  // DeliverRows and fail when called.
  if (!callback) {
    m_rowSink = nullptr;
    return;
  }
  m_rowSink = [callback = std::move(callback)](const OpenGamesRows_s& rows) {
    // Static, so the callback gets a valid reference even when the rows carry no records.
    static const std::vector<MPGameRecord> kNone;
    callback(rows.first, rows.last, rows.bound, rows.records ? *rows.records : kNone);
  };
}

void OpenGamesPage_c::SetHideMessageCallback(HideMessageCallback_t callback) {
  if (!callback) {
    m_hideMessage = nullptr;
    return;
  }
  m_hideMessage = [callback = std::move(callback)](std::int32_t) { callback(); };
}

std::int32_t OpenGamesPage_c::GetLocalRank() const {
  constexpr int kRankField = 4;
  return m_frontEnd->GetMyStats().values[kRankField];
}

void OpenGamesPage_c::RequestRows(std::int32_t first, std::int32_t last) {
  m_list.RequestRows(first, last, m_frontEnd->NowMs());
}

void OpenGamesPage_c::SendListRequest(std::int32_t first, std::int32_t last) {
  const char* type = gameTypeServerName(resolveGameMode(m_options));
  const std::string limit = std::to_string(m_turnLimit);
  // The range is half-open: first 20 and last 30 ask for 10 rows from row 20. The numbers are kept
  // in named strings so that their c_str pointers last through the call.
  const std::string count = std::to_string(last - first);
  const std::string start = std::to_string(first);
  // Dark mode, game type and turn limit each go as a flag saying whether the filter applies,
  // followed by its value; friends-only is a single flag.
  callServerScript("commandToServer", "GetCustomGamesList", flag(m_options.friendsOnly),
                   flag(!m_anyDarkMode), flag(m_options.darkMode), flag(!m_anyGameType),
                   type ? type : "", flag(m_turnLimit != 0), limit.c_str(), count.c_str(),
                   start.c_str());
}

void OpenGamesPage_c::DeliverRows(const OpenGamesRows_s& rows) {
  if (m_rowSink) m_rowSink(rows);
}

// Rows that are not loaded come back null and are skipped. The result points at the list's own
// row, so it must not be kept across a change of the list.
const MPGameRecord* OpenGamesPage_c::FindCachedGame(std::int32_t gameId) const {
  for (std::int32_t index = 0; index < m_list.RowBound(); ++index) {
    const MPGameRecord* row = m_list.FindRow(index);
    if (row && row->mGameId == gameId) return row;
  }
  return nullptr;
}

void OpenGamesPage_c::AcceptGame(std::int32_t gameId) {
  if (m_pendingAccept) return;
  const MPGameRecord* game = FindCachedGame(gameId);
  if (!game) {
    // The row is no longer cached; the next Update reports the game as taken.
    m_refreshNeeded = true;
    return;
  }
  m_acceptGameId = gameId;
  m_acceptCancelled = false;
  m_joinAwaited = true;
  // The record is copied because a filter change may clear the list while the accept is still
  // pending.
  m_pendingAccept.reset(new PendingAccept_s{m_frontEnd->NowMs(), false, *game});
  m_acceptCountdown = kAcceptCountdown;
  m_countdownActive = true;
}

void OpenGamesPage_c::ShowGameDetails(std::int32_t gameId) {
  if (m_pendingAccept) return;
  const MPGameRecord* game = FindCachedGame(gameId);
  if (!game) return;
  m_frontEnd->GotoPageWithContext(
      frontend_page::kPlayerProfile,
      std::make_unique<PlayerProfileContext_c>(game->mPlayers[1].mDisplayName,
                                               game->mPlayers[1].mPlayerKey,
                                               frontend_page::kOpenGames, 0));
}

void OpenGamesPage_c::CancelAccept() {
  // AcceptMT is sent only by a running countdown, so stopping it keeps the request from going out.
  // After that point this method hides the message and the accept carries on.
  if (m_countdownActive) {
    m_acceptCancelled = true;
    m_countdownActive = false;
    m_acceptCountdown = 0;
    return;
  }
  HideMessage();
}

void OpenGamesPage_c::HideMessage() {
  if (m_hideMessage) m_hideMessage(0);
}

void OpenGamesPage_c::Update() {
  MenuPage_c::Update();
  m_list.IssueRequest(m_frontEnd->NowMs());
  if (m_countdownActive && m_acceptCountdown > 0) {
    // The old value is compared, so the request goes out in the update that takes the countdown
    // from 1 to 0.
    if (m_acceptCountdown-- == 1) {
      const std::string id = std::to_string(m_acceptGameId);
      callServerScript("commandToServer", "AcceptMT", id.c_str());
      m_countdownActive = false;
    }
  } else if (m_pendingAccept) {
    // The limit counts from AcceptGame, so the countdown uses up part of it, although it is tested
    // only once the countdown is over.
    if (m_frontEnd->NowMs() - m_pendingAccept->startTime > kAcceptLimitMs)
      m_pendingAccept->failed = true;
    // A timeout and a failure reported by the server both end here. Clearing m_joinAwaited makes a
    // late join message open nothing.
    if (m_pendingAccept->failed) {
      m_joinAwaited = false;
      SetText(open_games_text::kAcceptFailed, "Couldn't accept open game");
      m_pendingAccept.reset();
    }
  }
  if (m_refreshNeeded) {
    m_refreshNeeded = false;
    HideMessage();
    showPageOkMessageBox(this, kTakenTitle, kTakenMessage);
  }
  // Refreshed on each update, so the filter steps need not set the texts themselves.
  SetFilterTexts();
}

void OpenGamesPage_c::SetFilterTexts() {
  m_options.SetPageTexts(MatchGameOptions::kGameModeText | MatchGameOptions::kFriendsText |
                             MatchGameOptions::kDarkModeText,
                         this);
}

void OpenGamesPage_c::OnFileReceived(const char* fileName) {
  if (!fileName) return;
  if (std::strcmp(fileName, kListFile) == 0) {
    MPGameList_c rows;
    rows.LoadActiveGamesFile(fileName);
    rows.PutLocalPlayerFirst("Open");
    // The rows are placed from the first row of the request that m_list remembers.
    m_list.ReceiveRows(m_list.GetRequestFirst(), rows.Games());
  } else if (std::strcmp(fileName, kTurnFile) == 0 && m_pendingAccept) {
    MPGameList_c header;
    // Another game's file leaves the accept waiting. takeFirstTurnFile checks the header again,
    // but its false also covers a game already listed, so the check here is what tells the two
    // apart.
    if (!header.ReadGameHeader(fileName) || header.Count() < 1 ||
        header.Games()[0].mGameId != m_pendingAccept->record.mGameId)
      return;
    takeFirstTurnFile(*m_frontEnd, fileName, m_pendingAccept->record.mGameId,
                      &m_pendingAccept->record);
    // The accept ends whether or not the game was added; m_joinAwaited stays set for the join
    // message.
    m_pendingAccept.reset();
  }
}

bool OpenGamesPage_c::OnServerMessage(const char* name, const char* data) {
  if (MenuPage_c::OnServerMessage(name, data)) return true;
  if (!name) return false;
  const std::uint32_t hash = qvl::hashString(name);
  if (m_pendingAccept) {
    for (const AcceptFailure_s& failure : kAcceptFailures) {
      if (failure.status != hash) continue;
      ShowFailure(failure.title, failure.message);
      break;
    }
  }
  // Only the game this page is accepting opens: a join of any other game,
  // or one with no accept pending, is not this page's.
  if (hash == qvl::constHashString("MTJoinOpenGame") && data && m_joinAwaited &&
      std::atoi(data) == m_acceptGameId) {
    // Cleared before the game opens, so a repeated join message is ignored.
    m_joinAwaited = false;
    // A join can still arrive for an accept the player cancelled; the game is then given up
    // instead of opened.
    if (m_acceptCancelled) {
      const std::string id = std::to_string(m_acceptGameId);
      callServerScript("commandToServer", "giveUp", id.c_str());
      HideMessage();
    } else if (!openOnlineGame(*m_frontEnd, m_acceptGameId)) {
      SetText(open_games_text::kLoadError, "Unable to load encounter");
    }
  }
  return false;
}

// Needs a pending accept, which OnServerMessage checks before calling. The accept is only marked
// as failed; Update drops it once no countdown is running.
void OpenGamesPage_c::ShowFailure(std::uint32_t title, std::uint32_t message) {
  showPageOkMessageBox(this, title, message);
  m_pendingAccept->failed = true;
}

// However the box was closed, the message is hidden.
void OpenGamesPage_c::OnPopupClosed(bool, std::int32_t) { HideMessage(); }

void registerOpenGamesPage(FrontEndManager_c& frontEnd) {
  frontEnd.RegisterPage(frontend_page::kOpenGames, [&frontEnd](PageManager_c&) {
    return std::make_unique<OpenGamesPage_c>(&frontEnd);
  });
}
