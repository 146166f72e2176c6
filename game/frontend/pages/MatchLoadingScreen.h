// MatchLoadingScreen: the processing screen's load bar over the create
// page while a new online game is generated and submitted; the bar fills
// once every 60 updates and starts again. Without the UI kit it only counts.
#pragma once

#include <cstdint>

class MatchLoadingScreen {
 public:
  static constexpr const char* kInterfaceName = "QVLLoadingMatchScreen";
  static constexpr std::uint32_t kLayer = 1024;

  MatchLoadingScreen();
  ~MatchLoadingScreen();
  MatchLoadingScreen(const MatchLoadingScreen&) = delete;
  MatchLoadingScreen& operator=(const MatchLoadingScreen&) = delete;

  // Once a page update.
  void Advance();
  float GetPhase() const { return m_phase; }

 private:
  std::uint32_t m_handle = 0;
  float m_phase = 0.0f;
};
