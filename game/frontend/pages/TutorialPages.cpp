/*
 * Starts tutorials from a menu and handles what follows when one ends. The menu passes the chosen
 * number to the in-match page in a context. The results page records the finished tutorial on
 * entry, then goes on or replays. Replaying and taking the next tutorial share a deferred start:
 * StartAfterClear clears the match and sets a pending flag, and Update starts the tutorial once
 * the match's transition is idle.
 */
#include "game/frontend/pages/TutorialPages.h"

#include <memory>

#include "engine/online/TrophyManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/match/VorskManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/dialogs/MessageBoxRequest.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleText.h"

namespace {

constexpr std::uint32_t kMainPage = 0x5040BCD7u;
constexpr std::uint32_t kInMatchPage = 0xBD18F608u;
constexpr std::uint32_t kMissionSelectorPage = 0x57E180F8u;
constexpr std::uint32_t kNextTutorialTitle = 0x356CB4B4u;
constexpr std::uint32_t kNextTutorialMessage = 0xF5665BFCu;
// The match manager's loading transition when no load is under way.
constexpr std::uint32_t kTransitionIdle = 16;

// The statistic that counts a tutorial started from the menu, by number.
constexpr std::uint32_t kStartedStatistics[6] = {0x25624162u, 0x707D9081u, 0xE4794984u,
                                                 0x8DA5815Bu, 0x24FC0C3Eu, 0xD67FDD0Du};

// Bits 0 and 1 of the preferences' tutorial flags: tutorials 1 and 2 done.
constexpr std::uint8_t kBothTutorials = 0x03;

TutorialManager_c* tutorials() {
  return getTutorialManager();
}

// Without a tutorial manager the number is -1, for which the results page records nothing.
std::int32_t tutorialNumber() {
  const TutorialManager_c* tutorial = tutorials();
  return tutorial != nullptr ? tutorial->GetTutorialNumber() : -1;
}

bool fromCampaign() {
  const TutorialManager_c* tutorial = tutorials();
  return tutorial != nullptr && tutorial->IsFromCampaign();
}

// The preferences brought up to date, or null without them.
QVLHJSaveGame_c* currentPrefs() {
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (prefs == nullptr) return nullptr;
  prefs->FinishPendingStep();
  prefs->ReadPrefVariables();
  return prefs;
}

// False without a trophy manager, so a true result also tells the caller that the pointer can be
// used.
bool trophyLocked(qvl::TrophyManager_c* trophies) {
  return trophies != nullptr && !trophies->IsUnlocked(0, kTutorialsTrophy);
}

void expandHudForLoad() {
  if (HUDManager_c* hud = getHUDManager()) hud->SetMainHUDCollapsed(false, false);
  Con::executef("triggerEncProgressBarOn");
}

}  // namespace

void TutorialMenuPage::OnEnter() {
  MenuPage_c::OnEnter();
  struct Choice_s {
    std::uint32_t id;
    const char* label;
    float value;
  };
  for (const Choice_s& choice : {Choice_s{tutorial_item::kTutorial1, "STR_TUTORIAL_MENU1", 10.0f},
                                 Choice_s{tutorial_item::kTutorial2, "STR_TUTORIAL_MENU2", 20.0f}}) {
    // choice is captured by value because the loop's copy is gone by the time the player picks the
    // item.
    FrontEndPageItem* item = AddItem(choice.id, 0, choice.label, [this, choice](std::uint32_t, double) {
      OnChooseTutorial(choice.value);
    });
    if (item != nullptr) item->value = choice.value;
  }
  SetDirty(true);
}

void TutorialMenuPage::OnBack() {
  GetOwner()->GotoPage(kMainPage);
}

void TutorialMenuPage::OnChooseTutorial(double value) {
  // Cleared before the start, so that the results page later leads to the main menu and not to the
  // mission selector.
  if (TutorialManager_c* tutorial = tutorials()) tutorial->SetFromCampaign(false);
  // Item values are ten times the number: 20.0 becomes 20, then 20 / 10 = 2. Anything outside 1..2
  // is refused, which also keeps the statistic's index below within its table.
  const std::int32_t number = static_cast<std::int32_t>(value) / 10;
  if (number < 1 || number > 2) return;
  GetOwner()->GotoPageWithContext(kInMatchPage, std::make_unique<TutorialContext_c>(number));
  // Only the chosen tutorial counts as started.
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->SetStatistic(kStartedStatistics[number - 1], 1.0);
}

