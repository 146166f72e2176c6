/*
 * Turns the context handed to the page into a running match. Entering resets the page's state and
 * reads the context, which sets the match type in the match manager and leaves details such as the
 * file name or mission hash in the page's fields. Update then waits until the manager is idle with
 * no match running, and starts by the manager's type, so that type and the fields must stay in
 * step. The manager's inMatch flag, raised after a start, tells a later entry to leave the match
 * alone.
 */
#include "game/frontend/pages/InSimulationPage.h"

#include <string>

#include "engine/system/FlowSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/SpecialSkirmishList.h"
#include "game/campaign/StatReportSystem.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/pages/MatchRestart.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/input/InputController.h"
#include "game/match/GameTypes.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/PageContexts.h"
#include "platform/script/Console.h"
#include "platform/os/DebugLog.h"
#include "platform/script/ConsoleVariables.h"

namespace {

// The match types as the match manager stores them. The main menu sets the same numbers as plain
// literals, so the two have to change together.
constexpr std::int32_t kSkirmish = 0;
constexpr std::int32_t kCampaignMission = 1;
constexpr std::int32_t kTutorial = 2;
constexpr std::int32_t kOnlineMatch = 3;
// The input mode a downloaded replay is watched in.
constexpr int kReplayInputMode = 17;

const char* flagText(bool flag) {
  return flag ? "1" : "0";
}

// The special skirmish of a 1-based number, or null (logged) when the list
// has no such entry.
SpecialSkirmishEntry* specialEntry(std::int32_t number) {
  // Number 1 is list index 0. Zero and negative numbers are turned away before the subtraction, so
  // GetEntry never gets a negative index.
  SpecialSkirmishList_c* list = getSpecialSkirmishList();
  SpecialSkirmishEntry* entry = list && number > 0 ? list->GetEntry(number - 1) : nullptr;
  if (!entry) os::debugLogLine("special skirmish %d is not in the list: no match starts", number);
  return entry;
}

}  // namespace

InSimulationPage::InSimulationPage(FrontEndManager_c* owner) : MenuPage_c(owner), m_frontEnd(owner) {}

InSimulationPage::~InSimulationPage() = default;

void InSimulationPage::OnEnter() {
  MenuPage_c::OnEnter();
  // The pause that played the match again has handed over.
  GetOwner()->SetRestarting(false);
  VorskManager* match = VorskManager::getInstance();
  const bool running = match && match->inMatch;
  if (!running) {
    HUDManager_c* hud = getHUDManager();
    if (!hud->IsCreated()) hud->CreateInterfaces();
    // Hidden before the context is read, because a replay's context shows the main HUD again.
    hud->ShowMainHUD(false);
    hud->ResetOverlay();
  }
  if (match) match->setSessionFlag(false);
  m_started = false;
  // Reset before ReadContext, which doesn't write these in each branch: a stale m_customMatch
  // would turn an instant skirmish into a custom one, and a stale m_startFromSaved would pick the
  // quick music fade.
  m_startFromSaved = false;
  m_customMatch = false;
  m_frontEnd->ClearDeferredFile();
  if (running) {
    // Back from the pause page: going to a page gave the input to the menus,
    // and the match takes all of it again.
    if (InputController_c* input = InputController_c::Instance())
      input->SetAcceptanceLevel(InputController_c::kMatchLevel);
    return;
  }
  Con::executef("triggerEncProgressBarOn");
  if (match) {
    // Only the skirmish contexts set these again, so a mission or tutorial doesn't inherit them
    // from an earlier skirmish.
    match->randomSkirmish = false;
    match->specialSkirmish = 0;
  }
  m_specialNumber = 0;
  ReadContext();
  if (SoundManager_c* sounds = SoundManager_c::GetInstance()) {
    sounds->AdvancePlaylist();
    // A mission going on from its saved turn fades its music in quickly.
    if (m_startFromSaved)
      sounds->PlayPlaylistMusic(1000, 500);
    else
      sounds->PlayPlaylistMusic(5000, 3000);
  }
}

void InSimulationPage::OnLeave() {
  StatReportSystem_c* reporter = StatReportSystem_c::GetInstance();
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance();
  if (reporter && prefs && reporter->GetStatisticsChanged()) prefs->SavePrefsFile(false);
}

