// MultiplayerLobbyInterface: the open games other players wait in, page by
// page as the open-games page fetches them, each with its host (online,
// starred, level, rank against the player's), match type, age, turns,
// visibility, team sizes and code. The player filters them by game type,
// visibility and friends, joins one (a message shows until the join ends
// or is cancelled), looks into one or refreshes the list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/menus/OpenGamesTarget.h"

class MultiplayerLobbyInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "MultiplayerLobbyInterface";
  static constexpr const char* kMoviePath = "QVLInterfaces/MultiplayerMatchLobby/MultiplayerMatchLobby.gfx";

  MultiplayerLobbyInterface() { m_screenGroup = 2; }

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  void OnRows(std::int32_t first, std::int32_t last, std::int32_t bound,
              const std::vector<MPGameRecord>& records);

  std::int32_t GetSelectedGame() const { return m_selectedGame; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  void SetupInput() override;
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;

 private:
  OpenGamesTarget_c* Target() const;
  void Invoke(const char* method, const uikit::Value* args = nullptr, unsigned count = 0);
  void UpdateFilterWidgets();
  void OnButton(std::int32_t action, std::int32_t gameId);
  void OnSpinner(std::int32_t filter, std::int32_t direction);

  std::int32_t m_selectedGame = -1;
  // What the page's callbacks hold of the screen.
  std::shared_ptr<MultiplayerLobbyInterface*> m_self = std::make_shared<MultiplayerLobbyInterface*>(this);
};

// +1 when the host ranks above the player (or only the host is ranked), -1
// when below (or only the player is ranked), 0 when equal or both unranked;
// rank 0 is unranked.
std::int32_t lobbyRankDelta(std::int32_t hostRank, std::int32_t localRank);
