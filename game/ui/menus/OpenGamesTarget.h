// OpenGamesTarget_c: what the lobby screen asks of the open-games page
// behind it. The page fetches the open games in ranges with its filters;
// the screen asks for rows, is handed each delivery through the callback
// it gives the page, and joins, looks into or refreshes a game.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/match/MatchGameOptions.h"
#include "game/online/MPGameRecord.h"

class OpenGamesTarget_c {
 public:
  // Rows [first, last) of the bound rows known so far.
  using RowsCallback_t = std::function<void(std::int32_t first, std::int32_t last, std::int32_t bound,
                                            const std::vector<MPGameRecord>& records)>;
  using HideMessageCallback_t = std::function<void()>;

  virtual ~OpenGamesTarget_c() = default;
  virtual void SetRowsCallback(RowsCallback_t callback) = 0;
  virtual void SetHideMessageCallback(HideMessageCallback_t callback) = 0;
  // Rows [first, last).
  virtual void RequestRows(std::int32_t first, std::int32_t last) = 0;
  virtual void AcceptGame(std::int32_t gameId) = 0;
  virtual void ShowGameDetails(std::int32_t gameId) = 0;
  // Stops a join under way; without one the message is hidden.
  virtual void CancelAccept() = 0;
  // Forgets the rows fetched, so that they are asked for again.
  virtual void ClearList() = 0;
  // The search filter.
  virtual const MatchGameOptions& GetOptions() const = 0;
  virtual bool IsAnyGameType() const = 0;
  virtual bool IsAnyDarkMode() const = 0;
  // The local player's global rank, 0 while unranked.
  virtual std::int32_t GetLocalRank() const = 0;
};
