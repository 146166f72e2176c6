// MPGameList_c: the player's asynchronous multiplayer games. The front end
// owns one list for the run: it keeps the games in a text file per profile
// in the save-game store, merges the game server's list of active games
// into it (announcing what changed), keeps each game's latest match record
// in the store, sends the local turns to the server and sends them again
// until the server acknowledges them, and deletes the match records of
// games that have ended. Pages make short-lived lists to read the server's
// lists and turn file headers and to filter them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/SaveGame.h"
#include "game/campaign/SaveStateManager.h"
#include "game/online/GameListNotices.h"
#include "game/online/MPGameRecord.h"

class MPGameList_c {
 public:
  // Frames between two sendings of a turn the server has not acknowledged.
  static constexpr std::int32_t kResendFrames = 1800;
  // New games taken from one server list.
  static constexpr int kNewGamesPerMerge = 10;
  static constexpr const char* kCacheFile = "vorsk/mpglcached.enc";

  MPGameList_c();
  ~MPGameList_c();
  MPGameList_c(const MPGameList_c&) = delete;
  MPGameList_c& operator=(const MPGameList_c&) = delete;

  // Where the merge announces surrenders, acceptances, primed turns and new
  // games, and the notice state it reads and resets; none by default.
  void SetNotices(GameListNotices* notices, TurnNoticeState* state);

  // Lookup and editing.
  MPGameRecord* FindGame(std::int32_t gameId);
  const MPGameRecord* FindGame(std::int32_t gameId) const;
  // Appends a copy unless a game of that id is in the list.
  bool AddGame(const MPGameRecord& game);
  // Removes the game of the record's id, keeping the order of the rest.
  void EraseGame(const MPGameRecord& game);
  // Makes the player of that key seat 0 in every game where it is seat 1.
  void PutLocalPlayerFirst(const std::string& key);
  // Games without an open seat first; the order inside each group is not kept.
  void SortOpenGamesLast();
  // Sorts the games by the order, keeping the list order of equal ones.
  void SortGames(bool (*before)(const MPGameRecord&, const MPGameRecord&));
  // Filters for pages' copies; each swaps a removed game with the last one.
  void RemoveGamesOfPlayer(const std::string& key);
  void RemoveGivenUpGames();
  void RemoveSubmittedGames();
  void RemoveOfflineOpenGames();
  void RemoveByQuickMatchFlag(bool value);
  // Games that alert and await the local player's turn.
  std::int32_t CountGamesAwaitingLocalTurn() const;

  const std::vector<MPGameRecord>& Games() const { return mGames; }
  int Count() const { return static_cast<int>(mGames.size()); }
  const std::string& Header() const { return mHeader; }
  bool IsDirty() const { return mDirty; }
  std::int32_t ResendCountdown() const { return mResendCountdown; }

  // The game list's file of the current profile.
  bool LoadGameList();
  void SaveGameList();
  void DeleteGameListFile();
  void ReloadIfProfileChanged();
  std::string WriteGameList() const;
  // Reads the text as the game list's file; an invalid header empties it.
  bool ReadGameList(std::string_view text);

  // A server list in a "memory:" file. It is taken only when it is a whole
  // table whose header ("Name|version|count...") counts the games it holds.
  bool LoadActiveGamesFile(const char* path);
  bool ReadServerList(std::string_view text);
  // A turn file's header (its text, or the file's): exactly one game.
  bool ParseGameHeader(std::string_view text);
  bool ReadGameHeader(const char* path);

  // Merges the server's list of active games (local player first) into
  // this list; localKey is the local user's key.
  void MergeServerList(MPGameList_c& serverList, const std::string& localKey);
  // Follows the server's acknowledgements; always false, so that the
  // status goes on to the page.
  bool OnServerStatus(const char* name, const char* data);

  // Records a multiplayer win for the game, once per game id in a run (the
  // merge and the turn notices both find a surrender); false when it was
  // recorded before.
  bool RecordWin(const MPGameRecord& game);
  bool HasRecordedResult(std::int32_t gameId) const;

  // Match records.
  bool LoadMatchFile(std::int32_t gameId, const char* path);
  bool StoreMatchFile(const char* path);
  bool DeleteMatchFile(std::int32_t gameId);
  static void QueueMatchFileDelete(std::int32_t gameId);
  static std::vector<std::int32_t> QueuedMatchFileDeletes();
  void CacheMatchFile(const char* path, std::int32_t gameId);
  std::int32_t CachedGameId() const { return mCachedGameId; }

  // Turns.
  bool SubmitTurn(const char* path);
  void SendTurn(std::int32_t gameId, const char* path);
  static bool MakeTurnFile(const char* source, const std::string& header,
                           const char* destination);
  bool RequestTurnDownload(std::int32_t gameId);

  // Once a frame from the front end.
  void Update();

 private:
  qvl::SaveGameDesc_c GameListDescriptor() const;
  void RemoveAt(std::size_t index);
  template <typename Predicate>
  void RemoveWhere(Predicate removes);
  void StepGameListState();
  void StepEncounterState();
  void FinishWrites();
  void StartPendingDelete();
  void ResendPendingTurns();

  std::vector<MPGameRecord> mGames;
  std::int32_t mResendCountdown = 0;
  std::string mHeader;
  std::string mLoadedProfile;
  SaveStateManager_c mSaveGameState_Encounter;
  SaveStateManager_c mSaveGameState_GameList;
  std::int32_t mCachedGameId = -1;
  bool mDirty = false;

  GameListNotices* mNotices = nullptr;
  TurnNoticeState* mNoticeState = nullptr;
  std::vector<std::int32_t> mRecordedResults;
  // The store's writes of the list and of match records, and whether their
  // end has yet to be handed to the state manager.
  std::unique_ptr<qvl::SaveGameRequest_c> mListWrite;
  std::unique_ptr<qvl::SaveGameRequest_c> mMatchWrite;
  bool mListWriteRunning = false;
  bool mMatchWriteRunning = false;
};

// Asks the server for the game's current match file.
void requestTurnDownload(std::int32_t gameId);
