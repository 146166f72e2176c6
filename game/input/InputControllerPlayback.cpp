// The controller's turn flow: entering the playback mode to watch the
// planned turn and leaving it again, playing and pausing, going back to the
// turn start, committing the turn (or, once the match is over, running the
// next one), and the pause key's in-game pause page.
#include "engine/input/InputInformation.h"
#include "game/input/InputController.h"

namespace {

// Text ids of the hint the review shows when the playback is left before
// the review has started: in a campaign mission and in other matches.
constexpr std::uint32_t kReviewHintCampaign = 0x11DEE2EAu;
constexpr std::uint32_t kReviewHint = 0x3A1B3DD5u;
constexpr float kReviewHintSeconds = 5.0f;
// The in-game pause page.
constexpr std::uint32_t kInGamePausePage = 0x3925BF61u;

constexpr int kTurnFlowFirst = 14;
constexpr int kTurnFlowLast = 20;
constexpr int kLastPlaybackFlowMode = 17;

void consume(const qvl::InputInformation_c* event) {
  if (event != nullptr) event->consumed = true;
}

enum PlaybackRequest_e { kToggle, kEject, kPreview, kBidAndPrime, kRestart };

}  // namespace

void InputController_c::StartPlanPreview(const qvl::InputInformation_c* event) {
  ++m_playbackRequests[kPreview];
  const int mode = m_currentMode;
  // From planning, the review and the commit, never from the playback and
  // turn-flow modes.
  if (mode >= kModeKillCamera && mode <= kLastPlaybackFlowMode && mode != kModeReview &&
      mode != kModeCommit)
    return;
  consume(event);
  if (!m_host->isMainHUDExpanded() || !m_host->pollIntroCamera()) return;
  if (m_dragMoved)
    if (ActionMode* current = GetCurrentMode()) current->releaseAt(GetCursorPoint(), false);
  if (m_host->isInTutorial() && m_host->isContextBlocked(kModePlayback)) return;
  m_host->selectedUnitAndEdge(m_storedUnit, m_storedEdge);
  m_host->playSound("CWOpen");
  SetMode(kModePlayback, 0.0f);
  if (m_host->isInTutorial() && !m_host->isPlaybackRunning()) TogglePlayback();
  m_host->setMainHUDCollapsed(true);
  m_dragMoved = m_grabPanned = false;
}

void InputController_c::EjectFromPlayback(const qvl::InputInformation_c* event) {
  ++m_playbackRequests[kEject];
  const int mode = m_currentMode;
  if (mode == kModePlayback) consume(event);
  if (m_host->isMainHUDExpanded() || !m_host->pollIntroCamera()) return;
  if (mode == kModeKillCamera || mode == kModeTurnReplay) return;
  if (m_dragMoved)
    if (ActionMode* current = GetCurrentMode()) current->releaseAt(GetCursorPoint(), false);
  if (m_host->isInTutorial() && m_host->isContextBlocked(m_previousMode)) return;
  const bool over = m_host->isMatchOver();
  m_host->pausePlayback();
  if (!over) m_host->goToTurnStart();
  int target = kModeReview;
  if (!over) {
    if (m_host->runScript("IsWaitingForOpponentTurn"))
      target = kModeCommit;
    else
      target = m_previousMode == kModeCommit ? kModePath : m_previousMode;
  }
  if (target != kModePath && target != kModeReview) m_host->reselectUnit(m_storedUnit, m_storedEdge);
  SetMode(target, 0.0f);
  if (over && !m_host->hasReviewStarted())
    m_host->showHint(m_host->isCampaignMission() ? kReviewHintCampaign : kReviewHint,
                     kReviewHintSeconds, 0);
  m_host->playSound("Eject");
  m_host->setMainHUDCollapsed(false);
  m_dragMoved = m_grabPanned = false;
}

void InputController_c::TogglePlayback() {
  ++m_playbackRequests[kToggle];
  m_host->playSound("Play");
  if (m_host->isMatchOver()) {
    // The review plays the whole match again from its start.
    if (m_host->isPlaybackRunning()) {
      m_host->pausePlayback();
      return;
    }
    if (m_host->playbackMs() >= m_host->turnStartMs()) {
      m_host->setPlaybackRestart(true);
      m_host->goToTime(0);
    }
    m_host->playPlayback();
    return;
  }
  if (m_host->isPlaybackRunning()) {
    m_host->pausePlayback();
  } else if (!m_host->isAtTurnEnd(m_host->playbackMs())) {
    m_host->storeSelection();
    m_host->playPlayback();
  }
  m_host->setPlaybackRestart(false);
}

void InputController_c::RestartTurn() {
  ++m_playbackRequests[kRestart];
  if (ActionMode* playback = GetModeAt(kModePlayback)) playback->backToTurnStart();
}

void InputController_c::Prime() {
  if (!m_host->isMatchOver()) {
    SetMode(kModeCommit, 0.0f);
    return;
  }
  m_host->runScript("guiPrime");
  m_host->setMainHUDCollapsed(false);
}

void InputController_c::BidOnFarthestAndPrime() {
  ++m_playbackRequests[kBidAndPrime];
  m_host->runScript("bidOnFarthestArea");
  Prime();
}

void InputController_c::OnPreviewAction(const qvl::InputInformation_c* event) {
  if (m_currentMode == kModePlayback)
    EjectFromPlayback(event);
  else
    StartPlanPreview(event);
}

void InputController_c::OnPauseAction(const qvl::InputInformation_c*) {
  const int mode = m_currentMode;
  if (InputLevelIsZero() || m_dragMoved) return;
  if (mode == kModeTurnReplay || (mode >= kTurnFlowFirst && mode <= kTurnFlowLast)) return;
  if (mode == kModeCommandWheel && m_host->isInTutorial()) return;
  if (mode == kModeCommit && !m_host->runScript("IsWaitingForOpponentTurn")) return;
  if (!m_host->isFrontEndMatch()) return;
  if (m_padPress) OnPadClickUp(nullptr);
  m_host->showMainHUD(false);
  m_host->gotoFrontEndPage(kInGamePausePage);
}

void InputController_c::ToggleControlsPrompt(const qvl::InputInformation_c*) {
  m_host->toggleControlsPrompt();
}
