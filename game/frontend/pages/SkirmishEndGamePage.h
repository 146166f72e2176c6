// The results of a skirmish against the computer: the result, three result
// lines and the score, with the last turn playing again behind them, and
// four ways on: watch the match again, a new map, the same match again, or
// back to the menus.
#pragma once

#include <cstdint>

#include "game/ui/MenuPage.h"

namespace end_game_item {
inline constexpr std::uint32_t kResultLine = 0x4D3A6D9Cu;  // and the two ids after it
inline constexpr std::uint32_t kMode = 0x5742F8D4u;
inline constexpr std::uint32_t kTitle = 0x88772C8Du;
inline constexpr std::uint32_t kGap = 0xF5617246u;
inline constexpr std::uint32_t kScore = 0x5565B1DEu;
inline constexpr std::uint32_t kButton = 0xAAA64F7Du;
// The buttons' instances.
inline constexpr std::int32_t kViewReplay = 0;
inline constexpr std::int32_t kNewMap = 1;
inline constexpr std::int32_t kRestart = 2;
inline constexpr std::int32_t kExit = 3;
}  // namespace end_game_item

class SkirmishEndGamePage_c : public MenuPage_c {
 public:
  explicit SkirmishEndGamePage_c(PageManager_c* owner) : MenuPage_c(owner) {}

  void OnEnter() override;
  void OnLeave() override;
  void Update() override;

  bool IsNewMapPending() const { return m_newMapPending || m_newMapKeepSettings; }

 private:
  void AddResultItems();
  void OnButton(std::int32_t button);
  void AskNewMap();
  void OnNewMapAnswer(bool cancelled, std::int32_t result, int unused);
  void Restart();
  void Exit();

  bool m_newMapPending = false;
  bool m_newMapKeepSettings = false;
};
