#include "game/ai/PlannerWorldScope.h"

#include "game/encounter/WorldState.h"

PlannerWorldScope::PlannerWorldScope(VorskManager& manager, const WorldState& source)
    : m_manager(manager),
      m_world(std::make_unique<WorldState>()),
      m_playbackTime(manager.playbackTime),
      m_playing(manager.playing),
      m_gameOver(manager.isGameOver()),
      m_checkEndCons(manager.getCheckEndCons()),
      m_nextObjectId(manager.getNextObjectId()),
      m_observer(manager.takeTickHashObserver()) {
  if (const PlanEditor* editor = VorskManager::getPlanEditor())
    m_selection = editor->getSelection();
  // The deletion queue holds objects of the current world only: what the live
  // world queued goes now, while it is current, and what the copy queued goes
  // before the live world returns.
  manager.flushDeletedObjects();
  source.copyTo(*m_world);
  m_liveWorld = manager.exchangeCurrentWorld(m_world.get());
  manager.setCheckEndCons(false);
}

PlannerWorldScope::~PlannerWorldScope() {
  m_manager.flushDeletedObjects();
  m_manager.exchangeCurrentWorld(m_liveWorld);
  // Deleting a world clears the editor's selection, which belongs to the live one.
  m_world.reset();
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->select(m_selection);
  m_manager.playbackTime = m_playbackTime;
  m_manager.playing = m_playing;
  m_manager.setGameOver(m_gameOver);
  m_manager.setCheckEndCons(m_checkEndCons);
  m_manager.setNextObjectId(m_nextObjectId);
  m_manager.setTickHashObserver(std::move(m_observer));
}
