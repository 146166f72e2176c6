// The front-end manager's notices to the overlay and the page switches the
// pages share.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "game/campaign/HJMission.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/frontend/FrontEndManager.h"
#include "game/frontend/OverlayPageManager.h"
#include "game/match/VorskManager.h"
#include "game/online/ServerScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/PageContexts.h"
#include "platform/script/Console.h"

namespace {

// The size counts the terminating null, so a notice carries at most 255 bytes of text.
constexpr std::size_t kNoticeSize = 256;

// The notice's data, formatted into kNoticeSize bytes at most; a cut text
// ends on a whole UTF-8 character.
template <typename... Args>
std::string noticeText(const char* format, const Args&... args) {
  char buffer[kNoticeSize];
  // snprintf returns the length the whole text would need without the null, even when it wrote
  // less, so a result above 255 is how a cut is noticed.
  const int wanted = std::snprintf(buffer, sizeof buffer, format, args...);
  // A negative result is a formatting error; the buffer can't be relied on then, so the notice's
  // data is empty.
  if (wanted < 0) return {};
  std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(wanted), sizeof buffer - 1);
  if (static_cast<std::size_t>(wanted) > length) {
    // Drop the continuation bytes of a cut character, then its lead byte.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(buffer[end - 1]) & 0xC0) == 0x80) --end;
    // A last byte below 0x80 is a whole ASCII character and needs no check. Otherwise end now
    // stands just after the lead byte of the last character.
    if (end > 0 && (static_cast<unsigned char>(buffer[end - 1]) & 0x80) != 0) {
      const unsigned char lead = static_cast<unsigned char>(buffer[end - 1]);
      // The lead byte tells how long its character should be. Take a cut at 255 after the bytes E2
      // 82 of a three-byte character: end stops at 254, the lead is byte 253, and only 255 - 253 =
      // 2 of the 3 bytes are there, so length drops to 253.
      const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      // A character that ends exactly at the cut has all its bytes and stays.
      if (length - (end - 1) < size) length = end - 1;
    }
  }
  // The length is passed on its own because a shortened text has no null at its new end.
  return std::string(buffer, length);
}

}  // namespace

// A notice is dropped when there is no overlay or it shows no page; nothing is queued for later.
// The page's answer is ignored.
void FrontEndManager_c::NotifyOverlay(const char* name, const char* data) {
  OverlayPageManager_c* overlay = getOverlayPageManager();
  if (FrontEndPage_c* page = overlay ? overlay->GetCurrentPage() : nullptr)
    page->OnServerMessage(name, data);
}

// The fields are joined by tabs, with the display name before the game type; the new-game notice
// has these two the other way round, so a reader must know which notice it splits.
void FrontEndManager_c::NotifyGameAccepted(std::int32_t gameId, const std::string& playerKey,
                                           const std::string& displayName,
                                           const std::string& gameType) {
  const std::string data = noticeText("%d\t%s\t%s\t%s", gameId, playerKey.c_str(),
                                      displayName.c_str(), gameType.c_str());
  NotifyOverlay("MTGameAccepted", data.c_str());
}

// The turn-zero flag travels as 1 or 0 in the fourth field. The display name comes last, so an
// overlong notice loses the end of the name first and keeps the fields before it.
void FrontEndManager_c::NotifyGameSurrendered(std::int32_t gameId, const std::string& playerKey,
                                              const std::string& gameType, bool atTurnZero,
                                              const std::string& displayName) {
  const std::string data = noticeText("%d\t%s\t%s\t%d\t%s", gameId, playerKey.c_str(),
                                      gameType.c_str(), atTurnZero ? 1 : 0, displayName.c_str());
  NotifyOverlay("MTGameSurrendered", data.c_str());
}

// The data is the bare id, which is far shorter than the notice limit, so it needs no cutting.
void FrontEndManager_c::NotifyOppPrimed(std::int32_t gameId) {
  NotifyOverlay("MTOppPrimed", std::to_string(gameId).c_str());
}

void FrontEndManager_c::NotifyNewGame(std::int32_t gameId, const std::string& playerKey,
                                      const std::string& gameType,
                                      const std::string& displayName) {
  const std::string data = noticeText("%d\t%s\t%s\t%s", gameId, playerKey.c_str(),
                                      gameType.c_str(), displayName.c_str());
  NotifyOverlay("MTNewGame", data.c_str());
}

