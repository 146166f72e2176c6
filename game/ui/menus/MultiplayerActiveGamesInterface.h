// MultiplayerActiveGamesInterface: the player's running online games, one
// row each with its state, match type, last activity, turn, opponent, teams
// and code, as the active games page lists them. The player opens a game,
// gives it up, looks at the opponent's profile or refreshes the list (the
// server is asked at most once in three seconds). A login lost while the
// screen shows is told in a message box.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/menus/ActiveGamesTarget.h"

struct MPGameRecord;

class MultiplayerActiveGamesInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "MultiplayerActiveGamesInterface";
  static constexpr const char* kMoviePath =
      "QVLInterfaces/MultiplayerActiveGames/MultiplayerActiveGames.gfx";
  static constexpr float kRefreshSeconds = 3.0f;

  MultiplayerActiveGamesInterface() { m_screenGroup = 2; }

  void SetPageItems(const std::vector<std::unique_ptr<FrontEndPageItem>>& items) override;
  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  void PlayInterfaceIntro() override;
  void OnLoginLostAnswer(bool, std::int32_t, int) {}

  std::int32_t GetSelectedGame() const { return m_selectedGame; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnUpdate(float elapsed) override;

 private:
  ActiveGamesTarget_c* Target() const;
  void Invoke(const char* method, const uikit::Value* args = nullptr, unsigned count = 0);
  void EnableButton(std::int32_t button, bool enabled);
  // The profile button: logged in and the game has an opponent.
  bool ProfileAllowed(std::int32_t gameId) const;
  bool Details(const MPGameRecord& game, uikit::Value& details);
  void OnButton(std::int32_t action, std::int32_t gameId);

  bool m_loginAtIntro = false;
  std::int32_t m_selectedGame = 0;
  float m_refreshCooldown = 0;
};

// The turn a game is in as the screens show it: one past the turns played,
// at most one past the turn limit, one less for Charge and for Secure past
// its first turn.
std::int32_t activeGameCycle(const MPGameRecord& game);
