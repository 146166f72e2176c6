// Play, pause and the clock queries of the match manager.
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/sim/TurnLength.h"
#include "game/units/Player.h"

void VorskManager::play() {
  if (playing || playbackTime >= turnEndTime) return;
  // The wait-group counts are set once at the match start and then evolve
  // with the simulation; a resumed playback keeps them as they are.
  playing = true;
  m_playbackStartedByPlay = false;
  if (m_currentWorld != nullptr) m_currentWorld->resumeUnitAnimations();
}

void VorskManager::pause() {
  // A pause while already paused leaves the selection where it is.
  if (!playing) return;
  playing = false;
  if (m_currentWorld != nullptr) m_currentWorld->freezeUnitAnimations();
  // The selection follows the selected unit to where the playback left it.
  if (m_planEditor != nullptr) m_planEditor->anchorAtUnitProgress(false);
}

void VorskManager::togglePlayState() {
  if (playing)
    pause();
  else
    play();
}

void VorskManager::applyTurnStartState(bool keepPlaying) {
  needsRedraw = true;
  if (m_currentWorld != nullptr) {
    m_currentWorld->applyTurnStartVisibility(activeTeam);
    refreshUnitFlagsForActiveTeam();
  }
  if (!keepPlaying) pause();
}

void VorskManager::refreshUnitFlagsForActiveTeam() {
  if (m_currentWorld == nullptr) return;
  for (WorldObject* object : m_currentWorld->getUnits()) {
    auto* unit = dynamic_cast<Player*>(object);
    if (unit == nullptr) continue;
    unit->refreshIconFlags();
  }
}

// Sets the counter one above the largest id among the world's units and objects: units 3 and 7
// with object 12 give 13, an empty world gives 1. A null argument means the current world.
void VorskManager::organiseNextFreeId(const WorldState* world) {
  if (world == nullptr) world = m_currentWorld;
  std::int32_t largest = 0;
  if (world != nullptr) {
    for (const WorldObject* unit : world->getUnits()) largest = std::max(largest, unit->getId());
    for (const WorldObject* object : world->getObjects())
      largest = std::max(largest, object->getId());
  }
  // At INT32_MAX the addition would overflow, so the counter stays there.
  m_nextObjectId = largest < INT32_MAX ? largest + 1 : largest;
}

float VorskManager::getTurnLength() const {
  return wholeTickTurnLength(turnEndTime - turnStartTime);
}

std::int32_t VorskManager::getPlaybackTurnIndex() const {
  // The negated test also catches a time that is not a number; both that and a negative time give
  // -1, where getTurnNumber() gives 0.
  if (!(playbackTime >= 0.0f)) return -1;
  // With a turn length of 5000, a playback time of 12500 lies in turn 2, and exactly 10000 already
  // counts as turn 2.
  return static_cast<std::int32_t>(std::floor(playbackTime / getTurnLength()));
}

std::int32_t VorskManager::getTurnNumber() const {
  if (!(turnStartTime >= 0.0f)) return 0;
  return static_cast<std::int32_t>(turnStartTime / getTurnLength());
}

// How far playback is through its turn, from 0 up to but not including 1 for times from zero on:
// 12500 with a length of 5000 gives 2500 / 5000 = 0.5. A turn boundary gives 0.
float VorskManager::getTurnFraction() const {
  const float length = getTurnLength();
  return std::fmod(playbackTime, length) / length;
}

bool VorskManager::isPastTurnFirstPlayback() const {
  const float furthest = m_encounter != nullptr ? m_encounter->replayStartTime : 0.0f;
  // Both comparisons are strict: the turn start itself does not count, nor does the encounter's
  // replay start, which is taken as 0 without an encounter.
  return trackFirstPlayback && turnStartTime > playbackTime && playbackTime > furthest;
}
