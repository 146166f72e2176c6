// The scene-graph registry: the one global object that keeps every added
// scene graph and through which the simulation's 32 ms tick reaches the match
// manager. It is a tickable object from static initialisation on, whether or
// not a scene graph exists, and is registered with the simulation while it
// holds at least one scene graph.
#pragma once

#include "platform/script/SimObject.h"
#include "platform/script/SimSet.h"
#include "platform/script/Tickable.h"

class t2dSceneGraph;

class SceneGraphRegistry : public SimObject, public Tickable {
 public:
  static SceneGraphRegistry& get();

  // The tick hook: one call per 32 ms boundary of simulation time; runs the
  // match manager's tick when a match manager exists.
  void processTick() override;

  // The match manager announces itself with its tick routine; the reference
  // clears when the manager is deleted.
  using MatchTick = void (*)(SimObject* matchManager);
  void setMatchManager(SimObject* matchManager, MatchTick tick);
  SimObject* getMatchManager() const { return m_matchManager.getObject(); }

  void addGraph(t2dSceneGraph* graph);
  void removeGraph(t2dSceneGraph* graph);
  const SimSet& getGraphs() const { return m_graphs; }

 private:
  SceneGraphRegistry();
  static SceneGraphRegistry s_instance;

  SimSet m_graphs;
  SimObjectRefBase m_matchManager;
  MatchTick m_matchTick = nullptr;
};
