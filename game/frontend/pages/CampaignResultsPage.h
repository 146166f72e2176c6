// The results of a campaign mission: its outcome and medal, with the last
// turn playing again behind them, and the ways on: watch the mission again,
// play it again after a defeat, or go on with the campaign.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/MenuPage.h"

class FrontEndManager_c;

namespace campaign_results_item {
inline constexpr std::uint32_t kMode = 0x5742F8D4u;
inline constexpr std::uint32_t kTitle = 0x88772C8Du;
// Its instance is the medal (0 to 3).
inline constexpr std::uint32_t kMedal = 0xE94A681Bu;
inline constexpr std::uint32_t kResultLine = 0x1ADACB45u;
inline constexpr std::uint32_t kAction = 0xAAA64F7Du;
}  // namespace campaign_results_item

// The trophies of a mission finished with a silver or better, and with gold.
inline constexpr std::uint32_t kSilverMedalTrophy = 8;
inline constexpr std::uint32_t kGoldMedalTrophy = 9;

class CampaignResultsPage : public MenuPage_c {
 public:
  explicit CampaignResultsPage(FrontEndManager_c* owner);
  void OnEnter() override;
  void OnLeave() override;
  // Plays the mission again once the match has been cleared.
  void Update() override;

  bool IsRetryPending() const { return m_retryPending; }

 private:
  void UnlockMedalTrophies(std::int32_t medal);
  // The match manager's result text (formatted with its argument when it
  // has one) inside the result line's text; "" without a result text or
  // when a text is missing.
  static std::string ResultLine();
  void Retry();
  void Continue();

  FrontEndManager_c* m_frontEnd;
  bool m_retryPending = false;
};
