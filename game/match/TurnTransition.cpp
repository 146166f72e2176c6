// The turn transition: the fade to black, the level build and the fade back
// in around the start of a match or a turn, ending in the input mode that
// fits the situation. One state a pass of the game loop; the states that wait
// for a fade or the intro camera move on once the render view reports it done
// (at once without a view).
#include "engine/core/string/NameHash.h"
#include "game/campaign/MissionManager.h"
#include "game/encounter/Encounter.h"
#include "game/input/InputController.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "platform/script/Console.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr std::uint32_t kIdle = 16;

// Input modes the transition ends in.
constexpr int kModeFirstTurn = 20;
constexpr int kModeReplayTheatre = 18;
constexpr int kModeWaiting = 14;
constexpr int kModePlanning = 15;

void fadeOut() {
  if (MatchPresentation* view = MatchPresentation::attached()) view->fadeOut(kFadeSeconds);
}
void fadeIn() {
  if (MatchPresentation* view = MatchPresentation::attached()) view->fadeIn(kFadeSeconds);
}
bool isBlack() {
  const MatchPresentation* view = MatchPresentation::attached();
  return view == nullptr || view->isFadedOut();
}
bool isClear() {
  const MatchPresentation* view = MatchPresentation::attached();
  return view == nullptr || view->isFadedIn();
}
void setInputMode(int mode) {
  if (InputController_c* input = InputController_c::Instance()) input->SetMode(mode, 0.0f);
}
// In-match input is blocked (0) while the screen fades; 2 takes all of it
// again, 1 only the map preview's.
void setInputAcceptance(int level) {
  if (InputController_c* input = InputController_c::Instance()) input->SetAcceptanceLevel(level);
}
void setCameraControl(bool enabled) {
  if (MatchPresentation* view = MatchPresentation::attached()) view->setCameraControl(enabled);
}
void setMainHUDAcceptingInput(bool accepting) {
  getHUDManager()->SetMainHUDActive(accepting);
}
void showProcessingScreen(bool shown) {
  getHUDManager()->SetProcessingActive(shown);
}
bool isMissionFinished() {
  const MissionManager_c* missions = MissionManager_c::GetInstance();
  return missions != nullptr && missions->GetMissionResult() != 0;
}

}  // namespace

void VorskManager::updateTurnTransition() {
  switch (m_transitionState) {
    case 0:
    case 5:
      setCameraControl(false);
      fadeOut();
      if (m_transitionState == 0) setMainHUDAcceptingInput(false);
      setInputAcceptance(0);
      ++m_transitionState;
      break;
    case 1:
    case 6:
      if (isBlack()) ++m_transitionState;
      break;
    case 2:
    case 7:
      fadeIn();
      setLoadProgress(0.0f);
      showProcessingScreen(true);
      ++m_transitionState;
      break;
    case 3:
    case 8:
      if (isClear()) ++m_transitionState;
      break;
    case 4:
      setMainHUDAcceptingInput(true);
      m_transitionState = kIdle;
      break;
    case 9:
      m_transitionState = kIdle;
      break;
    case 10:
      if (getTurnNumber() == 0) {
        m_playbackStartedByPlay = false;
        setInputMode(kModeFirstTurn);
      } else if (playingReplayTheatre) {
        setInputMode(kModeReplayTheatre);
        m_gameOver = true;
        m_playbackStartedByPlay = false;
        playing = false;
        m_replayStarted = true;
        activeTeam = 1;
        goToTime(0.0f);
        m_disableTurnPause = true;
      } else if ((m_encounter != nullptr && m_encounter->turnFlowFlag == 0) ||
                 Con::toBool(Con::executef("IsWaitingForOpponentTurn")) || isMissionFinished()) {
        setInputMode(kModeWaiting);
      } else {
        goToTime(turnStartTime);
        setInputMode(kModePlanning);
      }
      setLoadProgress(0.8f);
      if (!m_introCamDone) {
        if (MatchPresentation* view = MatchPresentation::attached()) view->startIntroCamera();
      }
      fadeOut();
      m_transitionState = 11;
      break;
    case 11:
      if (isBlack()) {
        setLoadProgress(1.0f);
        m_transitionState = 12;
      }
      break;
    case 12:
      fadeIn();
      showProcessingScreen(false);
      if (!m_introCamDone) {
        if (SoundManager_c* sounds = SoundManager_c::GetInstance())
          sounds->PlayEffect({qvl::hashString("LevelBuild")});
      }
      m_transitionState = 13;
      break;
    case 13:
      if (isClear()) {
        setInputAcceptance(isInMapPreview ? 1 : 2);
        m_transitionState = m_introCamDone ? 14 : 15;
      }
      break;
    case 14:
      m_transitionState = kIdle;
      updateWorldBounds();
      break;
    case 15: {
      MatchPresentation* view = MatchPresentation::attached();
      if (view == nullptr || view->pollIntroCamera()) {
        m_introCamDone = true;
        m_transitionState = 14;
      }
      break;
    }
    default:
      break;
  }
}
