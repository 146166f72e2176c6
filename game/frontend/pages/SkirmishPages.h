// The pages from the skirmish menu to a match against the computer: the
// menu (an instant skirmish on a random map, the create page, the special
// list, the unit colours), the create pages of a custom and of a special
// skirmish with their launch question, and the list of special skirmishes.
#pragma once

#include <cstdint>

#include "game/match/MatchSettings.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/MatchSettingsHolder.h"

namespace skirmish_item {
inline constexpr std::uint32_t kInstant = 0xFB735C68u;
inline constexpr std::uint32_t kCreate = 0x792D6DECu;
inline constexpr std::uint32_t kSpecial = 0x47456292u;
inline constexpr std::uint32_t kUnitColours = 0xA250AFDCu;
inline constexpr std::uint32_t kMatchSettings = 0x3E5DC9D7u;
inline constexpr std::uint32_t kMapCreation = 0xCC8CEB0Au;
inline constexpr std::uint32_t kLaunch = 0xA6C37660u;
inline constexpr std::uint32_t kTeamSettings = 0x79673669u;
inline constexpr std::uint32_t kSpecialEntry = 0xF3A112DBu;
inline constexpr std::uint32_t kSpecialHeading = 0xCDD869D9u;
inline constexpr std::uint32_t kSpecialSelection = 0x77AD9BADu;
}  // namespace skirmish_item

class SkirmishMenuPage_c : public MenuPage_c {
 public:
  explicit SkirmishMenuPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
};

class SkirmishCreatePage_c : public MenuPage_c, public MatchSettingsHolder_c {
 public:
  // The launch question's answers.
  static constexpr std::uint32_t kLaunchAnswer = 0xF4514DC4u;
  static constexpr std::uint32_t kSpecialLaunchAnswer = 0x2167BDE0u;
  static constexpr std::uint32_t kCancelAnswer = 0xA59469CFu;

  SkirmishCreatePage_c(PageManager_c* owner, bool special);

  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

  MatchSettings& GetSettings() override { return m_settings; }
  bool IsBusy() const { return m_busy; }
  std::int32_t GetSpecialIndex() const override { return m_specialIndex; }

 private:
  void GotoSubPage(std::uint32_t page);
  void AskLaunch();
  void OnLaunchAnswer(bool cancelled, std::int32_t result, int unused);

  bool m_special;
  MatchSettings m_settings;
  bool m_busy = false;
  // The special skirmish's entry, 0-based, while m_special.
  std::int32_t m_specialIndex = 0;
};

class SpecialSkirmishListPage_c : public MenuPage_c {
 public:
  explicit SpecialSkirmishListPage_c(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;

  bool IsArenaMode() const { return m_arenaMode; }

 private:
  bool m_arenaMode = false;
};

// The skirmish pages: the menu, both create pages, the three settings
// pages, the special list and the results.
void registerSkirmishPages(PageManager_c& frontEnd);
