// Pather: the route finder over a world. Navigation nodes stand just outside
// the corners of every wall block; nodes that see each other are linked, and
// an A* search over those links joins a start and a goal whose straight
// corridor is blocked. A clear straight corridor is the route at once.
//
// The match's pather (the registered manager's) always works on the current
// world and game zone; other pathers get their world through setWorld.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class Trigger;
class WorldState;

// One navigation node, with the search fields of the route being found.
struct PatherNode {
  float x = 0.0f;
  float y = 0.0f;
  std::vector<PatherNode*> neighbours;  // not owned
  PatherNode* parent = nullptr;
  float g = 0.0f;  // path length from the start along the parents
  float h = 0.0f;  // straight distance to the goal
  float f = 0.0f;  // g + h
  std::uint8_t closed = 0;
  std::uint8_t open = 0;
};

class Pather {
 public:
  Pather() = default;
  ~Pather();
  Pather(const Pather&) = delete;
  Pather& operator=(const Pather&) = delete;

  // The world routes are found in. An owned world is deleted with the pather
  // or when another world is set; its wall-set link is cleared first, since
  // the wall set belongs to someone else.
  void setWorld(WorldState* world, bool owned);
  WorldState* getWorld() const { return m_world; }
  // Rebuilds the navigation graph; it stays empty during a map preview.
  void buildNodes();
  // Fills the route (start first, goal last) and answers true; false, with
  // the route empty, when the goal cannot be reached over the graph.
  bool findRoute(float x0, float y0, float x1, float y1, std::vector<Vec2>& route);

  const std::vector<std::unique_ptr<PatherNode>>& getNodes() const { return m_nodes; }
  // The last route asked for with "testPather".
  std::vector<Vec2> testRoute;
  // The zone node positions must lie in; null tests no zone.
  Trigger* zone = nullptr;

 private:
  // The match's pather follows the manager's current world and game zone.
  void refreshFromManager();
  void addCornerNode(float probeAx, float probeAy, float probeBx, float probeBy, float x, float y);
  void relax(PatherNode& p, const PatherNode& q, float goalX, float goalY);
  void endSearch();

  std::vector<std::unique_ptr<PatherNode>> m_nodes;
  std::vector<PatherNode*> m_closedList;
  std::vector<PatherNode*> m_openList;  // ascending f
  WorldState* m_world = nullptr;
  bool m_ownsWorld = false;
};
