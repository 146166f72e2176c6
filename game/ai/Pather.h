// Pather: the route finder over a world. It answers the straight line when the
// corridor from start to goal is clear; the node search for blocked lines
// comes with the path finder's full version.
#pragma once

#include <vector>

#include "game/encounter/PlaneTypes.h"

class Trigger;
class WorldState;

class Pather {
 public:
  Pather() = default;
  ~Pather();
  Pather(const Pather&) = delete;
  Pather& operator=(const Pather&) = delete;

  // The world routes are found in; an owned world is deleted with the pather
  // or when another world is set.
  void setWorld(WorldState* world, bool owned);
  WorldState* getWorld() const { return m_world; }
  // Fills the route (start and goal) and answers true when the corridor is
  // clear; false ("no route") otherwise.
  bool findRoute(float x0, float y0, float x1, float y1, std::vector<Vec2>& route);

  Trigger* zone = nullptr;

 private:
  WorldState* m_world = nullptr;
  bool m_ownsWorld = false;
};
