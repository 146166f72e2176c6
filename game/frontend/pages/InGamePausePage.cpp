/*
 * Runs the pause menu of a match in progress. Entering pauses the match and adds the items that
 * suit its type; leaving takes the pause back. Most actions that end the match first queue a
 * question, and act only in its answer handler. Quitting then clears the match and changes page at
 * once, while a restart or new map only clears it and sets a pending flag. Update watches that
 * flag and starts the next match once the old one's transition is idle, so the clearing and the
 * new start never overlap.
 */
#include "game/frontend/pages/InGamePausePage.h"

#include <memory>
#include <string>

#include "engine/core/string/NameHash.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/InSimulationPage.h"
#include "game/frontend/pages/MatchRestart.h"
#include "game/frontend/pages/SettingsSlots.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/match/GameTypes.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/presentation/cameras/CameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/sound/SoundManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/PageContexts.h"
#include "game/ui/UISound.h"
#include "platform/script/Console.h"

namespace {

// These are compared with VorskManager's match type. AddItems tests them as a range, so they must
// stay consecutive from kSkirmish to kOnline.
constexpr std::int32_t kSkirmish = 0;
constexpr std::int32_t kMission = 1;
constexpr std::int32_t kTutorial = 2;
constexpr std::int32_t kOnline = 3;

constexpr std::uint32_t kRestartMapTitle = 0x86AA383Cu;
constexpr std::uint32_t kRestartMissionTitle = 0xDB0EB978u;
constexpr std::uint32_t kQuitMissionTitle = 0x9257193Eu;
constexpr std::uint32_t kExitOnlineTitle = 0x47796796u;
constexpr std::uint32_t kRestartTutorialTitle = 0xBF96F1BBu;
constexpr std::uint32_t kReturnToMenuTitle = 0xE7C285F7u;

constexpr std::uint32_t kPauseSound = qvl::constHashString("Pause");
constexpr std::uint32_t kOptionsPage = 0xCC909E30u;
constexpr std::uint32_t kOnlineQuits = 0x113A0621u;

// The online quit statistics of the game types, light and dark.
constexpr std::uint32_t kGameTypeQuits[5][2] = {
    {0x9EACF355u, 0xD5145AA9u},  // Extermination
    {0x10191F5Du, 0xBBB18EE1u},  // Secure
    {0x0FCAE238u, 0x23E3D19Cu},  // Disputed
    {0x29F3E4BDu, 0xF6FC0DF1u},  // Hostage
    {0xD216F6D0u, 0x9A5357ECu},  // Charge
};

// A cancelled box counts as a refusal whatever result comes with it.
bool confirmed(bool cancelled, std::int32_t result) {
  return !cancelled && static_cast<std::uint32_t>(result) == kStrYes;
}

std::int32_t matchType() {
  const VorskManager* match = VorskManager::getInstance();
  // -1 lies outside the known types, so without a match the menu offers just Continue and Options.
  return match ? match->getMatchType() : -1;
}

void setIndicator(bool shown, std::int32_t mode) {
  getHUDManager()->SetMPIndicatorState(MPIndicatorState{shown, 2, mode});
}

void setCameraSoftening(bool softening) {
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  // A missing view or another kind of camera controller gives a null pointer here, and the call
  // then does nothing.
  if (auto* camera = dynamic_cast<CameraController_c*>(view ? view->GetCameraController() : nullptr))
    camera->SetSoftening(softening);
}

// The HUD steps back while the match is cleared for another.
void collapseHUD(bool timeBar) {
  HUDManager_c* hud = getHUDManager();
  hud->SetMainHUDCollapsed(true, true);
  if (timeBar) hud->EnableTimeBar(false);
  hud->HideHintBar(true);
}

// The restarts of the same map, mission or tutorial pass 1; a new map and the ways out of the
// match pass 0.
void clearMatch(int keepTutorial) {
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(keepTutorial);
}

void addStatistic(std::uint32_t id) {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->AddToStatistic(id, 1.0);
}

// A quit counts for the current mission, and online for the game type.
void countQuit() {
  // The mission part does not look at the match type; only the part after it is limited to online
  // matches.
  const MissionManager_c* missions = MissionManager_c::GetInstance();
  if (missions && missions->GetCurrentMissionId() != 0) {
    // A hash of 0 means there is no statistic to add to.
    if (const std::uint32_t id = MissionManager_c::getMissionStatHash(missions->GetCurrentMissionId(), 3))
      addStatistic(id);
  }
  const VorskManager* match = VorskManager::getInstance();
  if (!match || match->getMatchType() != kOnline) return;
  addStatistic(kOnlineQuits);
  const MatchSettings* settings = match->getMatchSettings();
  std::int32_t type = settings ? resolveGameMode(settings->options) : 0;
  // Keeps the table index within its five rows; a type outside 0 to 4 is counted under row 0.
  if (type < 0 || type > 4) type = 0;
  // The column follows visMode: type 3 with a non-zero visMode adds to the second id of the fourth
  // row. The general online count above is raised as well.
  addStatistic(kGameTypeQuits[type][match->visMode != 0 ? 1 : 0]);
}

FrontEndManager_c* frontEnd() {
  return FrontEndManager_c::GetInstance();
}

}  // namespace

