/*
 * Runs the search for an online game as a state machine held in m_state. ChangeState is the one
 * way from state to state: it leaves the old state, restarts the step timer and enters the new
 * one, which usually sends a server command. Progress then comes from three sides: server messages
 * through OnStateStatus, received files through OnStateFile, and the timer checked in Update. A
 * partner leads from wanting to creating or waiting and on to downloading, while a timeout in
 * wanting leads to listing and accepting. Both paths end in OpenGame, and a step that fails ends
 * in Fail, which goes idle and asks the player what to do.
 */
#include "game/frontend/pages/QuickMatchPage.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/core/string/NameHash.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/OnlineGameOpening.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/online/MPGameList.h"
#include "game/online/ServerScript.h"
#include "game/ui/DialogManager.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/script/Console.h"

namespace {

// File names are compared exactly, and each counts only in its own state: the list while listing,
// the turn file while downloading.
constexpr const char* kListFile = "vorsk/openGamesRec.txt";
constexpr const char* kTurnFile = "vorsk/recChooseMT.enc";
constexpr std::uint32_t kOk = 0x99847D17u;
constexpr std::uint32_t kTooManyTitle = 0x2C62E49Bu;
constexpr std::uint32_t kTooManyMessage = 0x09AD7D3Cu;
constexpr std::uint32_t kFailMessage = 0xC43021D5u;  // "STR_MP_QUICK_FAIL"

namespace status {
constexpr std::uint32_t kWaitForGame = 0x201CA5DDu;  // a partner makes the game
constexpr std::uint32_t kCreateGame = 0x4B7CD462u;   // this player makes it
constexpr std::uint32_t kTooManyGames = qvl::constHashString("MTTooManyGames");
constexpr std::uint32_t kNewGame = qvl::constHashString("MTNewGame");
constexpr std::uint32_t kCreated = qvl::constHashString("MTCreated");
constexpr std::uint32_t kJoinOpenGame = qvl::constHashString("MTJoinOpenGame");
constexpr std::uint32_t kDownloadFailed = 0x2F680CCEu;
bool isCreateFailure(std::uint32_t hash) {
  return hash == 0x2FD38A8Bu || hash == 0x90CB1EDBu || hash == 0xA5251DD6u;
}
bool isAcceptFailure(std::uint32_t hash) {
  return hash == 0x3BC1CA09u || hash == 0x65283984u || hash == 0x6F3CDEF3u || hash == 0xF7BF09B0u;
}
}  // namespace status

// The first two TAB-separated fields of a new game's data: its id and the
// key of the player who made it.
bool newGameFields(const char* data, std::string& id, std::string& key) {
  // "812<TAB>p7<TAB>x" gives id "812" and key "p7"; without a second TAB the key runs to the end
  // of the text. With no TAB, or null data, the result is false and both outputs stay untouched.
  const char* tab = data ? std::strchr(data, '\t') : nullptr;
  if (!tab) return false;
  id.assign(data, tab);
  const char* end = std::strchr(tab + 1, '\t');
  key = end ? std::string(tab + 1, end) : std::string(tab + 1);
  return true;
}

}  // namespace

