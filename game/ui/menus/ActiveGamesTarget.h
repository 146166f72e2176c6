// ActiveGamesTarget_c: what the active games screen asks of the page it
// shows. The page holds the player's games (the front end's game list),
// lists them as its game rows and opens, gives up or looks into one.
#pragma once

#include <cstdint>

class MPGameList_c;

class ActiveGamesTarget_c {
 public:
  virtual ~ActiveGamesTarget_c() = default;
  virtual const MPGameList_c* GetGameList() const = 0;
  // Logged in to the game server.
  virtual bool IsLoginValid() const = 0;
  // Lists the game rows again from the game list.
  virtual void Rebuild() = 0;
  // Asks the game server for the player's active games.
  virtual void RequestActiveGames() = 0;
  virtual void OpenGame(std::int32_t gameId) = 0;
  // Asks the player first.
  virtual void ConfirmGiveUp(std::int32_t gameId) = 0;
  virtual void ViewOpponentProfile(std::int32_t gameId) = 0;
};
