/*
 * Builds a graph of nodes around wall corners and searches it for routes. buildNodes must run
 * again when walls change, since findRoute refreshes the world pointer but not the nodes. The
 * search marks live in the shared nodes and lists, so one pather runs one search at a time, and
 * endSearch clears the marks before the next.
 */
#include "game/sim/Pather.h"

#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

namespace {

// A probe point beside a corner is free when no object comes within this.
constexpr float kProbeRadius = 4.0f;

// Without a world every segment is clear.
bool segmentClear(WorldState* world, float x0, float y0, float x1, float y1, bool firstOnly) {
  return world == nullptr || world->isSegmentClear(x0, y0, x1, y1, firstOnly);
}

}  // namespace

Pather::~Pather() {
  setWorld(nullptr, false);
}

void Pather::setWorld(WorldState* world, bool owned) {
  // Setting the same world again must not delete it; only the ownership flag changes then.
  if (m_ownsWorld && m_world != nullptr && m_world != world) {
    m_world->setWallsLink(nullptr);
    delete m_world;
  }
  m_world = world;
  m_ownsWorld = owned && world != nullptr;
}

void Pather::refreshFromManager() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || VorskManager::getPather() != this) return;
  setWorld(manager->getCurrentWorld(), false);
  zone = manager->getGameZone();
}

void Pather::addCornerNode(float probeAx, float probeAy, float probeBx, float probeBy, float x,
                           float y) {
  if (m_world->collectInRadius(probeAx, probeAy, kProbeRadius, false, true)) return;
  if (m_world->collectInRadius(probeBx, probeBy, kProbeRadius, false, true)) return;
  if (!m_world->isPointPlaceable(x, y, zone)) return;
  auto node = std::make_unique<PatherNode>();
  node->x = x;
  node->y = y;
  m_nodes.push_back(std::move(node));
}

void Pather::buildNodes() {
  m_nodes.clear();
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr && manager->isInMapPreview) return;
  refreshFromManager();
  if (m_world == nullptr || m_world->getWalls() == nullptr) return;
  for (const WallBlock* wall : m_world->getWalls()->getWalls()) {
    const RectF& b = wall->getBox();
    const float r = b.x + b.width;
    const float d = b.y + b.height;
    // For a box at x 100, y 200, width 50, height 20, this corner probes (100, 195) and (95, 200)
    // and puts its node at (92, 192).
    addCornerNode(b.x, b.y - 5, b.x - 5, b.y, b.x - 8, b.y - 8);
    addCornerNode(r, b.y - 5, r + 5, b.y, r + 9, b.y - 9);
    addCornerNode(r, d + 5, r + 5, d, r + 9, d + 9);
    addCornerNode(b.x, d + 5, b.x - 5, d, b.x - 9, d + 9);
  }
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    PatherNode& a = *m_nodes[i];
    // Starting at i + 1 tests each pair once, so both directions are linked here. The raw pointers
    // hold until m_nodes is cleared, as each node has its own allocation.
    for (std::size_t j = i + 1; j < m_nodes.size(); ++j) {
      PatherNode& b = *m_nodes[j];
      if (!segmentClear(m_world, a.x, a.y, b.x, b.y, true)) continue;
      a.neighbours.push_back(&b);
      b.neighbours.push_back(&a);
    }
  }
}

void Pather::relax(PatherNode& p, const PatherNode& q, float goalX, float goalY) {
  if (p.closed != 0) return;
  const float h = distanceBetween({p.x, p.y}, {goalX, goalY});
  const float g = distanceBetween({p.x, p.y}, {q.x, q.y}) + q.g;
  // From a start at (0, 0) through a node at (30, 40) to a goal at (30, 100), g is 50, h is 60 and
  // f is 110.
  const float f = g + h;
  if (p.open != 0) {
    // h + g is the f stored earlier, so only a shorter path replaces it. The node leaves the list
    // first because its sorted place changes.
    if (!(f < p.h + p.g)) return;
    std::erase(m_openList, &p);
  }
  p.parent = const_cast<PatherNode*>(&q);
  p.h = h;
  p.g = g;
  p.f = f;
  p.open = 1;
  auto place = m_openList.begin();
  while (place != m_openList.end() && !((*place)->f > f)) ++place;
  // Goes in after entries of equal f, so ties are taken in the order they were added.
  m_openList.insert(place, &p);
}

void Pather::endSearch() {
  for (const std::unique_ptr<PatherNode>& node : m_nodes) {
    // parent, g, h and f stay stale; relax reads the old g and h only for an open node and
    // rewrites them all on opening one.
    node->closed = 0;
    node->open = 0;
  }
  m_openList.clear();
  m_closedList.clear();
}

bool Pather::findRoute(float x0, float y0, float x1, float y1, std::vector<Vec2>& route) {
  refreshFromManager();
  route.clear();
  if (segmentClear(m_world, x0, y0, x1, y1, false)) {
    route.push_back({x0, y0});
    route.push_back({x1, y1});
    return true;
  }
  // The start is a local outside the graph, marked closed; its null parent ends the walk back
  // along the route.
  PatherNode start;
  start.x = x0;
  start.y = y0;
  start.closed = 1;
  m_closedList.push_back(&start);
  for (const std::unique_ptr<PatherNode>& node : m_nodes) {
    if (segmentClear(m_world, x0, y0, node->x, node->y, true))
      relax(*node, start, x1, y1);
  }
  PatherNode* last = nullptr;
  while (!m_openList.empty()) {
    PatherNode* q = m_openList.front();
    m_openList.erase(m_openList.begin());
    q->open = 0;
    q->closed = 1;
    m_closedList.push_back(q);
    // The goal is not a node either. Once the taken node sees it, f is the full route length
    // through that node, and the other open nodes have no smaller f.
    if (segmentClear(m_world, q->x, q->y, x1, y1, true)) {
      last = q;
      break;
    }
    for (PatherNode* neighbour : q->neighbours) relax(*neighbour, *q, x1, y1);
  }
  // Runs on failure too, and leaves the parent links that the walk below follows.
  endSearch();
  if (last == nullptr) return false;
  std::vector<Vec2> reversed;
  reversed.push_back({x1, y1});
  for (const PatherNode* node = last; node != nullptr; node = node->parent)
    reversed.push_back({node->x, node->y});
  route.assign(reversed.rbegin(), reversed.rend());
  return true;
}
