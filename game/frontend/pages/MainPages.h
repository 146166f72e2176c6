// The pages from program start to the main menu: the start-up page, which
// waits for the preferences; the splash page with "Press_Start", which
// starts the game's deferred work once the game has initialised; the main
// menu; and an empty page. registerMainPages adds them with the
// in-simulation page.
#pragma once

#include <cstdint>

#include "game/ui/MenuPage.h"

class FrontEndManager_c;

namespace main_page {
inline constexpr std::uint32_t kStartUp = 0x7B9794F2u;
inline constexpr std::uint32_t kSplash = 0x1EBA8281u;
inline constexpr std::uint32_t kMain = 0x5040BCD7u;
inline constexpr std::uint32_t kNull = 0x34AA4903u;
inline constexpr std::uint32_t kCampaignResults = 0x5836867Du;
inline constexpr std::uint32_t kInSimulation = 0xBD18F608u;
inline constexpr std::uint32_t kOptions = 0xCC909E30u;
inline constexpr std::uint32_t kCampaign = 0xB81FEE56u;
inline constexpr std::uint32_t kSkirmishMenu = 0x8E5527F1u;
inline constexpr std::uint32_t kTutorialMenu = 0x47ED13E7u;
inline constexpr std::uint32_t kExtras = 0xF7F9D399u;
inline constexpr std::uint32_t kActiveGames = 0xE3F296EAu;
}  // namespace main_page

namespace main_item {
inline constexpr std::uint32_t kPressStart = 0xA99EF113u;
inline constexpr std::uint32_t kCampaign = 0x327DC1DBu;
inline constexpr std::uint32_t kMultiplayer = 0x99565C5Fu;
inline constexpr std::uint32_t kSkirmish = 0xE35E3C3Du;
inline constexpr std::uint32_t kTutorials = 0x06E5FFCAu;
inline constexpr std::uint32_t kOptions = 0x4FDA7A99u;
inline constexpr std::uint32_t kExtras = 0x45934D91u;
inline constexpr std::uint32_t kQuit = 0x88403A9Eu;
}  // namespace main_item

class StartupPage : public MenuPage_c {
 public:
  explicit StartupPage(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;
};

class SplashPage : public MenuPage_c {
 public:
  explicit SplashPage(FrontEndManager_c* owner);
  void OnEnter() override;
  void OnLeave() override {}
  void Update() override;

  bool IsStartPressed() const { return m_startPressed; }

 private:
  FrontEndManager_c* m_frontEnd;
  bool m_startPressed = false;
  // When the deferred work started, in milliseconds; 0 until then.
  std::uint32_t m_leaveTime = 0;
};

class MainPage : public MenuPage_c {
 public:
  explicit MainPage(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}

 private:
  void OnMultiplayer();
  void AskQuit();
  void OnQuitAnswer(bool cancelled, std::int32_t result, int unused);
};

class NullPage : public MenuPage_c {
 public:
  explicit NullPage(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
};

// The pages, in their order: start-up, splash, main menu, the empty page,
// the campaign results and the in-simulation page.
void registerMainPages(FrontEndManager_c& frontEnd);