void InSimulationPage::ReadContext() {
  VorskManager* match = VorskManager::getInstance();
  PageContext_c* context = GetOwner()->GetPendingContext();
  // The first context type that fits wins and returns. A null or unknown context fails each cast
  // and leaves the match type as it was, so StartMatch goes by the type set before.
  if (auto* mission = dynamic_cast<MissionStartContext_c*>(context)) {
    if (match) {
      match->setMatchType(kCampaignMission);
      match->missionReplay = mission->replay;
    }
    m_matchId = mission->missionIdHash;
    m_startFromSaved = mission->startFromSaved;
    return;
  }
  if (auto* online = dynamic_cast<LoadMTGameContext_c*>(context)) {
    const std::string id = std::to_string(online->gameId);
    Con::executef("commandToServer", "setClientInGameStatus", online->opponentKey, id);
    if (match) match->setMatchType(kOnlineMatch);
    m_fileName = online->fileName;
    m_matchId = static_cast<std::uint32_t>(online->gameId);
    return;
  }
  if (auto* replay = dynamic_cast<ReplayContext_c*>(context)) {
    // A downloaded replay plays as an online match from its first tick,
    // watched through the replay mode.
    if (match) {
      match->setMatchType(kOnlineMatch);
      match->playingReplay = true;
      match->goToTime(0.0f);
      match->replayView = true;
    }
    m_fileName = replay->fileName;
    m_matchId = static_cast<std::uint32_t>(replay->gameId);
    getHUDManager()->ShowMainHUD(true);
    if (InputController_c* input = InputController_c::Instance())
      input->SetMode(kReplayInputMode, 0.0f);
    return;
  }
  if (auto* tutorial = dynamic_cast<TutorialContext_c*>(context)) {
    if (match) match->setMatchType(kTutorial);
    m_tutorialNumber = tutorial->tutorialNumber;
    return;
  }
  if (auto* instant = dynamic_cast<InstantSkirmishContext_c*>(context)) {
    if (match) {
      match->setMatchType(kSkirmish);
      match->randomSkirmish = true;
    }
    m_restart = instant->restart;
    MatchSettings* settings = match ? match->getMatchSettings() : nullptr;
    // A fresh instant skirmish rolls new level parameters for its game mode. A restart keeps the
    // ones in the manager's settings, and StartSkirmish passes the flag on to the script.
    if (!m_restart && settings) settings->levelGen.randomise(resolveGameMode(settings->options));
    return;
  }
  auto* skirmish = dynamic_cast<MatchSettingsContext_c*>(context);
  if (!skirmish) return;
  if (match) match->setMatchType(kSkirmish);
  m_specialNumber = skirmish->specialIndex;
  if (match) match->specialSkirmish = m_specialNumber;
  if (m_specialNumber != 0) {
    if (SpecialSkirmishEntry* entry = specialEntry(m_specialNumber)) {
      // The chosen options are written through the pointer into the entry the list returned,
      // before the match starts. Visibility is the inverse of dark mode: darkMode true gives
      // visibility false.
      const MatchGameOptions& options = skirmish->settings.options;
      entry->turns = options.cycles;
      entry->aiStyle = options.aiStyle;
      entry->theme = skirmish->settings.theme;
      entry->visibility = !options.darkMode;
    }
    if (match) match->randomSkirmish = true;
  } else {
    m_customMatch = true;
  }
  MatchSettings* settings = match ? match->getMatchSettings() : nullptr;
  // With no settings in the manager the page keeps its own, and StartSkirmish looks in the same
  // two places in the same order.
  if (!settings) {
    m_settings = std::make_unique<MatchSettings>();
    settings = m_settings.get();
  }
  settings->copyFrom(skirmish->settings);
  settings->flushChangeFlags();
}

void InSimulationPage::Update() {
  MenuPage_c::Update();
  VorskManager* match = VorskManager::getInstance();
  if (!m_started && match && match->getTransitionState() == kTransitionIdle && !match->inMatch) {
    match->setSessionFlag(true);
    StartMatch();
    // Set whatever StartMatch achieved: a mission that can't be found is tried once per entry, not
    // again on each Update.
    m_started = true;
  }
  while (m_frontEnd->HasDeferredFile()) {
    // Cleared before the file is handled, so a file deferred by the handler itself is still picked
    // up by the next pass of the loop.
    m_frontEnd->ClearDeferredFile();
    OnFileReceived(m_frontEnd->GetDeferredFileName().c_str());
  }
}

// Needs a match manager; Update calls it only after checking for one. Online matches and tutorials
// raise inMatch straight after the script call, while the mission and skirmish starters raise it
// themselves and skip it when they give up early.
void InSimulationPage::StartMatch() {
  VorskManager* match = VorskManager::getInstance();
  switch (match->getMatchType()) {
    case kSkirmish:
      StartSkirmish();
      return;
    case kCampaignMission:
      StartMission();
      return;
    case kOnlineMatch:
      Con::executef("loadMTOffline", m_fileName, "0");
      match->inMatch = true;
      return;
    case kTutorial:
      Con::executef("PlayQVLTutorial", std::to_string(m_tutorialNumber));
      match->inMatch = true;
      return;
    default:
      return;
  }
}

void InSimulationPage::StartMission() {
  const qvl::FlowSystem_c* flow = qvl::FlowSystem_c::GetInstance();
  const qvl::Mission_c* mission = flow ? flow->FindMissionNode(m_matchId) : nullptr;
  if (!mission) {
    os::debugLogLine("mission %08x is not in the campaign: no match starts", m_matchId);
    return;
  }
  Con::executef("missions_playMission", mission->GetId().Data(), flagText(m_startFromSaved), "0");
  VorskManager::getInstance()->inMatch = true;
}

void InSimulationPage::StartSkirmish() {
  VorskManager* match = VorskManager::getInstance();
  MatchSettings* settings = match->getMatchSettings();
  if (!settings) {
    settings = m_settings.get();
    if (!settings) {
      m_settings = std::make_unique<MatchSettings>();
      settings = m_settings.get();
    }
  }
  const std::string difficulty = std::to_string(settings->options.aiDifficulty);
  // The special number is tested first; m_customMatch is set only when that number is 0, and the
  // random match takes what is left.
  if (m_specialNumber != 0) {
    if (!playSpecialSkirmish(m_specialNumber, settings->options.aiDifficulty)) return;
  } else if (m_customMatch) {
    playCustomSkirmish(*settings);
  } else {
    Con::setVariable("$pref::focusTesting", "0");
    Con::executef("playRandomSPMatch", flagText(m_restart), difficulty);
  }
  match->inMatch = true;
}