QuickMatchPage_c::QuickMatchPage_c(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {}

// OnLeave does nothing, so a page destroyed while still wanting takes the player out of the queue
// here.
QuickMatchPage_c::~QuickMatchPage_c() { LeaveState(); }

void QuickMatchPage_c::OnEnter() {
  MenuPage_c::OnEnter();
  // A search already under way is not restarted when the page is entered again.
  if (m_state.kind == kIdle) ChangeState(State_s(kWanting));
}

void QuickMatchPage_c::ChangeState(State_s state) {
  // LeaveState looks at the old kind, so it has to run before m_state is replaced; EnterState
  // reads the key, record or game id of the new state, so it has to run after.
  LeaveState();
  m_state = std::move(state);
  // Each state gets a fresh time limit, and a mark of expiry left by the previous state is dropped
  // with the old timer.
  m_stepTimer.reset(new StepTimer_s{m_frontEnd->NowMs(), false});
  EnterState();
}

void QuickMatchPage_c::EnterState() {
  switch (m_state.kind) {
    case kWanting:
      // Paired with the "NotWant" in LeaveState, which is sent whichever way the wanting state
      // ends.
      callServerScript("setCampStatus", "Want", "2");
      break;
    case kListing:
      callServerScript("commandToServer", "GetCustomGamesList", "0", "0", "0", "0", "0", "0", "0",
                       "10", "0");
      break;
    case kAccepting: {
      // The game joins the front end's list before the server has agreed; OnStateStatus erases it
      // again if the server reports an accept failure.
      if (MPGameList_c* list = m_frontEnd->GetGameList()) list->AddGame(m_state.record);
      const std::string id = std::to_string(m_state.record.mGameId);
      callServerScript("commandToServer", "AcceptMT", id.c_str());
      break;
    }
    case kCreating:
      CreateRandomGame();
      break;
    case kDownloading: {
      const std::string id = std::to_string(m_state.gameId);
      callServerScript("commandToServer", "DownloadMT", id.c_str(), "0", "1");
      break;
    }
    default:
      break;
  }
}

void QuickMatchPage_c::LeaveState() {
  // A player no longer wanting leaves the server's queue.
  if (m_state.kind == kWanting) callServerScript("setCampStatus", "NotWant", "2");
}

// Draws the settings of a new game, runs the script that generates it, then submits it under the
// key the server sent with the create request. The state must already hold that key, which is why
// OnStateStatus fills it in before changing to creating.
void QuickMatchPage_c::CreateRandomGame() {
  qvl::Random_c random;
  random.SeedFromGlobal();
  const auto turnsStep = static_cast<std::int32_t>(random.NextInt(3));
  const bool dark = random.NextFloat(1.0f) > 0.5f;
  const float spawnDraw = qvl::Random_c::GetGlobal().NextFloat(1.0f);
  if (VorskManager* match = VorskManager::getInstance())
    match->setMTExterminationSpawnType(spawnDraw < 0.2f ? 1 : 0);
  const auto type = static_cast<int>(random.NextInt(kGameTypeCount));
  Con::executef((std::string("createGame_Gen") + gameTypeDisplayNameByIndex(type) + "Enc").c_str());
  // Steps 0, 1 and 2 become 5, 10 and 15.
  const std::string turns = std::to_string(turnsStep * 5 + 5);
  callServerScript("createGame_Submit", m_state.key.c_str(), gameTypeServerName(type),
                   dark ? "1" : "0", turns.c_str(), "5000", "252900");
}

void QuickMatchPage_c::Update() {
  MenuPage_c::Update();
  // The limit must be exceeded: with a start of 1000, a time of 16000 is still within the step and
  // 16001 is not. OpenGame also sets the mark directly, which makes the next Update treat the step
  // as timed out.
  if (m_stepTimer && m_frontEnd->NowMs() - m_stepTimer->start > kStepLimitMs)
    m_stepTimer->expired = true;
  if (m_stepTimer && m_stepTimer->expired) OnTimeout();
  SetText(quick_match_text::kSearching,
          m_state.kind != kIdle ? "Searching for quick match..." : "");
  const std::string status =
      std::string("Matchmaking status: ") + callServerScript("getMatchmakingStatus");
  SetText(quick_match_text::kMatchmakingStatus, status.c_str());
}

void QuickMatchPage_c::OnTimeout() {
  // Idle has a running timer too, since ChangeState makes one for it, so its expiry must be
  // ignored here. Wanting moves on to the open games, and this change also takes the player out of
  // the queue; elsewhere an expired step is a failure.
  switch (m_state.kind) {
    case kIdle:
      return;
    case kWanting:
      ChangeState(State_s(kListing));
      return;
    default:
      Fail();
      return;
  }
}

void QuickMatchPage_c::OnBack() {
  // The match is cleared before the page changes; the answers of both message boxes come through
  // here as well when the player leaves.
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  m_frontEnd->GotoPage(frontend_page::kMultiplayer);
}

void QuickMatchPage_c::OnFileReceived(const char* fileName) {
  if (fileName) OnStateFile(fileName);
}

void QuickMatchPage_c::OnStateFile(const char* fileName) {
  // The state check drops files that arrive late, such as a list that comes after the listing step
  // has already failed.
  if (m_state.kind == kListing && std::strcmp(fileName, kListFile) == 0) {
    PickOpenGame(fileName);
  } else if (m_state.kind == kDownloading && std::strcmp(fileName, kTurnFile) == 0) {
    if (takeFirstTurnFile(*m_frontEnd, fileName, m_state.gameId)) OpenGame(m_state.gameId);
  }
}

void QuickMatchPage_c::PickOpenGame(const char* fileName) {
  MPGameList_c games;
  games.LoadActiveGamesFile(fileName);
  const std::string localKey = callServerScript("GetUserName");
  games.PutLocalPlayerFirst(localKey);
  games.RemoveGamesOfPlayer(localKey);
  games.PutLocalPlayerFirst("Open");
  games.RemoveGivenUpGames();
  games.RemoveOfflineOpenGames();
  // This must come before the draw below, which needs at least one game to index.
  if (games.Count() == 0) {
    Fail();
    return;
  }
  // The games of players not in the quick match are taken first.
  MPGameList_c preferred;
  // The filter works on a copy, so the full list remains to fall back on. With 12 games of which 3
  // remain in the copy, the index is drawn from 0 to 2; if none remain, from 0 to 11.
  for (const MPGameRecord& game : games.Games()) preferred.AddGame(game);
  preferred.RemoveByQuickMatchFlag(false);
  const MPGameList_c& from = preferred.Count() > 0 ? preferred : games;
  const auto index =
      qvl::Random_c::GetGlobal().NextInt(static_cast<std::uint32_t>(from.Count()));
  State_s accepting(kAccepting);
  // The record is copied into the new state because both lists end with this method, while the
  // accepting state needs it until the server answers.
  accepting.record = from.Games()[index];
  ChangeState(std::move(accepting));
}

bool QuickMatchPage_c::OnServerMessage(const char* name, const char* data) {
  // The base page sees the message first, and one it has handled never reaches the state machine.
  if (MenuPage_c::OnServerMessage(name, data)) return true;
  if (!name) return false;
  return OnStateStatus(qvl::hashString(name), data);
}

bool QuickMatchPage_c::OnStateStatus(std::uint32_t hash, const char* data) {
  // Null data becomes empty text, which std::atoi reads as 0.
  const std::string text = data ? data : "";
  switch (m_state.kind) {
    case kWanting:
      if (hash == status::kWaitForGame || hash == status::kCreateGame) {
        State_s next(hash == status::kWaitForGame ? kWaitingForGame : kCreating);
        // The key identifies the game agreed with the partner: creating submits it, and waiting
        // compares it with the key in new-game notices.
        next.key = text;
        ChangeState(std::move(next));
        return true;
      }
      if (hash == status::kTooManyGames) {
        ShowTooManyGames();
        return true;
      }
      return false;
    case kAccepting:
      if (status::isAcceptFailure(hash)) {
        // The record must be erased before Fail, which replaces m_state and the record in it.
        if (MPGameList_c* list = m_frontEnd->GetGameList()) list->EraseGame(m_state.record);
        Fail();
      } else if (hash == status::kTooManyGames) {
        ShowTooManyGames();
      } else if (hash == status::kJoinOpenGame && std::atoi(text.c_str()) == m_state.record.mGameId) {
        OpenGame(m_state.record.mGameId);
      }
      return false;
    case kCreating: {
      if (status::isCreateFailure(hash)) {
        Fail();
        return true;
      }
      // Our server tells the creator with "MTCreated": a new game is the
      // partner's notice of this one, or another player's, never the id.
      std::string id, key;
      if (hash == status::kNewGame) return newGameFields(data, id, key) && key == m_state.key;
      if (hash == status::kCreated) {
        State_s next(kDownloading);
        next.gameId = std::atoi(text.c_str());
        ChangeState(std::move(next));
        return true;
      }
      if (hash == status::kTooManyGames) {
        ShowTooManyGames();
        return true;
      }
      return false;
    }
    case kWaitingForGame: {
      std::string id, key;
      // With key "p7", the data "812<TAB>p7" starts the download of game 812, while "813<TAB>p9"
      // is someone else's game and the wait goes on.
      if (hash != status::kNewGame || !newGameFields(data, id, key) || key != m_state.key)
        return false;
      State_s next(kDownloading);
      next.gameId = std::atoi(id.c_str());
      ChangeState(std::move(next));
      return true;
    }
    case kDownloading:
      if (hash == status::kDownloadFailed || hash == 0x3BC1CA09u || hash == 0x6F3CDEF3u ||
          hash == 0xF7BF09B0u) {
        Fail();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void QuickMatchPage_c::OpenGame(std::int32_t gameId) {
  if (openOnlineGame(*m_frontEnd, gameId)) {
    // With the game opening, the timer is removed so that a later Update cannot turn the success
    // into a timeout.
    m_stepTimer.reset();
    return;
  }
  // The failure is left to the next Update, which finds the timer expired and calls Fail through
  // OnTimeout.
  if (m_stepTimer) m_stepTimer->expired = true;
  SetText(quick_match_text::kLoadError, "Unable to load encounter");
}

void QuickMatchPage_c::Fail() {
  // The page goes idle before the question is asked, because the retry answer starts a new search
  // only from idle. Without a dialog manager it simply stays idle.
  ChangeState(State_s(kIdle));
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = quick_match_box::kFailTitle;
  request.message.id = kFailMessage;
  for (const std::uint32_t button : {quick_match_box::kRetry, quick_match_box::kLobby,
                                     quick_match_box::kCreate, quick_match_box::kCancel})
    request.addButton(static_cast<std::int32_t>(button), button);
  request.defaultResult = static_cast<std::int32_t>(quick_match_box::kRetry);
  dialogs->QueueRequestFor(this, &QuickMatchPage_c::OnFailAnswer, 0, request);
}

void QuickMatchPage_c::OnFailAnswer(bool cancelled, std::int32_t answer, int) {
  // Button hashes travel as signed numbers: 0xFA6A92C9 is negative as an int32, and the cast back
  // restores the same hash for the comparisons.
  const auto button = static_cast<std::uint32_t>(answer);
  if (!cancelled && button == quick_match_box::kRetry) {
    if (m_state.kind == kIdle) ChangeState(State_s(kWanting));
  } else if (!cancelled && button == quick_match_box::kLobby) {
    m_frontEnd->GotoPage(frontend_page::kOpenGames);
  } else if (!cancelled && button == quick_match_box::kCreate) {
    m_frontEnd->GotoPage(frontend_page::kCustomMatch);
  } else {
    // Reached by the cancel button and also by a box closed without an answer.
    OnBack();
  }
}

void QuickMatchPage_c::ShowTooManyGames() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (!dialogs) return;
  MessageBoxRequest request;
  request.title.id = kTooManyTitle;
  request.message.id = kTooManyMessage;
  request.addButton(static_cast<std::int32_t>(kOk), kOk);
  request.defaultResult = static_cast<std::int32_t>(kOk);
  // However this box is closed, its handler ignores the answer and goes back.
  dialogs->QueueRequestFor(this, &QuickMatchPage_c::OnTooManyGamesAnswer, 0, request);
}

void registerQuickMatchPage(FrontEndManager_c& frontEnd) {
  frontEnd.RegisterPage(frontend_page::kQuickMatch, [&frontEnd](PageManager_c&) {
    return std::make_unique<QuickMatchPage_c>(&frontEnd);
  });
}
