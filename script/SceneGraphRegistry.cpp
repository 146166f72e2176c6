/*
 * Forwards each simulation tick to the match manager's routine and joins or leaves the simulation
 * as its set of graphs fills and empties.
 */
#include "script/SceneGraphRegistry.h"

#include "script/t2dSceneGraph.h"

SceneGraphRegistry SceneGraphRegistry::s_instance;

SceneGraphRegistry::SceneGraphRegistry() {
  setProcessTicks(true);
}

SceneGraphRegistry& SceneGraphRegistry::get() {
  return s_instance;
}

void SceneGraphRegistry::processTick() {
  // The reference reads null once the manager is deleted, so the stored routine is not called on a
  // dead object.
  SimObject* manager = m_matchManager.getObject();
  if (manager && m_matchTick) m_matchTick(manager);
}

void SceneGraphRegistry::setMatchManager(SimObject* matchManager, MatchTick tick) {
  m_matchManager.reset(matchManager);
  m_matchTick = tick;
}

void SceneGraphRegistry::addGraph(t2dSceneGraph* graph) {
  if (!isProperlyAdded()) registerObject();
  m_graphs.addObject(graph);
}

void SceneGraphRegistry::removeGraph(t2dSceneGraph* graph) {
  m_graphs.removeObject(graph);
  if (m_graphs.empty() && isProperlyAdded()) unregisterObject();
}
