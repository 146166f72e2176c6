// MultiplayerLeaderboardsInterface: the online leaderboards, page by page
// as the rankings page fetches them: each player's rank, points, level,
// wins, draws and losses, the player's own row and friends' rows marked.
// The player steps the leaderboard type and view through an options popup
// and looks at a row's profile; the list opens at the player's own rank,
// waiting for it while it is not known.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ui/HJMenuInterface.h"
#include "game/ui/menus/LeaderboardsTarget.h"

class MultiplayerLeaderboardsInterface : public HJMenuInterface {
 public:
  static constexpr const char* kInterfaceName = "MultiplayerLeaderboardsInterface";
  static constexpr const char* kMoviePath =
      "QVLInterfaces/MultiplayerLeaderboards/MultiplayerLeaderboards.gfx";

  MultiplayerLeaderboardsInterface() { m_screenGroup = 2; }

  void OnPageAssigned(std::uint32_t pageHash, FrontEndPage_c* page) override;
  void OnActivated() override { SetAcceptsInput(true); }
  void OnEntries(std::int32_t first, std::int32_t count, std::int32_t total,
                 const std::vector<LeaderboardEntry_s>& entries);

  bool IsScrollPending() const { return m_scrollPending; }

 protected:
  const char* GetMoviePath() const override { return kMoviePath; }
  // Also the manual screen's input.
  void SetupInput() override;
  bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) override;
  void OnUpdate(float elapsed) override;

 private:
  LeaderboardsTarget_c* Target() const;
  void Invoke(const char* method, const uikit::Value* args = nullptr, unsigned count = 0);
  void RefreshWidgets();
  void Scroll();
  void GoToListIndex(std::int32_t index);
  void OnSpinner(bool type, std::int32_t index);

  bool m_scrollPending = false;
  // What the page's callback holds of the screen.
  std::shared_ptr<MultiplayerLeaderboardsInterface*> m_self =
      std::make_shared<MultiplayerLeaderboardsInterface*>(this);
};