TutorialResultsPage::TutorialResultsPage(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {}

void TutorialResultsPage::OnEnter() {
  MenuPage_c::OnEnter();
  AddTextItem(tutorial_item::kMode, 4, "TutorialMode");
  AddTextItem(tutorial_item::kVictory, 0, "STR_VICTORY_UC");
  AddTextItem(tutorial_item::kMedal, 3, "MedalVal");
  // The label follows the same campaign test that OnContinue uses to choose where to go.
  AddItem(tutorial_item::kAction, 0, fromCampaign() ? "STR_CONTINUE_UC" : "STR_EXIT",
          [this](std::uint32_t, double) { OnContinue(); });
  AddItem(tutorial_item::kAction, 1, "STR_RESULTS_REPLAY_TUTORIAL",
          [this](std::uint32_t, double) { OnReplay(); });
  SetDirty(true);

  const std::int32_t number = tutorialNumber();
  if (QVLHJSaveGame_c* prefs = currentPrefs()) {
    // A reference into the preferences' record, so the changes below take effect there directly;
    // the file is written only when a new bit is set.
    std::uint8_t& flags = prefs->Prefs().tutorialFlags;
    qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
    // Both done without the trophy (another account's preferences): they
    // count again from here.
    if (trophyLocked(trophies) && (flags & kBothTutorials) == kBothTutorials)
      flags = static_cast<std::uint8_t>(flags & ~kBothTutorials);
    // Tutorial 1 gives 0x01 and tutorial 8 gives 0x80, the highest bit the byte holds. Any other
    // number gives 0 and records nothing.
    const std::uint8_t bit =
        number >= 1 && number <= 8 ? static_cast<std::uint8_t>(1u << (number - 1)) : 0;
    if (bit != 0 && (flags & bit) == 0) {
      // With flags 0x03 and the trophy still locked, finishing tutorial 2 first clears both bits
      // and then sets 0x02. The trophy then waits until tutorial 1 is finished again and the flags
      // are back at 0x03.
      flags = static_cast<std::uint8_t>(flags | bit);
      prefs->SavePrefsFile(false);
      if ((flags & kBothTutorials) == kBothTutorials && trophyLocked(trophies))
        trophies->UnlockTrophy(0, kTutorialsTrophy);
    }
  }
  if (VorskManager* match = VorskManager::getInstance()) match->resultsShown = true;
}

void TutorialResultsPage::OnLeave() {
  m_frontEnd->LeaveResultsPage();
}

void TutorialResultsPage::Update() {
  MenuPage_c::Update();
  const VorskManager* match = VorskManager::getInstance();
  // The request stays pending across frames until the transition is idle; without a match manager
  // it simply waits.
  if (!m_startPending || match == nullptr || match->getTransitionState() != kTransitionIdle) return;
  // The page must outlive this switch, since m_startNumber is read and m_startPending cleared
  // after it.
  GetOwner()->GotoPage(kInMatchPage);
  Con::executef("PlayQVLTutorial", Con::getIntArg(m_startNumber));
  // Cleared so that one request starts the tutorial once, not on each later update.
  m_startPending = false;
}

void TutorialResultsPage::OnContinue() {
  QVLHJSaveGame_c* prefs = currentPrefs();
  const std::int32_t number = tutorialNumber();
  std::uint32_t target = kMainPage;
  if (fromCampaign()) {
    // Bit 0x02 is tutorial 2. Without preferences it counts as not done, so the question is still
    // asked.
    const bool secondDone = prefs != nullptr && (prefs->Prefs().tutorialFlags & 0x02) != 0;
    // Coming from the campaign after tutorial 1 with flags 0x01, the player is asked about
    // tutorial 2, and the answer decides the page. With flags 0x03 the mission selector opens
    // directly.
    if (number <= 1 && !secondDone) {
      AskNextTutorial();
      return;
    }
    target = kMissionSelectorPage;
  }
  LeaveTo(target);
}

void TutorialResultsPage::LeaveTo(std::uint32_t page) {
  // The match is cleared before the page changes. The argument is 0 here, while StartAfterClear
  // passes 1 to keep the tutorial.
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  m_frontEnd->SetClientStatusBrowser();
  GetOwner()->GotoPage(page);
}

void TutorialResultsPage::AskNextTutorial() {
  DialogManager_c* dialogs = DialogManager_c::GetInstance();
  if (dialogs == nullptr) return;
  MessageBoxRequest request;
  request.title.id = kNextTutorialTitle;
  request.message.id = kNextTutorialMessage;
  // Each button's result is its own text id, which OnNextTutorialAnswer compares with kStrYes. No
  // is the default result.
  request.addButton(static_cast<std::int32_t>(kStrYes), kStrYes);
  request.addButton(static_cast<std::int32_t>(kStrNo), kStrNo);
  request.defaultResult = static_cast<std::int32_t>(kStrNo);
  dialogs->QueueRequestFor(this, &TutorialResultsPage::OnNextTutorialAnswer, 0, request);
}

void TutorialResultsPage::OnNextTutorialAnswer(bool cancelled, std::int32_t result, int) {
  // Cancelling counts as No and leads to the mission selector. Yes after tutorial 1 asks for 1 + 1
  // = 2.
  if (!cancelled && static_cast<std::uint32_t>(result) == kStrYes) {
    StartAfterClear(tutorialNumber() + 1);
    return;
  }
  LeaveTo(kMissionSelectorPage);
}

void TutorialResultsPage::OnReplay() {
  StartAfterClear(tutorialNumber());
}

void TutorialResultsPage::StartAfterClear(std::int32_t number) {
  expandHudForLoad();
  // The callers work out the number before this call, so it does not depend on what clearing does
  // to the tutorial's state.
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(1);
  m_startNumber = number;
  // Nothing starts here: the flag hands the stored number to Update, which must keep running on
  // this page until the transition is idle.
  m_startPending = true;
}

void registerTutorialPages(FrontEndManager_c& frontEnd) {
  // The results page calls FrontEndManager_c's own methods, so it gets the captured front end; the
  // menu page makes do with the PageManager_c the factory receives.
  frontEnd.RegisterPage(tutorial_page::kResults, [&frontEnd](PageManager_c&) {
    return std::make_unique<TutorialResultsPage>(&frontEnd);
  });
  frontEnd.RegisterPage(tutorial_page::kMenu, [](PageManager_c& owner) {
    return std::make_unique<TutorialMenuPage>(&owner);
  });
}
