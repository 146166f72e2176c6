// What the game list tells the player about while it merges the server's
// list: the front end turns each call into a notice. The notice ids and
// flags let a notice already shown (by the overlay, or by the merge before)
// keep the merge from raising it again.
#pragma once

#include <cstdint>
#include <string>

struct TurnNoticeState {
  // The games whose surrender and acceptance were last announced; -1 none.
  std::int32_t surrenderNoticeGameId = -1;
  std::int32_t acceptNoticeGameId = -1;
  // A primed and a new-game notice have been shown since the last merge.
  bool primedNoticeShown = false;
  bool newGameNoticeShown = false;

  void Reset() { *this = TurnNoticeState(); }
};

class GameListNotices {
 public:
  virtual ~GameListNotices() = default;
  virtual void MTGameSurrendered(std::int32_t gameId, const std::string& playerKey,
                                 const std::string& gameType, bool atTurnZero,
                                 const std::string& displayName) = 0;
  virtual void MTGameAccepted(std::int32_t gameId, const std::string& playerKey,
                              const std::string& gameType, const std::string& displayName) = 0;
  virtual void MTOppPrimed(std::int32_t gameId) = 0;
  virtual void MTNewGame(std::int32_t gameId, const std::string& playerKey,
                         const std::string& gameType, const std::string& displayName) = 0;
};
