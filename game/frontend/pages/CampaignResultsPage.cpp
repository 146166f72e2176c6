/*
 * Fills the page from the match manager's result, medal score and result text, and carries out its
 * buttons. Retry does not restart the mission itself: it clears the match and sets m_retryPending,
 * and Update restarts the mission once the match manager's transition is idle again. Continue
 * clears the match too, then leaves the next step to the front end. Each use of the match manager
 * allows for there being none; OnEnter then shows result 0 and medal 0.
 */
#include "game/frontend/pages/CampaignResultsPage.h"

#include <cstdlib>
#include <string>

#include "engine/core/string/NameHash.h"
#include "engine/online/TrophyManager.h"
#include "game/campaign/MissionManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/ResultsPages.h"
#include "game/match/VorskManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/LocalisedText.h"
#include "game/ui/UISound.h"
#include "platform/script/Console.h"

namespace {

// The one result for which OnEnter adds the retry button.
constexpr std::int32_t kDefeat = -1;
// The match manager's loading transition when no load is under way.
constexpr std::uint32_t kTransitionIdle = 16;
constexpr std::uint32_t kSelectSound = qvl::constHashString("Select");
// The text the result line's own text goes into ("%s").
constexpr std::uint32_t kResultLineText = 0xD64EA277u;

}  // namespace

CampaignResultsPage::CampaignResultsPage(FrontEndManager_c* owner)
    : MenuPage_c(owner), m_frontEnd(owner) {}

void CampaignResultsPage::OnEnter() {
  MenuPage_c::OnEnter();
  VorskManager* match = VorskManager::getInstance();
  const std::int32_t result = match ? match->getGameResult() : 0;
  const std::int32_t medal = match ? match->getMedalScore() : 0;
  AddTextItem(campaign_results_item::kMode, 0, "CampaignMode");
  // Without a text for the result there is no title item at all.
  if (const char* title = announceResult(result)) AddTextItem(campaign_results_item::kTitle, 0, title);
  AddTextItem(campaign_results_item::kMedal, medal, "MedalVal");
  const std::string line = ResultLine();
  // A missing line is shown as one space, so the item exists whether or not there is a text.
  AddTextItem(campaign_results_item::kResultLine, 0, line.empty() ? " " : line.c_str());
  // The buttons share one item id and differ by instance, counted without gaps: after a defeat
  // replay is 0, retry 1 and continue 2; otherwise continue is 1.
  std::int32_t action = 0;
  AddItem(campaign_results_item::kAction, action++, "STR_VIEW_REPLAY",
          [this](std::uint32_t, double) { watchMatchAgain(*GetOwner()); });
  if (result == kDefeat)
    AddItem(campaign_results_item::kAction, action++, "STR_MP_QUICK_RETRY",
            [this](std::uint32_t, double) { Retry(); });
  AddItem(campaign_results_item::kAction, action, "STR_CONTINUE_UC",
          [this](std::uint32_t, double) { Continue(); });
  SetDirty(true);
  UnlockMedalTrophies(medal);
  m_retryPending = false;
  if (match) match->resultsShown = true;
  HUDManager_c* hud = getHUDManager();
  hud->EnableConfirmButton(false);
  hud->EnableTimeBar(false);
}

std::string CampaignResultsPage::ResultLine() {
  const VorskManager* match = VorskManager::getInstance();
  if (!match || match->resultText.empty()) return {};
  // The result text is a text's name, not the words to show, so it is hashed to look the words up.
  // Its argument is kept as a string and read as a decimal number; one that does not start with a
  // number counts as 0.
  const std::uint32_t id = qvl::hashString(match->resultText.c_str());
  const std::string result =
      match->resultTextArg.empty()
          ? localisedText(id)
          : formattedText(id, static_cast<int>(std::strtol(match->resultTextArg.c_str(), nullptr, 10)));
  if (result.empty()) return {};
  return formattedText(kResultLineText, result.c_str());
}

void CampaignResultsPage::UnlockMedalTrophies(std::int32_t medal) {
  qvl::TrophyManager_c* trophies = qvl::TrophyManager_c::GetInstance();
  if (!trophies) return;
  // The tests build on each other: medal 3 passes both and unlocks both trophies, medal 2 only the
  // silver one, and 0 or 1 neither.
  if (medal > 1 && !trophies->IsUnlocked(0, kSilverMedalTrophy)) trophies->UnlockTrophy(0, kSilverMedalTrophy);
  if (medal == 3 && !trophies->IsUnlocked(0, kGoldMedalTrophy)) trophies->UnlockTrophy(0, kGoldMedalTrophy);
}

void CampaignResultsPage::OnLeave() {
  m_frontEnd->LeaveResultsPage();
}

void CampaignResultsPage::Update() {
  MenuPage_c::Update();
  VorskManager* match = VorskManager::getInstance();
  if (!match) return;
  // Clearing the match may still be under way when Retry returns, so the restart waits here,
  // tested on each update. The flag is dropped afterwards so that the mission restarts once per
  // press.
  if (m_retryPending && match->getTransitionState() == kTransitionIdle) {
    GetOwner()->GotoPage(frontend_page::kInSimulation);
    Con::executef("missions_playMission", "0", "0", "1");
    if (MissionManager_c* missions = MissionManager_c::GetInstance()) missions->RestartCurrentMission();
    m_retryPending = false;
  }
  replayLastTurnBehindResults();
}

void CampaignResultsPage::Retry() {
  playUIEffect(kSelectSound);
  HUDManager_c* hud = getHUDManager();
  hud->SetMainHUDCollapsed(true, true);
  Con::executef("triggerEncProgressBarOn");
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  m_retryPending = true;
}

void CampaignResultsPage::Continue() {
  playUIEffect(kSelectSound);
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  m_frontEnd->ContinueAfterMission();
}
