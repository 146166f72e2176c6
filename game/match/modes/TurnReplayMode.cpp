/*
 * Shows the turn just resolved again, then hands over to the mode that fits the match. On entry
 * the stretch of time is worked out, the seek marks are filled and playback starts. Each update
 * checks whether playback has reached the turn's start, holds for a short wait and then switches.
 * Leaving returns the match to the turn's start, and the skip inputs act only during the kill
 * camera.
 */
#include "game/match/modes/TurnReplayMode.h"

#include <algorithm>
#include <cstdlib>

#include "engine/input/InputInterfaceSystem.h"
#include "game/encounter/Encounter.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"

namespace {

constexpr std::int32_t kCampaignMission = 1;
constexpr std::int32_t kTurnStartMode = 15;
// The earliest time a mark takes: the first tick.
constexpr std::int32_t kFirstTickMs = 32;
constexpr int kActionSkipAll = 3;  // Delete
constexpr int kActionSkipOne = 4;  // Return
constexpr int kCallerLevel = 2;

bool killCameraShown() {
  const MatchPresentation* view = MatchPresentation::attached();
  return view != nullptr && view->isKillCameraShown();
}

void setCameraPanning(bool enabled) {
  if (GameRenderView_c* view = GameRenderView_c::GetInstance()) view->SetCameraPanEnabled(enabled);
}

}  // namespace

void TurnReplayMode::addMark(std::int32_t timeMs, bool isKill) {
  // Marks counted back from an early end could fall at or below zero; they are raised to the first
  // tick, where several may coincide.
  marks.push_back({std::max(timeMs, kFirstTickMs), isKill});
}

void TurnReplayMode::addKillMark(std::int32_t timeMs) {
  // Any mark closer than the spacing, kill or not, suppresses the new one. A distance of exactly
  // the spacing is still accepted.
  for (const Mark& mark : marks)
    if (std::abs(mark.timeMs - timeMs) < kMarkSpacingMs) return;
  addMark(timeMs, true);
}

// The time must match exactly. If marks share a time the one added first answers, and isKill is
// left untouched when nothing is found.
bool TurnReplayMode::findMark(int timeMs, bool& isKill) const {
  for (const Mark& mark : marks) {
    if (mark.timeMs == timeMs) {
      isKill = mark.isKill;
      return true;
    }
  }
  return false;
}

void TurnReplayMode::enter(int previous) {
  ActionModeBase::enter(previous);
  killIndex = 0;
  waitActive = false;
  waitUntil = 0;
  marks.clear();
  kills.clear();
  VorskManager* manager = match();
  if (manager == nullptr) return;
  // The turn just resolved: the one holding the previous turn's start.
  const Encounter* encounter = manager->getEncounter();
  const float turnStart = encounter != nullptr ? encounter->turnStartTime : manager->turnStartTime;
  // For example, a start of 10000 with a turn length of 5000 looks up the kill log for 5000.
  const float previousStart = turnStart - manager->getTurnLength();
  // Both bounds are preset so that they hold a value even when no log is found.
  replayStart = replayEnd = previousStart;
  if (const std::vector<KillLogEntry>* log =
          manager->findKillLogForTime(previousStart, &replayStart, &replayEnd))
    kills = *log;
  // The kill-camera shots are not built: a kill adds no seek mark yet.
  const auto end = static_cast<std::int32_t>(replayEnd);
  // Adds marks at three, two and one spacings before the end, so the list runs forward in time and
  // the end mark comes last.
  for (std::int32_t back : {3, 2, 1}) addMark(end - back * kMarkSpacingMs, false);
  addMark(end, true);
  framePending = true;
  manager->play();
  HUDManager_c* hud = getHUDManager();
  hud->ShowMainHUD(false);
  hud->EnableConfirmButton(false);
  hud->ShowMPHudIndicator(false);
  setCameraPanning(false);
}

void TurnReplayMode::exit(int next) {
  marks.clear();
  HUDManager_c* hud = getHUDManager();
  hud->ShowMainHUD(true);
  hud->EnableTimeReadout(true);
  hud->ShowMPHudIndicator(false);
  setCameraPanning(true);
  // Repeated here because a mode left early has not gone through the same call in update.
  if (VorskManager* manager = match()) manager->goToTurnStart();
  ActionModeBase::exit(next);
}

std::int32_t TurnReplayMode::nextModeAfterReplay() const {
  VorskManager* manager = match();
  if (manager == nullptr) return kTurnStartMode;
  // The campaign is tested before the game's end, so a finished campaign match also goes to the
  // free view and not to the outcome.
  if (manager->getMatchType() == kCampaignMission) return kFreeViewMode;
  if (manager->isGameOver()) return kOutcomeMode;
  return kTurnStartMode;
}

void TurnReplayMode::update() {
  VorskManager* manager = match();
  if (manager == nullptr) return;
  if (waitActive) {
    if (nowMs() < waitUntil) return;
    waitActive = false;
  }
  if (manager->playing && !killCameraShown()) {
    // Playback has caught up with the turn's start. The match is set there, and the wait delays
    // the switch to a later update, which returns at the top until the time has passed.
    if (manager->playbackTime >= manager->turnStartTime) {
      manager->goToTurnStart();
      if (!waitActive) {
        waitActive = true;
        waitUntil = nowMs() + kEndWaitMs;
      }
    }
    return;
  }
  // Playback begun by play, or a kill camera still up, means the replay is not over.
  if (manager->isPlaybackStartedByPlay() || killCameraShown()) return;
  if (killIndex == 0) {
    getHUDManager()->EnableTimeBar(false);
    getHUDManager()->EnableTimeReadout(false);
  }
  // Without kill-camera shots every kill is passed over.
  killIndex = kills.size();
  const std::int32_t next = nextModeAfterReplay();
  if (next == kFreeViewMode) Con::executef("ShowPrevTurnEndIMs");
  switchTo(next);
}

// There is no event to pass on, so onSkipOne must not read its argument.
void TurnReplayMode::releaseAt(const GroundPoint&, bool) { onSkipOne(nullptr); }

void TurnReplayMode::registerInputs() {
  qvl::InputInterfaceSystem_c* input = qvl::InputInterfaceSystem_c::GetInstance();
  if (input == nullptr) return;
  input->AddCaller(this, &TurnReplayMode::onSkipOne, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionSkipOne, qvl::INPUT_PRESSED, false);
  input->AddCaller(this, &TurnReplayMode::onSkipAll, kCallerLevel, qvl::INPUT_DEVICE_ACTION,
                   kActionSkipAll, qvl::INPUT_PRESSED, false);
}

void TurnReplayMode::onSkipOne(const qvl::InputInformation_c*) {
  if (!killCameraShown() || getHUDManager()->IsShowingIM()) return;
  if (VorskManager* manager = match()) manager->pause();
}

void TurnReplayMode::onSkipAll(const qvl::InputInformation_c* event) {
  // The test is repeated because onSkipOne reports nothing back; without it the switch below would
  // run even when the skip was refused.
  if (!killCameraShown() || getHUDManager()->IsShowingIM()) return;
  onSkipOne(event);
  switchTo(nextModeAfterReplay());
}
