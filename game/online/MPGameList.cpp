/*
 * Keeps the player's list of online games, moves it to and from text tables, and brings it into
 * line with what the server says. MergeServerList compares the list with a second one read by
 * ReadServerList, while OnServerStatus applies single messages. Both respect turns the server has
 * not confirmed: the merge keeps and resends them until a status message clears the pending tag.
 * Several filters and the turn count look at seat 0 as the local player, so they depend on
 * PutLocalPlayerFirst having run.
 */
#include "game/online/MPGameList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/string/NameHash.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/match/GameTypes.h"
#include "game/online/GameListTable.h"
#include "game/online/ServerScript.h"
#include "platform/script/Console.h"

namespace {

// The status that tells the client a game has gone from the server.
constexpr std::uint32_t kGameGoneStatus = 0x6F3CDEF3u;

// Splits a header at '|'.
std::vector<std::string_view> headerParts(std::string_view header) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t bar; (bar = header.find('|', start)) != std::string_view::npos;
       start = bar + 1) {
    parts.push_back(header.substr(start, bar - start));
  }
  // The rest after the last bar is a part too, so there is at least one: "GameList|5" gives
  // "GameList" and "5".
  parts.push_back(header.substr(start));
  return parts;
}

bool isWholeNumber(std::string_view text, long long& value) {
  // Nine digits at most keep the value within 999999999. Signs and blanks are refused, and after a
  // false return value may hold a partial number.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

MPGameList_c::MPGameList_c()
    : mSaveGameState_Encounter("MPGameList_c :: mSaveGameState_Encounter"),
      mSaveGameState_GameList("MPGameList_c :: mSaveGameState_GameList") {}

MPGameList_c::~MPGameList_c() {
  // A write still running uses the request: it must end first.
  if (mListWrite) mListWrite->m_jobCounter.Wait();
  if (mMatchWrite) mMatchWrite->m_jobCounter.Wait();
}

void MPGameList_c::SetNotices(GameListNotices* notices, TurnNoticeState* state) {
  mNotices = notices;
  mNoticeState = state;
}

// The pointer goes into mGames, so adding or removing a game can make it invalid.
MPGameRecord* MPGameList_c::FindGame(std::int32_t gameId) {
  for (MPGameRecord& game : mGames) {
    if (game.mGameId == gameId) return &game;
  }
  return nullptr;
}

const MPGameRecord* MPGameList_c::FindGame(std::int32_t gameId) const {
  return const_cast<MPGameList_c*>(this)->FindGame(gameId);
}

bool MPGameList_c::AddGame(const MPGameRecord& game) {
  if (FindGame(game.mGameId)) return false;
  mGames.push_back(game);
  mDirty = true;
  return true;
}

// The argument may itself be an element of mGames, as in OnServerStatus, so it must not be used
// after this call. Unlike RemoveAt, this keeps the order of the other games.
void MPGameList_c::EraseGame(const MPGameRecord& game) {
  const std::int32_t id = game.mGameId;
  const auto at = std::find_if(mGames.begin(), mGames.end(),
                               [id](const MPGameRecord& g) { return g.mGameId == id; });
  if (at != mGames.end()) mGames.erase(at);
}

// Whole seats change places, so each player's flags and names move along with the key. Games with
// the key already in seat 0 stay as they are.
void MPGameList_c::PutLocalPlayerFirst(const std::string& key) {
  for (MPGameRecord& game : mGames) {
    if (game.mPlayers[1].mPlayerKey == key) std::swap(game.mPlayers[0], game.mPlayers[1]);
  }
}

// Partitioning does not keep the order within either group; sort afterwards where that matters.
void MPGameList_c::SortOpenGamesLast() {
  std::partition(mGames.begin(), mGames.end(),
                 [](const MPGameRecord& game) { return !game.HasOpenSeat(); });
}

// Games that compare equal keep their order. The comparison has to be strict, giving false for
// equal games.
void MPGameList_c::SortGames(bool (*before)(const MPGameRecord&, const MPGameRecord&)) {
  std::stable_sort(mGames.begin(), mGames.end(), before);
}

// Fills the gap with the last game instead of shifting the rest, so the order changes. The index
// must be below the size, and references to the removed or the last game no longer hold.
void MPGameList_c::RemoveAt(std::size_t index) {
  if (index + 1 != mGames.size()) std::swap(mGames[index], mGames.back());
  mGames.pop_back();
}

template <typename Predicate>
void MPGameList_c::RemoveWhere(Predicate removes) {
  // From the end, so that the game swapped into a place was already seen.
  for (std::size_t i = mGames.size(); i-- > 0;) {
    // With A, B, C and A and C to go: C is dropped, B stays, then B is moved into A's place and
    // the loop ends, B having been tested already.
    if (removes(mGames[i])) RemoveAt(i);
  }
}

void MPGameList_c::RemoveGamesOfPlayer(const std::string& key) {
  // Only seat 0 is compared; a game with this player in seat 1 stays.
  RemoveWhere([&key](const MPGameRecord& game) { return game.mPlayers[0].mPlayerKey == key; });
}

void MPGameList_c::RemoveGivenUpGames() {
  RemoveWhere([](const MPGameRecord& game) { return game.AnySeatGaveUp(); });
}

void MPGameList_c::RemoveSubmittedGames() {
  RemoveWhere([](const MPGameRecord& game) { return game.mPlayers[0].mTurnSubmitted; });
}

void MPGameList_c::RemoveOfflineOpenGames() {
  // The one test is seat 1's online flag, so a game with both seats taken goes too when that flag
  // is clear.
  RemoveWhere([](const MPGameRecord& game) { return !game.mPlayers[1].mOnline; });
}

void MPGameList_c::RemoveByQuickMatchFlag(bool value) {
  RemoveWhere(
      [value](const MPGameRecord& game) { return game.mPlayers[1].mQuickMatchFlag == value; });
}

std::int32_t MPGameList_c::CountGamesAwaitingLocalTurn() const {
  return static_cast<std::int32_t>(
      std::count_if(mGames.begin(), mGames.end(), [](const MPGameRecord& game) {
        return !game.mNoAlerts && !game.mPlayers[0].mTurnSubmitted;
      }));
}

std::string MPGameList_c::WriteGameList() const {
  return writeGameListTable(mGames);
}

// On failure the list is left empty, unlike ReadServerList and ParseGameHeader, which keep the old
// games.
bool MPGameList_c::ReadGameList(std::string_view text) {
  GameTableRead read;
  if (!readGameTable(text, GameTable::kGameListFile, read)) {
    mGames.clear();
    return false;
  }
  mHeader = read.header;
  // The parts are views into mHeader, which must not change while they are in use.
  const std::vector<std::string_view> parts = headerParts(mHeader);
  long long version = 0;
  if (parts.size() < 2 || !isWholeNumber(parts[1], version) || version != kGameListVersion) {
    mGames.clear();
    return false;
  }
  mGames = std::move(read.games);
  return true;
}

bool MPGameList_c::ReadServerList(std::string_view text) {
  GameTableRead read;
  if (!readGameTable(text, GameTable::kServerList, read)) return false;
  // A list cut short may still be whole groups: its count tells.
  const std::vector<std::string_view> parts = headerParts(read.header);
  long long count = 0;
  // The third part of the header is the number of games: one that says 12 over 11 whole groups is
  // refused.
  if (parts.size() < 3 || !isWholeNumber(parts[2], count) ||
      count != static_cast<long long>(read.games.size())) {
    return false;
  }
  mHeader = read.header;
  mGames = std::move(read.games);
  return true;
}

bool MPGameList_c::ParseGameHeader(std::string_view text) {
  // Tested on the bare text, because the header line put in front below would make even an empty
  // text a valid table without games.
  if (splitGameTable(text).empty()) return false;
  std::string table = "Game\n";
  table.append(text);
  GameTableRead read;
  if (!readGameTable(table, GameTable::kTurnHeader, read)) return false;
  mHeader = read.header;
  mGames = std::move(read.games);
  return true;
}

bool MPGameList_c::HasRecordedResult(std::int32_t gameId) const {
  return std::find(mRecordedResults.begin(), mRecordedResults.end(), gameId) !=
         mRecordedResults.end();
}

bool MPGameList_c::RecordWin(const MPGameRecord& game) {
  if (HasRecordedResult(game.mGameId)) return false;
  // Noted before the awards are asked for, so a game counts once even when there is no award
  // system or its mode is unknown. The merge can meet the same surrendered game again and relies
  // on this.
  mRecordedResults.push_back(game.mGameId);
  if (GameAwardSystem_c* awards = GameAwardSystem_c::GetInstance()) {
    const int mode = gameTypeIndexFromName(game.mGameType);
    if (mode >= 0) awards->RecordMultiplayerModeResult(mode, 1, game.mVisibility != 0, true);
  }
  return true;
}

// Goes through the local games first, to remove, resend or update them, and then adds the server's
// new ones. The server list is changed on the way, as given-up games are taken out of it.
void MPGameList_c::MergeServerList(MPGameList_c& serverList, const std::string& localKey) {
  bool changed = false;
  bool removed = false;
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs) {
    prefs->FinishPendingStep();
    prefs->ReadPrefVariables();
  }
  // Until a merge has been recorded in the preferences, the notices that depend on this stay
  // silent, so a first download does not announce every game. The surrender notice for a given-up
  // game does not depend on it.
  const bool announce = prefs && prefs->GetGameListMerged();
  TurnNoticeState noNotices;
  // Without a shared notice state a blank local one stands in, so the code below needs no null
  // tests.
  TurnNoticeState& notices = mNoticeState ? *mNoticeState : noNotices;

  // From the end: a removal swaps the last game into the place.
  for (std::size_t i = mGames.size(); i-- > 0;) {
    // This reference names another game, or none, after RemoveAt. That is why the match file's
    // deletion is queued before each removal and nothing reads it afterwards.
    MPGameRecord& local = mGames[i];
    const MPGameRecord* server = serverList.FindGame(local.mGameId);
    if (!server) {
      // A turn the server has not acknowledged keeps the game: only the
      // server's word that the game is gone removes it.
      if (local.HasPendingTurn()) continue;
      QueueMatchFileDelete(local.mGameId);
      RemoveAt(i);
      removed = true;
      continue;
    }
    if (server->AnySeatGaveUp()) {
      // The server's seats may be in either order, so the opponent is found by key: with the local
      // key in seat 0 it is seat 1, otherwise seat 0.
      const int opponentSeat = server->mPlayers[0].mPlayerKey == localKey ? 1 : 0;
      const MPGamePlayerSlot& opponent = server->mPlayers[opponentSeat];
      const MPGamePlayerSlot& own = server->mPlayers[1 - opponentSeat];
      if (opponent.mGaveUp) {
        // No win when both sides gave up.
        if (!own.mGaveUp) RecordWin(*server);
        if (!opponent.IsOpen() && mNotices) {
          mNotices->MTGameSurrendered(server->mGameId, opponent.mPlayerKey, server->mGameType,
                                      server->mTurn == 0, opponent.mDisplayName);
        }
        // A game given up at turn 0 stays in the list here; from turn 1 on it is removed with its
        // match file.
        if (server->mTurn > 0) {
          QueueMatchFileDelete(local.mGameId);
          RemoveAt(i);
          removed = true;
        }
      } else if (own.mGaveUp) {
        QueueMatchFileDelete(local.mGameId);
        RemoveAt(i);
        removed = true;
      }
      continue;
    }
    if (local.HasPendingTurn()) {
      const std::string path = "MPMatch" + std::to_string(local.mGameId) + ".enc";
      // Comes before the equality test below, so an unconfirmed turn is sent again at each merge
      // even when nothing else changed. Game 42 uses "MPMatch42.enc", and nothing is sent if that
      // file does not load.
      if (LoadMatchFile(local.mGameId, path.c_str())) SendTurn(local.mGameId, path.c_str());
    }
    if (local.FullyEquals(*server)) continue;
    // The server's table has no column for this tag, so copying the server's record would wipe it
    // and the waiting turn would be forgotten.
    const std::string pendingTag = local.mPendingTurnTag;
    if (announce && mNotices) {
      for (int seat = 0; seat < 2; ++seat) {
        const MPGamePlayerSlot& was = local.mPlayers[seat];
        const MPGamePlayerSlot& now = server->mPlayers[seat];
        // A taken seat that is now open means its player left; the reverse below means someone
        // accepted. Both need the old record, so this has to run before it is overwritten.
        if (!was.IsOpen() && !was.mPlayerKey.empty() && now.IsOpen() &&
            server->mGameId != notices.surrenderNoticeGameId) {
          mNotices->MTGameSurrendered(server->mGameId, was.mPlayerKey, server->mGameType,
                                      server->mTurn == 0, was.mDisplayName);
        }
        if (was.IsOpen() && !now.IsOpen() && now.mPlayerKey != localKey &&
            server->mGameId != notices.acceptNoticeGameId) {
          mNotices->MTGameAccepted(server->mGameId, now.mPlayerKey, server->mGameType,
                                   now.mDisplayName);
        }
        // Announced only while the local player's own turn is still outstanding and the other side
        // has just sent one.
        if (!notices.primedNoticeShown && now.mPlayerKey != localKey &&
            !local.mPlayers[0].mTurnSubmitted && now.mTurnSubmitted) {
          mNotices->MTOppPrimed(server->mGameId);
        }
      }
    }
    // Worked out before the copy, after which the two would match. Differences that only
    // FullyEquals sees are copied without a new download.
    const bool differs = !local.PartiallyEquals(*server);
    local = *server;
    local.mPendingTurnTag = pendingTag;
    changed = true;
    if (differs) requestTurnDownload(local.mGameId);
  }

  // Otherwise games given up on the server, including those just removed above, would be added
  // again as new.
  serverList.RemoveGivenUpGames();
  int added = 0;
  for (const MPGameRecord& server : serverList.Games()) {
    // The rest wait for a later merge, which will still find them missing. Games already held do
    // not count towards the limit.
    if (added == kNewGamesPerMerge) break;
    if (FindGame(server.mGameId)) continue;
    mGames.push_back(server);
    ++added;
    changed = true;
    requestTurnDownload(server.mGameId);
    if (announce && mNotices && !server.HasOpenSeat() && server.mTurn == 0 &&
        !notices.newGameNoticeShown) {
      const MPGamePlayerSlot& opponent =
          server.mPlayers[server.mPlayers[0].mPlayerKey == localKey ? 1 : 0];
      mNotices->MTNewGame(server.mGameId, opponent.mPlayerKey, server.mGameType,
                          opponent.mDisplayName);
    }
  }

  // A notice shown earlier holds back its repeat for one merge only.
  notices.Reset();
  if (prefs && !prefs->GetGameListMerged()) {
    prefs->SetGameListMerged(true);
    prefs->SavePrefsFile(false);
  }
  if (changed && !removed) {
    const char* user = callServerScript("GetUserName");
    PutLocalPlayerFirst(user ? user : "");
    mDirty = true;
  }
}

