// Seeking: the nearest snapshot at or before the target (or the beginning,
// or the live world when it is already nearer) and whole ticks from there;
// and the navigation built on it.
#include <algorithm>
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/MatchRules.h"
#include "game/sim/TurnLength.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Whole ticks in a span of milliseconds (none for a negative span).
std::int32_t ticksIn(float spanMs) {
  if (!(spanMs > 0.0f)) return 0;
  const float ticks = spanMs / kTickMs;
  return ticks < 2147483520.0f ? static_cast<std::int32_t>(ticks) : 2147483520;
}

// A time as whole milliseconds (0 for negative or unusable times).
std::int64_t wholeMs(float ms) {
  return ms > 0.0f && ms < 1.0e15f ? static_cast<std::int64_t>(ms) : 0;
}

}  // namespace

void VorskManager::replaceCurrentWorldWithCopyOf(WorldState* source) {
  setCurrentWorld(nullptr);
  auto* world = new WorldState;
  adoptCurrentWorld(world);
  if (source != nullptr) source->copyTo(*world);
}

void VorskManager::goToTime(float t) {
  // Not a number, negative or endless: the beginning.
  if (!(t >= 0.0f) || std::isinf(t)) t = 0.0f;
  pause();
  if (m_currentWorld == nullptr) return;
  // A seek runs through its ticks unseen, even when a live tick asked for it.
  const bool wasLive = livePlayback;
  livePlayback = false;
  if (t < playbackTime && m_planEditor != nullptr) {
    const WorldObject* selected = m_planEditor->getSelectedUnit();
    if (selected != nullptr && selected->getTeam() != activeTeam) m_planEditor->clearSelection();
  }

  if (t == playbackTime) {
    m_currentWorld->applyTurnStartVisibility(activeTeam);
  } else if (t == 0.0f) {
    goToBeginning();
  } else if (m_checkEndCons || matchRules().wallClipCheck || m_snapcam) {
    // These modes watch every tick as it is simulated: only forward.
    step(ticksIn(t - playbackTime), true);
  } else {
    const WorldSnapshot* base = nullptr;
    for (const WorldSnapshot& snapshot : m_snapshots) {
      if (snapshot.time > t) break;
      base = &snapshot;
    }
    float remaining = 0.0f;
    if (base != nullptr && (t <= playbackTime || playbackTime < base->time)) {
      playbackTime = base->time;
      replaceCurrentWorldWithCopyOf(base->world.get());
      m_currentWorld->createZoneObjects(false);
      Sim::gameRandom().setSeed(base->randomSeed);
      if (turnStartTime <= base->time) applyTurnStartState(false);
      // The counter as it was when the copy was taken: objects made and
      // deleted before then keep their ids used.
      m_nextObjectId = base->nextFreeId;
      remaining = t - base->time;
    } else if (t > playbackTime) {
      remaining = t - playbackTime;
    } else {
      goToBeginning();
      remaining = t;
    }
    step(ticksIn(remaining), false);
  }
  livePlayback = wasLive;
  if (m_currentWorld == nullptr) return;

  if (turnStartTime <= playbackTime && playbackTime < turnStartTime + kTickMs &&
      trackFirstPlayback) {
    Con::executef("onMoveIntoCurrentTurn");
  }
  if (playbackTime == 0.0f) {
    for (WorldObject* unit : m_currentWorld->getUnits()) {
      const Vec2 at = unit->getPosition();
      unit->setPosition(at.x, at.y);
    }
  }
  // The bodies did not turn in the paused ticks run through: they face
  // their headings.
  for (WorldObject* unit : m_currentWorld->getUnits()) static_cast<Player*>(unit)->alignModelYaw();
  // The zones' armed state follows their wires in the world now shown.
  for (WorldObject* object : m_currentWorld->getObjects()) {
    if (auto* wire = dynamic_cast<TripWire*>(object)) wire->syncTrigger();
  }
  // The effects of the world now shown come back at once.
  m_currentWorld->showCarriedEffects();
  needsRedraw = true;
  playing = true;
  m_currentWorld->getWalls()->publishMesh();
  playing = false;
}

void VorskManager::goToBeginning() {
  if (playbackTime != 0.0f) {
    playbackTime = 0.0f;
    replaceCurrentWorldWithCopyOf(m_baseWorld);
    updateWorldBounds();
    m_currentWorld->createZoneObjects(true);
    // As at the load: the counter follows the ids of the base world.
    organiseNextFreeId();
  }
  Sim::gameRandom().setSeed(firstSeed);
  if (m_currentWorld == nullptr) return;
  if (turnStartTime == 0.0f) {
    needsRedraw = true;
    m_currentWorld->applyTurnStartVisibility(activeTeam);
    refreshUnitFlagsForActiveTeam();
  }
  m_currentWorld->updateVisibility(activeTeam);
  for (WorldObject* unit : m_currentWorld->getUnits()) unit->setFade(1.0f);
  playing = false;
}

void VorskManager::goToTurnStart() {
  goToTime(turnStartTime);
  if (m_planEditor != nullptr) m_planEditor->restoreStoredSelection(m_currentWorld);
}

void VorskManager::goToNextTurnBoundary() {
  const auto length = static_cast<std::int64_t>(getTurnLength());
  const std::int64_t turns = wholeMs(playbackTime) / length;
  goToTime(static_cast<float>(length * (turns + 1)));
}

void VorskManager::goToCurrentTurnStartOfPlayback() {
  const float length = getTurnLength();
  goToTime(length * std::floor(playbackTime / length));
}

void VorskManager::goToPreviousTurn(bool resume) {
  const auto length = static_cast<std::int64_t>(getTurnLength());
  const std::int64_t time = wholeMs(playbackTime);
  const std::int64_t target = time < length ? 0 : length * (time / length - 1);
  goToTime(static_cast<float>(target));
  if (resume) play();
}

void VorskManager::goToNextTurn(bool resume) {
  const std::int32_t shown = getPlaybackTurnIndex();
  if (shown >= getTurnNumber()) return;
  goToTime(getTurnLength() * static_cast<float>(shown + 1));
  if (resume) play();
}

void VorskManager::rewind(float amount) {
  if (!std::isfinite(amount)) amount = 0.0f;
  goToTime(std::clamp(playbackTime - amount, turnStartTime, std::max(turnStartTime, turnEndTime)));
}