// Sends the same notice as NotifyOppPrimed but with empty data in place of a game id. The pending
// flag is read and left as it is, so a further call while it is set sends the notice again.
void FrontEndManager_c::NotifyPendingOppPrimed() {
  const VorskManager* match = VorskManager::getInstance();
  if (match && match->primedNoticePending) NotifyOverlay("MTOppPrimed", "");
}

void FrontEndManager_c::MTGameSurrendered(std::int32_t gameId, const std::string& playerKey,
                                          const std::string& gameType, bool atTurnZero,
                                          const std::string& displayName) {
  NotifyGameSurrendered(gameId, playerKey, gameType, atTurnZero, displayName);
}

// The type and the name change places on the way to NotifyGameAccepted. Both are strings, so the
// compiler would not notice a wrong order.
void FrontEndManager_c::MTGameAccepted(std::int32_t gameId, const std::string& playerKey,
                                       const std::string& gameType,
                                       const std::string& displayName) {
  NotifyGameAccepted(gameId, playerKey, displayName, gameType);
}

void FrontEndManager_c::MTOppPrimed(std::int32_t gameId) {
  NotifyOppPrimed(gameId);
}

void FrontEndManager_c::MTNewGame(std::int32_t gameId, const std::string& playerKey,
                                  const std::string& gameType, const std::string& displayName) {
  NotifyNewGame(gameId, playerKey, gameType, displayName);
}

// The HUD must exist here, as it is used without a check. Its overlay, hint bar and time bar are
// put away before the page changes.
void FrontEndManager_c::GotoResultsPage() {
  HUDManager_c* hud = getHUDManager();
  hud->FadeOutOverlay();
  hud->HideHintBar(true);
  hud->HideIM();
  hud->EnableTimeBar(false);
  const VorskManager* match = VorskManager::getInstance();
  // This comes before the match type, so a replay from the theatre ends on its own page whatever
  // type of match it shows.
  if (match && match->playingReplayTheatre) {
    GotoPage(frontend_page::kReplayComplete);
    return;
  }
  // Without a match the type counts as 0 and, like any type other than 1, 2 or 3, leads to the
  // skirmish page.
  const std::int32_t type = match ? match->getMatchType() : 0;
  if (type == 2) {
    GotoPage(frontend_page::kTutorialComplete);
  } else if (type == 3) {
    GotoPage(frontend_page::kMultiplayerComplete);
  } else if (type == 1) {
    GotoPage(frontend_page::kMissionComplete);
  } else {
    GotoPage(frontend_page::kSkirmishComplete);
  }
}

// Takes down the match's flags, scripts and HUD but switches no page; the callers do that
// afterwards. It clears missionReplay, so a caller that needs that flag must read it first.
void FrontEndManager_c::LeaveMatch() {
  if (VorskManager* match = VorskManager::getInstance()) {
    match->setSessionFlag(false);
    match->inGamePause = false;
    match->missionReplay = false;
    match->inMatch = false;
  }
  // The match's scripts stop their turns: nothing of the match left goes on.
  if (Con::isFunction("matchStop")) Con::executef("matchStop");
  destroyHUDManager();
}

// specialSkirmish is one-based, with 0 for an ordinary skirmish, while the page wants an index
// from zero: a value of 3 opens the page with index 2.
void FrontEndManager_c::ReturnFromSkirmish() {
  LeaveMatch();
  const VorskManager* match = VorskManager::getInstance();
  const std::int32_t special = match ? match->specialSkirmish : 0;
  if (special == 0) {
    GotoPage(frontend_page::kMain);
    return;
  }
  GotoPageWithContext(frontend_page::kCustomSpecialSkirmish,
                      std::make_unique<TaggedValueContext_c>(context_tag::kSpecialIndex, special - 1));
}

void FrontEndManager_c::ReturnToMultiplayerMenu() {
  LeaveMatch();
  GotoPage(frontend_page::kMultiplayer);
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->PlayMenuMusic(5000, 3000);
}

// Unlike the other returns this goes to no page, so the caller has to choose one.
void FrontEndManager_c::ReturnFromReplay() {
  LeaveMatch();
  if (SoundManager_c* sound = SoundManager_c::GetInstance()) sound->PlayMenuMusic(5000, 3000);
}

