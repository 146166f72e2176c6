// The extras menu and what it leads to: the player's statistics, the game
// manual's index and sections, the credits, and while the player has
// accepted it, the question that declines the end-user licence agreement.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/MatchSettings.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/ManualTarget.h"
#include "game/ui/PageManager.h"

namespace extras_page {
inline constexpr std::uint32_t kMenu = 0xF7F9D399u;
inline constexpr std::uint32_t kManualIndex = 0xFAD0D7C9u;
inline constexpr std::uint32_t kManualSection = 0x383BFE78u;
inline constexpr std::uint32_t kCredits = 0xB925A854u;
inline constexpr std::uint32_t kStatistics = 0xA9478B23u;
}  // namespace extras_page

namespace extras_item {
inline constexpr std::uint32_t kStatistics = 0x995B1FB4u;
inline constexpr std::uint32_t kManual = 0xC052506Bu;
inline constexpr std::uint32_t kCredits = 0x5A3DA0CDu;
inline constexpr std::uint32_t kEula = 0x858090D6u;
inline constexpr std::uint32_t kHeader = 0x2780D950u;
inline constexpr std::uint32_t kLabel = 0xDA4ECC6Au;
inline constexpr std::uint32_t kValue = 0xD121A8A5u;
}  // namespace extras_item

// A manual section to show, the page to return to (0 for the manual's
// index) and the settings a settings page gets back.
class ManualSectionContext_c : public PageContext_c {
 public:
  std::int32_t section = 0;
  std::uint32_t returnPage = 0;
  MatchSettings settings;
};

class ExtrasMenuPage_c : public MenuPage_c {
 public:
  explicit ExtrasMenuPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  void AskDecline();
  void OnDeclineAnswer(bool cancelled, std::int32_t result, int unused);
};

class ManualIndexPage_c : public MenuPage_c {
 public:
  explicit ManualIndexPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
};

class ManualSectionPage_c : public MenuPage_c, public ManualTarget_c {
 public:
  static constexpr std::int32_t kSections = 6;
  // The online match-settings page, which gets its settings back.
  static constexpr std::uint32_t kOnlineSettingsPage = 0xAF0E8942u;

  explicit ManualSectionPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
  void StepSection(std::int32_t step) override;
  std::int32_t GetSection() const override { return m_section; }

 private:
  std::int32_t m_section = 0;
  std::uint32_t m_returnPage = 0;
  MatchSettings m_settings;
};

class CreditsPage_c : public MenuPage_c {
 public:
  explicit CreditsPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  std::uint32_t m_returnPage = extras_page::kMenu;
};

class StatisticsPage_c : public MenuPage_c {
 public:
  explicit StatisticsPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

 private:
  void Header(std::uint32_t id);
  void Row(const std::string& label, const std::string& value);

  std::int32_t m_instance = 0;
};

void registerExtrasPages(PageManager_c& frontEnd);