// The data starts with the game's id, and the name is compared by hash. The result is false
// whether or not the message was used.
bool MPGameList_c::OnServerStatus(const char* name, const char* data) {
  if (!name || !data || !*data) return false;
  const std::uint32_t hash = qvl::hashString(name);
  const std::int32_t gameId = static_cast<std::int32_t>(std::atoi(data));
  if (hash == qvl::constHashString("MTSubmitted") ||
      hash == qvl::constHashString("MTSubmittedAlready")) {
    if (MPGameRecord* game = FindGame(gameId)) {
      // The server has the turn now, also when it had it already, so merges need not send it
      // again.
      game->mPendingTurnTag.clear();
      mDirty = true;
    }
  } else if (hash == qvl::constHashString("MTNewTurn")) {
    RequestTurnDownload(gameId);
  } else if (hash == kGameGoneStatus) {
    // The record goes only once its match file is deleted; if that fails, both the game and its
    // pending state stay.
    if (MPGameRecord* game = FindGame(gameId); game && DeleteMatchFile(gameId)) {
      EraseGame(*game);
      mDirty = true;
    }
  }
  return false;
}

// Asks only for games in the list, while the free function below sends the command for any id.
bool MPGameList_c::RequestTurnDownload(std::int32_t gameId) {
  if (!FindGame(gameId)) return false;
  requestTurnDownload(gameId);
  return true;
}

void requestTurnDownload(std::int32_t gameId) {
  const std::string id = std::to_string(gameId);
  // For game 42 the script is called with "DownloadMT", "42", "0" and "1"; the numbers travel as
  // text.
  callServerScript("commandToServer", "DownloadMT", id.c_str(), "0", "1");
}
