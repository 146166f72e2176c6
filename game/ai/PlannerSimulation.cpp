/*
 * Lends the match manager a planner's world for the lifetime of one object: the constructor saves
 * the live state and swaps the worlds, run steps the ticks, and the destructor undoes both.
 */
#include "game/ai/PlannerSimulation.h"

#include "game/match/VorskManager.h"
#include "platform/script/RandomGenerator.h"

PlannerSimulation::PlannerSimulation(VorskManager& match, WorldState& world)
    : m_match(match),
      m_liveWorld(nullptr),
      m_playbackTime(match.playbackTime),
      m_playing(match.playing),
      m_livePlayback(match.livePlayback),
      m_outerSimulating(match.plannerSimulating),
      m_seed(Sim::gameRandom().getSeed()),
      m_nextObjectId(match.getNextObjectId()) {
  // Deletions queued in one world are carried out while it is current.
  m_match.flushDeletedObjects();
  // Set here and not in the initialiser list, because the flush must come before the exchange.
  m_liveWorld = m_match.exchangeCurrentWorld(&world);
  m_match.plannerSimulating = true;
  m_match.livePlayback = false;
  m_match.playbackTime = 0.0f;
}

PlannerSimulation::~PlannerSimulation() {
  m_match.flushDeletedObjects();
  // The simulated world stays with its owner.
  m_match.exchangeCurrentWorld(m_liveWorld);
  m_match.playbackTime = m_playbackTime;
  m_match.playing = m_playing;
  m_match.livePlayback = m_livePlayback;
  // Restores the saved value instead of false, so that a simulation nested in another leaves the
  // outer one marked as running.
  m_match.plannerSimulating = m_outerSimulating;
  Sim::gameRandom().setSeed(m_seed);
  m_match.setNextObjectId(m_nextObjectId);
}

void PlannerSimulation::run(std::int32_t ticks) { m_match.step(ticks, false); }