// Whatever is set here has its counterpart in OnLeave: the pause flag and counter, the main HUD
// and the camera softening. A change to one needs the same change in the other.
void InGamePausePage_c::OnEnter() {
  VorskManager* match = VorskManager::getInstance();
  if (match) {
    match->inGamePause = true;
    ++match->pauseCounter;
  }
  HUDManager_c* hud = getHUDManager();
  hud->ShowMainHUD(false);
  hud->HideHintBar(true);
  setIndicator(false, -1);
  setCameraSoftening(false);
  playUIEffect(kPauseSound);
  AddItems(matchType());
  // Cleared on each entry, so that a restart left pending from an earlier visit cannot fire in
  // Update.
  m_restartPending = false;
  m_newMapPending = false;
  m_newMapKeepSettings = false;
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) sounds->PlayMenuMusic(1000, 500);
}

// Wraps a member function as an item's click handler. The item's own arguments are ignored, so an
// action has to find what it needs in the page or the match.
void InGamePausePage_c::AddAction(std::uint32_t id, const char* label,
                                  void (InGamePausePage_c::*action)()) {
  AddItem(id, 0, label, [this, action](std::uint32_t, double) { (this->*action)(); });
}

void InGamePausePage_c::AddItems(std::int32_t type) {
  const VorskManager* match = VorskManager::getInstance();
  AddAction(pause_item::kContinue, "STR_CONTINUE", &InGamePausePage_c::Continue);
  switch (type) {
    case kSkirmish: {
      // A special skirmish is not offered a new map, and a random one is not offered the way back
      // to the custom page. A plain custom skirmish gets all three items.
      const bool special = match && match->specialSkirmish != 0;
      const bool random = match && match->randomSkirmish;
      AddAction(pause_item::kRestartMap, "STR_RESTART_MAP", &InGamePausePage_c::AskRestart);
      if (!special)
        AddAction(pause_item::kRestartNewMap, "STR_RESTART_NEW_MAP", &InGamePausePage_c::AskNewMap);
      if (!random)
        AddAction(pause_item::kReturnToCustom, "STR_RETURN_TO_CUSTOM",
                  &InGamePausePage_c::ReturnToCustom);
      break;
    }
    case kMission:
      AddAction(pause_item::kRestartMission, "STR_RESTART_MISSION", &InGamePausePage_c::AskRestart);
      AddAction(pause_item::kQuitMission, "STR_QUIT_MISSION", &InGamePausePage_c::AskQuitMission);
      break;
    case kTutorial:
      AddAction(pause_item::kRestartTutorial, "STR_RESTART_TUTORIAL",
                &InGamePausePage_c::AskRestartTutorial);
      break;
    case kOnline:
      AddAction(pause_item::kExitOnline, "STR_PAUSE_EXIT_TO_MMENU", &InGamePausePage_c::AskExitOnline);
      break;
    default:
      break;
  }
  // The way back to the menu is common to the four known types and is left out when there is no
  // match.
  if (type >= kSkirmish && type <= kOnline)
    AddAction(pause_item::kReturnToMenu, "STR_RETURN_TO_MENU", &InGamePausePage_c::AskReturnToMenu);
  AddAction(pause_item::kOptions, "STR_IGP_OPTIONS", &InGamePausePage_c::Options);
}

void InGamePausePage_c::OnLeave() {
  setCameraSoftening(true);
  if (VorskManager* match = VorskManager::getInstance()) {
    match->inGamePause = false;
    // Takes back the one count added in OnEnter and never goes below zero.
    if (match->pauseCounter > 0) --match->pauseCounter;
  }
  HUDManager_c* hud = getHUDManager();
  hud->ShowMainHUD(true);
  // During a restart the hint bar stays as collapseHUD left it. This works because PlayAgain and
  // PlayOnNewMap mark the restart before they change page.
  if (!GetOwner()->IsRestarting()) hud->ShowHintBarMain();
}

bool InGamePausePage_c::SaveMapSettings(int slot, const std::string& name) {
  const VorskManager* match = VorskManager::getInstance();
  const MatchSettings* settings = match ? match->getMatchSettings() : nullptr;
  // Only the level generation settings are stored, not the match options. Without a match or its
  // settings nothing is saved and the result is false.
  return settings && settings_slots::saveMapSlot(slot, name, settings->levelGen);
}

