// The choose-turn page of the overlay: the player's online games that wait
// for the player's new turn, each opened on the in-simulation page from its
// match record. It holds the match's input while it is up and rebuilds its
// list when a new turn or a turn file arrives.
#pragma once

#include <cstdint>

#include "game/ui/FrontEndPage.h"

class OverlayPageManager_c;

namespace choose_turn {
inline constexpr std::uint32_t kPage = 0x38BA160Bu;
inline constexpr std::uint32_t kGame = 0x91AF3276u;
inline constexpr std::uint32_t kLoadError = 0xCE2BC6FAu;
inline constexpr const char* kTitle = "These games require new turns";
}  // namespace choose_turn

class ChooseTurnPage_c : public FrontEndPage_c {
 public:
  explicit ChooseTurnPage_c(OverlayPageManager_c* owner);

  void OnEnter() override;
  void OnLeave() override;
  void OnBack() override;
  void OnFileReceived(const char* fileName) override;
  bool OnServerMessage(const char* name, const char* data) override;

  void OpenTurnGame(std::int32_t gameId);

 private:
  void RebuildTurnList();

  OverlayPageManager_c* mOverlay;
  std::int32_t mSavedInputState = 3;
};

void registerChooseTurnPage(OverlayPageManager_c& overlay);
