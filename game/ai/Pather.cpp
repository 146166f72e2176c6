/*
 * Answers a two-point route when the straight corridor is clear, and an empty one otherwise.
 */
#include "game/ai/Pather.h"

#include "game/encounter/WorldState.h"
#include "game/orders/PlanEditor.h"

Pather::~Pather() {
  setWorld(nullptr, false);
}

void Pather::setWorld(WorldState* world, bool owned) {
  // Setting the same world again must not delete it, since the pointer stays in use.
  if (m_ownsWorld && m_world != world) delete m_world;
  m_world = world;
  m_ownsWorld = owned && world != nullptr;
}

bool Pather::findRoute(float x0, float y0, float x1, float y1, std::vector<Vec2>& route) {
  route.clear();
  if (!PlanEditor::isSegmentClear(x0, y0, x1, y1, m_world, false)) return false;
  route.push_back({x0, y0});
  route.push_back({x1, y1});
  return true;
}
