// The run-through of earlier turns, which fills the snapshot list, and the
// lookups over the snapshots.
#include <memory>

#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/sim/TurnLength.h"
#include "platform/script/RandomGenerator.h"

// Simulates one turn's length per call and appends a snapshot of its end; the caller repeats until
// it returns true, when playback has reached the turn start. The first turn has nothing earlier to
// run through.
bool VorskManager::runThroughTurn() {
  if (turnStartTime == 0.0f || playbackTime >= turnStartTime || m_currentWorld == nullptr)
    return true;
  const float length = getTurnLength();
  step(static_cast<std::int32_t>(length / kTickMs), true);
  if (m_currentWorld == nullptr) return true;
  auto copy = std::make_unique<WorldState>();
  // The copy is taken before the turn-start state is applied, so that state goes to the running
  // world and not into the snapshot.
  m_currentWorld->copyTo(*copy);
  const bool done = playbackTime >= turnStartTime;
  if (done) {
    m_currentWorld->turnStartVisibilityApplied = false;
    applyTurnStartState(false);
  }
  // The seed and the id counter go with the world because goToTime() restores both before it
  // simulates on from a snapshot.
  m_snapshots.emplace_back(std::move(copy), playbackTime, playbackTime - length,
                           Sim::gameRandom().getSeed(), m_nextObjectId);
  return done;
}

WorldState* VorskManager::getLastTurnWorld() const {
  return m_snapshots.empty() ? m_baseWorld : m_snapshots.back().world.get();
}

// Finds the kill log of the turn that holds t; a negative t means the current playback time.
const std::vector<KillLogEntry>* VorskManager::findKillLogForTime(float t, float* outStart,
                                                                  float* outEnd,
                                                                  int* outIndex) const {
  if (t < 0.0f) t = playbackTime;
  for (std::size_t i = 0; i < m_snapshots.size(); ++i) {
    const WorldSnapshot& snapshot = m_snapshots[i];
    // The end is exclusive: with turns 0 to 5000 and 5000 to 10000, t = 5000 finds the second.
    if (!(snapshot.turnStart <= t && t < snapshot.time)) continue;
    if (outStart) *outStart = snapshot.turnStart;
    if (outEnd) *outEnd = snapshot.time;
    if (outIndex) *outIndex = static_cast<int>(i);
    return &snapshot.world->getKillLog();
  }
  // No stored turn holds t: index -1 marks the current world's log, which is null without a world.
  if (outStart) *outStart = turnStartTime;
  if (outEnd) *outEnd = turnStartTime;
  if (outIndex) *outIndex = -1;
  return m_currentWorld != nullptr ? &m_currentWorld->getKillLog() : nullptr;
}