// The match is left before the server hears the new status. The active-games page also uses this
// when it opens another game during a match.
void FrontEndManager_c::SetClientStatusBrowser() {
  LeaveMatch();
  callServerScript("commandToServer", "setClientInGameStatus", "Browser", "-1");
}

void FrontEndManager_c::ExitToMainMenu() {
  SetClientStatusBrowser();
  GotoPage(frontend_page::kMain);
}

// In the menus there is no match to take down, so a page switch is enough. Otherwise the match is
// cleared first, then ExitToMainMenu resets the flags, tells the server and switches the page.
void FrontEndManager_c::LeaveToMainMenu() {
  if (isFrontEndInMenus()) {
    GotoPage(frontend_page::kMain);
    return;
  }
  if (VorskManager* match = VorskManager::getInstance()) match->clearMatch(0);
  ExitToMainMenu();
}

void FrontEndManager_c::LeaveResultsPage() {
  if (VorskManager* match = VorskManager::getInstance()) match->resultsShown = false;
}

// The start is counted even when there is no match to receive the turn limit.
void FrontEndManager_c::OnMissionStarted(HJMission& mission) {
  if (VorskManager* match = VorskManager::getInstance()) match->setGameTurnLimit(mission.getTurnLimit());
  MissionManager_c::CountMissionStart(mission);
}

// Saves the preferences without the mission's saved state, updates the completion statistic, then
// picks the next page from the mission's result and from whether it was a replay.
void FrontEndManager_c::ContinueAfterMission() {
  if (QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::GetInstance()) {
    prefs->ClearSavedIMString();
    prefs->SavePrefsFile(false);
  }
  MissionManager_c* missions = MissionManager_c::GetInstance();
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance(); statistics && missions)
    statistics->SetStatistic(statid::kCampaignCompletion, missions->GetCompletionPercent());
  VorskManager* match = VorskManager::getInstance();
  // Read now because LeaveMatch below resets missionReplay.
  const bool replay = match && match->missionReplay;
  // The mission's times won and lost were counted when the mission reported
  // its result, so going on counts nothing again.
  const std::int32_t result = missions ? missions->GetMissionResult() : 0;
  // A result of 2 can only come from an existing mission manager, since a null one gives 0, so
  // missions needs no further check inside this branch.
  if (result == 2) {
    HJMission* next = replay ? nullptr : missions->FindNextMission();
    // This path resets three flags itself instead of calling LeaveMatch, so the HUD is not
    // destroyed, matchStop is not called and missionReplay keeps its value.
    if (replay || next) {
      if (match) {
        match->setSessionFlag(false);
        match->inGamePause = false;
        match->inMatch = false;
      }
      if (replay) {
        GotoPage(frontend_page::kReplay);
      } else {
        GotoPageWithContext(frontend_page::kInSimulation,
                            std::make_unique<MissionStartContext_c>(next->GetMissionIdHash(), false, false));
      }
      return;
    }
  } else if (result == 1 && replay) {
    LeaveMatch();
    GotoPage(frontend_page::kReplay);
    return;
  }
  // Reached when result 2 has no next mission, when result 1 was not a replay, and for every other
  // result.
  LeaveMatch();
  GotoPage(frontend_page::kMapScreen);
}

void FrontEndManager_c::QuitMission() {
  if (MissionManager_c* missions = MissionManager_c::GetInstance()) missions->ClearCurrentMission();
  VorskManager* match = VorskManager::getInstance();
  // The flag has to be read before clearMatch and LeaveMatch, or the page choice at the end could
  // no longer tell a replay from a campaign mission.
  const bool replay = match && match->missionReplay;
  if (match) match->clearMatch(0);
  LeaveMatch();
  GotoPage(replay ? frontend_page::kReplay : frontend_page::kMapScreen);
}

// Each opening adds one to the statistic. The context hands the main page to the credits as their
// return page.
void FrontEndManager_c::OpenCreditsFromHub() {
  if (qvl::StatisticsManager_c* statistics = qvl::StatisticsManager_c::GetInstance())
    statistics->AddToStatistic(statid::kCreditsFromHub, 1.0);
  GotoPageWithContext(frontend_page::kCredits, std::make_unique<ReturnPageContext_c>(frontend_page::kMain));
}
