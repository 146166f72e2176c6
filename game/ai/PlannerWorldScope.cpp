#include "game/ai/PlannerWorldScope.h"

#include "game/encounter/Encounter.h"
#include "game/encounter/WorldState.h"
#include "platform/script/RandomGenerator.h"

PlannerWorldScope::PlannerWorldScope(VorskManager& manager, const WorldState& source)
    : m_manager(manager),
      m_world(std::make_unique<WorldState>()),
      m_playbackTime(manager.playbackTime),
      m_playing(manager.playing),
      m_livePlayback(manager.livePlayback),
      m_gameOver(manager.isGameOver()),
      m_checkEndCons(manager.getCheckEndCons()),
      m_seed(Sim::gameRandom().getSeed()),
      m_nextObjectId(manager.getNextObjectId()),
      m_observer(manager.takeTickHashObserver()) {
  if (const PlanEditor* editor = VorskManager::getPlanEditor())
    m_selection = editor->getSelection();
  if (const Encounter* encounter = manager.getEncounter())
    m_replayStartTime = encounter->replayStartTime;
  // The deletion queue holds objects of the current world only: what the live
  // world queued goes now, while it is current, and what the copy queued goes
  // before the live world returns.
  manager.flushDeletedObjects();
  source.copyTo(*m_world);
  m_liveWorld = manager.exchangeCurrentWorld(m_world.get());
  manager.setCheckEndCons(false);
  // A planner's world makes no sounds, effects or statistics.
  manager.livePlayback = false;
}

PlannerWorldScope::~PlannerWorldScope() {
  m_manager.flushDeletedObjects();
  m_manager.exchangeCurrentWorld(m_liveWorld);
  // Deleting a world clears the editor's selection, which belongs to the live one.
  m_world.reset();
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->select(m_selection);
  if (Encounter* encounter = m_manager.getEncounter()) encounter->replayStartTime = m_replayStartTime;
  m_manager.playbackTime = m_playbackTime;
  m_manager.playing = m_playing;
  m_manager.livePlayback = m_livePlayback;
  m_manager.setGameOver(m_gameOver);
  m_manager.setCheckEndCons(m_checkEndCons);
  Sim::gameRandom().setSeed(m_seed);
  m_manager.setNextObjectId(m_nextObjectId);
  m_manager.setTickHashObserver(std::move(m_observer));
}