void InGamePausePage_c::OnFileReceived(const char* fileName) {
  // Passed to the manager to be held back, as this page does not open files itself.
  if (FrontEndManager_c* manager = frontEnd()) manager->DeferFile(fileName);
}

// Queues a yes or no question and returns at once; the answer arrives later through the given
// handler. Without a dialog manager no question appears and the match goes on unchanged.
void InGamePausePage_c::Ask(std::uint32_t title,
                            void (InGamePausePage_c::*answer)(bool, std::int32_t, int)) {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance())
    dialogs->QueueRequestFor(this, answer, 0, confirmRequest(title));
}

void InGamePausePage_c::Continue() {
  GetOwner()->GotoPage(frontend_page::kInSimulation);
  getHUDManager()->ShowHintBarMain();
  setIndicator(true, -1);
}

void InGamePausePage_c::AskRestart() {
  // Both titles share one answer handler, because PlayAgain looks at the match type again to
  // decide what to start.
  Ask(matchType() == kMission ? kRestartMissionTitle : kRestartMapTitle,
      &InGamePausePage_c::OnRestartAnswer);
}

void InGamePausePage_c::OnRestartAnswer(bool cancelled, std::int32_t result, int) {
  SetDirty(true);
  if (!confirmed(cancelled, result)) return;
  collapseHUD(true);
  clearMatch(1);
  Con::executef("triggerEncProgressBarOn");
  // Nothing is started here: Update calls PlayAgain once the transition set off by the clearing
  // has come to rest.
  m_restartPending = true;
  AddTextItem(pause_item::kRestartFlag, 0, "");
}

void InGamePausePage_c::AskNewMap() {
  if (DialogManager_c* dialogs = DialogManager_c::GetInstance())
    dialogs->QueueRequestFor(this, &InGamePausePage_c::OnNewMapAnswer, 0, newMapRequest());
}

void InGamePausePage_c::OnNewMapAnswer(bool cancelled, std::int32_t result, int) {
  SetDirty(true);
  const auto answer = static_cast<std::uint32_t>(result);
  // Plain Yes is accepted beside the two answers about settings, and is treated like
  // kSameSettings. Any other result leaves the match as it is.
  if (cancelled || (answer != kStrYes && answer != new_map_answer::kSameSettings &&
                    answer != new_map_answer::kNewSettings))
    return;
  collapseHUD(true);
  clearMatch(0);
  Con::executef("triggerEncProgressBarOn");
  // Each answer sets just one of the two flags. PlayOnNewMap hands m_newMapKeepSettings to
  // startNewMapSkirmish, so that flag also tells the two kinds of new map apart.
  if (answer == new_map_answer::kNewSettings) {
    m_newMapKeepSettings = true;
  } else {
    m_newMapPending = true;
  }
  AddTextItem(pause_item::kRestartFlag, 0, "");
}

void InGamePausePage_c::AskRestartTutorial() {
  Ask(kRestartTutorialTitle, &InGamePausePage_c::OnRestartTutorialAnswer);
}

void InGamePausePage_c::OnRestartTutorialAnswer(bool cancelled, std::int32_t result, int) {
  if (!confirmed(cancelled, result)) {
    SetDirty(true);
    return;
  }
  getHUDManager()->SetMainHUDCollapsed(true, true);
  clearMatch(1);
  Con::executef("triggerEncProgressBarOn");
  const TutorialManager_c* tutorial = getTutorialManager();
  // Kept in a field because PlayAgain needs it in a later update. It is 0 when there is no
  // tutorial manager.
  m_tutorialNumber = tutorial ? tutorial->GetTutorialNumber() : 0;
  m_restartPending = true;
}

void InGamePausePage_c::AskQuitMission() {
  Ask(kQuitMissionTitle, &InGamePausePage_c::OnQuitMissionAnswer);
}

void InGamePausePage_c::OnQuitMissionAnswer(bool cancelled, std::int32_t result, int) {
  if (!confirmed(cancelled, result)) {
    SetDirty(true);
    return;
  }
  clearMatch(0);
  // The campaign's flow takes over on its map screen or replay list.
  if (FrontEndManager_c* manager = frontEnd()) manager->QuitMission();
}

void InGamePausePage_c::AskReturnToMenu() {
  Ask(kReturnToMenuTitle, &InGamePausePage_c::OnReturnToMenuAnswer);
}

// Only a confirmed return counts as a quit.
void InGamePausePage_c::OnReturnToMenuAnswer(bool cancelled, std::int32_t result, int) {
  if (!confirmed(cancelled, result)) {
    SetDirty(true);
    return;
  }
  // Counted before the match is cleared, because countQuit reads the mission, match type, settings
  // and visMode of the match being left.
  countQuit();
  clearMatch(0);
  if (FrontEndManager_c* manager = frontEnd()) manager->ExitToMainMenu();
}

