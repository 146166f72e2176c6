// The tutorial menu, which starts tutorial 1 or 2 on the in-match page,
// and the tutorial results page shown when a tutorial match ends: it
// records the finished tutorial in the preferences, unlocks the tutorials
// trophy once both are done, and offers to go on (to the next tutorial or
// the campaign's mission selector when the tutorial came from the
// campaign, else to the main menu) or to play the tutorial again.
#pragma once

#include <cstdint>

#include "game/ui/MenuPage.h"
#include "game/ui/PageManager.h"

class FrontEndManager_c;

namespace tutorial_page {
inline constexpr std::uint32_t kMenu = 0x47ED13E7u;
inline constexpr std::uint32_t kResults = 0x0B987B1Fu;
}  // namespace tutorial_page

namespace tutorial_item {
inline constexpr std::uint32_t kTutorial1 = 0x73FD73E8u;
inline constexpr std::uint32_t kTutorial2 = 0x73FD73EBu;
inline constexpr std::uint32_t kMode = 0x5742F8D4u;
inline constexpr std::uint32_t kVictory = 0x88772C8Du;
inline constexpr std::uint32_t kMedal = 0xE94A681Bu;
// Index 0 goes on, index 1 plays the tutorial again.
inline constexpr std::uint32_t kAction = 0xAAA64F7Du;
}  // namespace tutorial_item

// The trophy for finishing both tutorials.
inline constexpr std::uint32_t kTutorialsTrophy = 2;

class TutorialMenuPage : public MenuPage_c {
 public:
  explicit TutorialMenuPage(PageManager_c* owner) : MenuPage_c(owner) {}
  void OnEnter() override;
  void OnLeave() override {}
  void OnBack() override;
  // The item's value is ten times the tutorial's number.
  void OnChooseTutorial(double value);
};

class TutorialResultsPage : public MenuPage_c {
 public:
  explicit TutorialResultsPage(FrontEndManager_c* owner);
  void OnEnter() override;
  void OnLeave() override;
  // Starts the tutorial asked for once the match has been cleared.
  void Update() override;
  // Go on: also the back action.
  void OnBack() override { OnContinue(); }
  void OnContinue();
  void OnReplay();

  bool IsStartPending() const { return m_startPending; }

 private:
  void AskNextTutorial();
  void OnNextTutorialAnswer(bool cancelled, std::int32_t result, int unused);
  // Clears the match (keeping the tutorial to start another) and asks for
  // tutorial number once the transition is idle.
  void StartAfterClear(std::int32_t number);
  void LeaveTo(std::uint32_t page);

  FrontEndManager_c* m_frontEnd;
  bool m_startPending = false;
  std::int32_t m_startNumber = -1;
};

void registerTutorialPages(FrontEndManager_c& frontEnd);
