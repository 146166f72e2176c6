// The contexts the online pages hand each other with a page switch: a game's
// match record to play, a player whose statistics to show, a game to select
// on the active-games page, the replay list's channel and a replay to play.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/PageManager.h"

// The memory file an online game's match record is loaded into to be played.
inline constexpr const char* kLocalMatchFile = "vorsk/localMT.enc";

// An online game to play from its match record in the file.
class LoadMTGameContext_c : public PageContext_c {
 public:
  LoadMTGameContext_c(std::string file, std::string key, std::string name, std::int32_t id)
      : fileName(std::move(file)),
        opponentKey(std::move(key)),
        opponentName(std::move(name)),
        gameId(id) {}
  std::string fileName;
  std::string opponentKey;
  std::string opponentName;
  std::int32_t gameId;
};

// A player's statistics to show, and the page to return to.
class PlayerProfileContext_c : public PageContext_c {
 public:
  PlayerProfileContext_c(std::string name, std::string key, std::uint32_t page, std::int32_t id)
      : playerName(std::move(name)), playerKey(std::move(key)), returnPage(page), gameId(id) {}
  std::string playerName;
  std::string playerKey;
  std::uint32_t returnPage;
  std::int32_t gameId;
};

// The game the active-games page selects on entering.
class SelectGameContext_c : public PageContext_c {
 public:
  explicit SelectGameContext_c(std::int32_t id) : gameId(id) {}
  std::int32_t gameId;
};

// The replay list's channel: 0..5, or 6 for the channel shown last.
class ReplayChannelContext_c : public PageContext_c {
 public:
  explicit ReplayChannelContext_c(std::int32_t value) : channel(value) {}
  std::int32_t channel;
};

// A downloaded replay to play: the file, the opponent's name and the game.
class ReplayContext_c : public PageContext_c {
 public:
  ReplayContext_c(std::string file, std::string name, std::int32_t id)
      : fileName(std::move(file)), opponentName(std::move(name)), gameId(id) {}
  std::string fileName;
  std::string opponentName;
  std::int32_t gameId;
};
