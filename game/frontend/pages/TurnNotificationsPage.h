// The turn notifications page of the overlay page manager: outside a match
// it gathers the game server's news about the player's online games (new
// games, accepted games, opponents' turns, new turns) and shows each frame's
// news as one message box, whose game button opens the active-games page on
// that game; an opponent's surrender gets a box of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/memory/Ref.h"
#include "game/ui/FrontEndPage.h"

class OverlayPageManager_c;

// One game event remembered for a notice.
struct GameNotice {
  std::string displayName;
  std::string playerKey;
  std::int32_t gameId = 0;
  std::string gameType;
};

class TurnNotificationsPage_c : public FrontEndPage_c {
 public:
  explicit TurnNotificationsPage_c(OverlayPageManager_c* owner);

  void OnEnter() override {}
  void OnLeave() override {}
  void Update() override;
  bool OnServerMessage(const char* name, const char* data) override;
  // The notice boxes' callbacks bound to the page.
  qvl::RefList_c& refList() { return mCallbackOwners; }

  // The notice boxes' titles and their "later" answer.
  static constexpr std::uint32_t kTurnsTitle = 0x60BC6994u;
  static constexpr std::uint32_t kNewGamesTitle = 0x4A83B24Au;
  static constexpr std::uint32_t kLaterAnswer = 0xEB9B384Au;

 private:
  // A box naming a game: its button opens the game, the other waits.
  void ShowGameNotice(std::uint32_t title, const std::string& text, std::int32_t gameId);
  void OnGameNoticeAnswer(bool cancelled, std::int32_t result, int);
  // Outside a match: a win counted once unless the game was given up at
  // its start, and a box that says so.
  void OnSurrender(const std::vector<std::string>& fields);
  void OnInfoNoticeAnswer(bool, std::int32_t, int) {}
  // A game of the list that alerts the player.
  bool Alerts(std::int32_t gameId) const;
  void RequestActiveGames() const;

  qvl::RefList_c mCallbackOwners;
  OverlayPageManager_c* mOverlay;
  std::vector<GameNotice> mNewGames;
  std::vector<GameNotice> mAcceptedGames;
  std::vector<std::int32_t> mTurnGames;
};

void registerTurnNotificationsPage(OverlayPageManager_c& overlay);