void InGamePausePage_c::AskExitOnline() {
  Ask(kExitOnlineTitle, &InGamePausePage_c::OnExitOnlineAnswer);
}

void InGamePausePage_c::OnExitOnlineAnswer(bool cancelled, std::int32_t result, int) {
  if (!confirmed(cancelled, result)) {
    SetDirty(true);
    return;
  }
  clearMatch(0);
  // The session flag is dropped before the move to the multiplayer page, so that page is entered
  // with the match already given up.
  if (VorskManager* match = VorskManager::getInstance()) match->setSessionFlag(false);
  if (FrontEndManager_c* manager = frontEnd()) {
    manager->SetClientStatusBrowser();
    manager->GotoPage(frontend_page::kMultiplayer);
  }
}

// Acts at once, without a question. The match settings go along as a context, so the custom page
// can open with them.
void InGamePausePage_c::ReturnToCustom() {
  clearMatch(0);
  VorskManager* match = VorskManager::getInstance();
  if (match) match->customRestart = false;
  if (FrontEndManager_c* manager = frontEnd()) manager->SetClientStatusBrowser();
  // Read after clearMatch, so this relies on the match still giving out its settings once cleared.
  // If there are none, the custom page gets a default context.
  const MatchSettings* settings = match ? match->getMatchSettings() : nullptr;
  GetOwner()->GotoPageWithContext(skirmish_page::kCreate,
                                  settings ? std::make_unique<MatchSettingsContext_c>(*settings)
                                           : std::make_unique<MatchSettingsContext_c>());
}

void InGamePausePage_c::Options() {
  setIndicator(false, 1);
  // The context names the page now open, so that the options page can come back here.
  GetOwner()->GotoPageWithContext(
      kOptionsPage, std::make_unique<ReturnPageContext_c>(GetOwner()->GetCurrentPageHash()));
}

void InGamePausePage_c::Update() {
  MenuPage_c::Update();
  const VorskManager* match = VorskManager::getInstance();
  // While the cleared match is still in transition the flags simply wait; the test is repeated at
  // each update.
  if (!match || match->getTransitionState() != InSimulationPage::kTransitionIdle) return;
  // A restart goes before a new map. The flags are reset only after the call, which has already
  // changed page, so this object must outlive that change.
  if (m_restartPending) {
    PlayAgain();
    m_restartPending = false;
  } else if (IsNewMapPending()) {
    PlayOnNewMap();
    m_newMapPending = false;
    m_newMapKeepSettings = false;
  }
}

// Expects a match to exist, which Update has checked. The type, difficulty and skirmish kind are
// read from it after clearing, so clearing must leave them in place.
void InGamePausePage_c::PlayAgain() {
  // Marked before the page change, so that OnLeave can see it and leave the hint bar hidden.
  GetOwner()->SetRestarting(true);
  GetOwner()->GotoPage(frontend_page::kInSimulation);
  VorskManager* match = VorskManager::getInstance();
  const MatchSettings* current = match->getMatchSettings();
  const std::int32_t difficulty = current ? current->options.aiDifficulty : 0;
  switch (match->getMatchType()) {
    case kMission:
      Con::executef("missions_playMission", "0", "0", "1");
      if (MissionManager_c* missions = MissionManager_c::GetInstance()) missions->RestartCurrentMission();
      return;
    case kSkirmish:
      // The order decides: a special skirmish is replayed as such even if it is also marked
      // random, and custom settings are used only when neither applies. With no restart settings,
      // no skirmish is started.
      if (match->specialSkirmish != 0) {
        playSpecialSkirmish(match->specialSkirmish, difficulty);
      } else if (match->randomSkirmish) {
        Con::executef("playRandomSPMatch", "1", std::to_string(difficulty));
      } else if (MatchSettings* settings = restartSettings()) {
        playCustomSkirmish(*settings);
      }
      return;
    case kTutorial:
      // Uses the number stored by OnRestartTutorialAnswer.
      Con::executef("PlayQVLTutorial", std::to_string(m_tutorialNumber));
      return;
    default:
      return;
  }
}

void InGamePausePage_c::PlayOnNewMap() {
  GetOwner()->SetRestarting(true);
  GetOwner()->GotoPage(frontend_page::kInSimulation);
  // Only a skirmish can be started on a new map; AddItems offers that item to no other type.
  if (matchType() == kSkirmish) startNewMapSkirmish(m_newMapKeepSettings);
}

void registerInGamePausePage(PageManager_c& frontEnd) {
  frontEnd.RegisterPage(InGamePausePage_c::kPageHash, [](PageManager_c& owner) {
    return std::make_unique<InGamePausePage_c>(&owner);
  });
}
