// The step loop: the current world advanced tick by tick, with the timed
// script events, the match start, the end-condition test and the pause at
// every turn boundary in their fixed places within a tick.
#include <cmath>
#include <cstring>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchPresentation.h"
#include "game/match/VorskManager.h"
#include "game/sim/TurnLength.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"

namespace {

bool killCameraShown() {
  const MatchPresentation* view = MatchPresentation::attached();
  return view != nullptr && view->isKillCameraShown();
}

std::string floatText(float value) {
  return Con::getFloatArg(value);
}

// A timed-event zone's name comes from encounter and turn files, the
// opponent's included: it may call only the scripts' timed-event callbacks,
// whose names begin with this prefix, never any other console function.
constexpr char kTimedEventCallbackPrefix[] = "onTimedEvent";

bool isTimedEventCallback(const char* name) {
  return std::strncmp(name, kTimedEventCallbackPrefix, sizeof(kTimedEventCallbackPrefix) - 1) == 0;
}

}  // namespace

void VorskManager::step(std::int32_t ticks, bool visibilityEachTick) {
  if (m_currentWorld == nullptr) return;
  multiStep = ticks > 1;
  // Units spawned inside the loop take ids that do not depend on the side
  // this machine plays.
  const bool outerStepping = stepping;
  stepping = true;
  while (ticks > 0 && m_currentWorld != nullptr) {
    needsRedraw = true;
    // Timed script events of this tick: [playbackTime, playbackTime + 32).
    // The list is copied: a script event may rebuild it.
    const std::vector<Trigger*> events = m_scriptTriggers;
    for (const Trigger* trigger : events) {
      const float at = static_cast<float>(trigger->timedEventTime);
      if (!(playbackTime <= at && at < playbackTime + kTickMs)) continue;
      if (trigger->timedEventName == nullptr || *trigger->timedEventName == '\0') continue;
      if (!isTimedEventCallback(trigger->timedEventName)) {
        os::debugLogLine("timed event: \"%s\" is not a timed-event callback (\"%s...\"); it is not "
                         "called",
                         trigger->timedEventName, kTimedEventCallbackPrefix);
        continue;
      }
      Con::executef(trigger->timedEventName, floatText(trigger->rect.x), floatText(trigger->rect.y),
                    floatText(trigger->rect.width), floatText(trigger->rect.height),
                    turnStartTime > playbackTime ? "1" : "0");
    }
    if (playbackTime == 0.0f) m_currentWorld->startGame();
    flushDeletedObjects();
    playbackTime += kTickMs;
    --ticks;
    m_currentWorld->step();
    if (visibilityEachTick) m_currentWorld->updateVisibility(activeTeam);

    if (m_checkEndCons) {
      const bool ended = Con::toBool(Con::executef("testEndConditions", std::to_string(ticks)));
      if (ended) {
        if (playingReplay) {
          m_disableTurnPause = false;
        } else {
          playing = false;
          m_gameOver = true;
          countUnitsInPlay();
          ticks = 0;
        }
      } else if (m_gameOver && m_disableTurnPause && getPlaybackTurnIndex() == getTurnNumber()) {
        m_disableTurnPause = false;
      }
    }
    if (m_snapcam) Con::executef("snapcamInTickTick");
    flushDeletedObjects();

    // Turn boundary: every whole multiple of the turn length pauses.
    if (!m_isEndplay && playbackTime > 0.0f) {
      const double length = getTurnLength();
      if (std::fmod(static_cast<double>(playbackTime), length) == 0.0 && !killCameraShown() &&
          !m_disableTurnPause) {
        pause();
      }
      if (playbackTime == turnStartTime && m_currentWorld != nullptr)
        m_currentWorld->applyTurnStartVisibility(activeTeam);
    }
    if (m_tickHashObserver && m_currentWorld != nullptr)
      m_tickHashObserver(playbackTime, m_currentWorld->simulationHash());
  }
  stepping = outerStepping;
  if (m_currentWorld == nullptr) return;
  if (!visibilityEachTick) m_currentWorld->updateVisibility(activeTeam);
  if (multiStep) {
    multiStep = false;
    m_currentWorld->getWalls()->publishMesh();
  }
  if (trackFirstPlayback && turnStartTime > playbackTime && m_encounter != nullptr &&
      playbackTime > m_encounter->replayStartTime) {
    m_encounter->replayStartTime = playbackTime;
  }
}
