// The match manager's 32 ms update: scheduled script calls, the planner's
// idle counter, deletions, one playback tick while playing, the HUD tick.
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

namespace {

// Three minutes of ticks without a mouse move.
constexpr std::int32_t kIdleTicksReported = 5625;

}  // namespace

std::int32_t VorskManager::scheduleCall(const char* function, std::int32_t delayMs) {
  m_scheduledCallNames.push_back(StringTable::insert(function != nullptr ? function : ""));
  m_scheduledCallDelays.push_back(delayMs);
  return static_cast<std::int32_t>(m_scheduledCallNames.size());
}

void VorskManager::tick() {
  if (m_frontEndBusy) return;

  // From the last entry to the first; an entry is taken out before its call,
  // and calls that schedule more append behind the ones still to count.
  for (std::size_t i = m_scheduledCallNames.size(); i-- > 0;) {
    if (i >= m_scheduledCallNames.size()) continue;
    m_scheduledCallDelays[i] -= 32;
    if (m_scheduledCallDelays[i] > 0) continue;
    const StringTableEntry function = m_scheduledCallNames[i];
    m_scheduledCallNames.erase(m_scheduledCallNames.begin() + static_cast<std::ptrdiff_t>(i));
    m_scheduledCallDelays.erase(m_scheduledCallDelays.begin() + static_cast<std::ptrdiff_t>(i));
    Con::executef(function);
  }

  if (!m_grandServer && m_planEditor != nullptr) {
    PlanEditor& editor = *m_planEditor;
    if (editor.idleTicks < kIdleTicksReported + 1) ++editor.idleTicks;
    if (editor.idleTicks > kIdleTicksReported && !editor.idleReported) {
      editor.idleReported = true;
      Con::executef("mouseUnmovedForAges");
    }
    if (editor.idleTicks == 1) {
      if (editor.idleReported) Con::executef("mouseMovedForFirstTimeInAwhile");
      editor.idleReported = false;
    }
  }

  flushDeletedObjects();
  m_tickers.advance();

  if (playing) {
    if (m_singlePlayer || playbackTime < turnEndTime) {
      // The tick played here is seen and heard: its sounds, effects and
      // statistics happen now, and never in a seek's or a planner's run.
      const bool wasLive = livePlayback;
      livePlayback = true;
      trackFirstPlayback = true;
      step(1, false);
      trackFirstPlayback = false;
      livePlayback = wasLive;
      if (playbackTime == turnEndTime) {
        Con::executef("rachedEndOfTurnInPlayback");
        if (InputController_c* input = InputController_c::Instance()) input->ReleaseButtons();
      }
      if (m_pauseRequested) {
        m_pauseRequested = false;
        pause();
      }
      if (!m_singlePlayer && playbackTime > turnEndTime) pause();
    } else if (m_gameOver) {
      pause();
    }
  } else if (m_resumeAfterWait) {
    // The front end keeps no waiting list yet: it is always empty.
    m_resumeAfterWait = false;
    if (turnStartTime > playbackTime) play();
  }

  if (!m_aiProcess && !m_disableVorskTicking) Con::executef("vorskTick_SF_HUD");
}
