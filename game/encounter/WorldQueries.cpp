// The spatial queries of WorldState: point, rectangle and radius queries and
// segment casts over units, world objects and walls.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

namespace {

// Candidate lists: one for the main-thread point and rectangle queries, one
// per worker slot for the queries that workers run.
std::vector<WorldObject*>& mainCandidates() {
  // The list is cleared but keeps its memory for the next query. The reference is good only until
  // the next call, so a query must not start another one of this kind while it walks the list.
  static std::vector<WorldObject*> s_list;
  s_list.clear();
  return s_list;
}

std::vector<WorldObject*>& slotCandidates() {
  static std::array<std::vector<WorldObject*>, WallGrid::kScratchSlots> s_lists;
  // The slot is used as an index without a range check, so worldQuerySlot must stay below
  // kScratchSlots. Two queries that run at once need different slots, or they would overwrite each
  // other's candidates.
  std::vector<WorldObject*>& list = s_lists[static_cast<std::size_t>(worldQuerySlot())];
  list.clear();
  return list;
}

// Compares addresses, so a null ignored object leaves nothing out.
bool inPlay(const WorldObject* object, const WorldObject* ignored) {
  return object != ignored && !object->isQueryExcluded();
}

void appendUnitsAndObjects(std::vector<WorldObject*>& list, const std::vector<WorldObject*>& units,
                           const std::vector<WorldObject*>& objects, const WorldObject* ignored) {
  for (WorldObject* unit : units) {
    if (inPlay(unit, ignored)) list.push_back(unit);
  }
  for (WorldObject* object : objects) {
    if (inPlay(object, ignored)) list.push_back(object);
  }
}

bool passesWallsOnly(const WorldObject* candidate, bool wallsOnly) {
  return !wallsOnly || (candidate != nullptr && candidate->isWall());
}

// Reserves up front, so that a buffer does not grow in small steps while hits are added. A buffer
// that already has the room is left alone.
void ensureCapacity(RayHitBuffer& hits) {
  if (hits.capacity() < WorldState::kHitBufferCapacity)
    hits.reserve(WorldState::kHitBufferCapacity);
}

}  // namespace

void WorldState::collectAllCandidates(std::vector<WorldObject*>& list, const WorldObject* ignored,
                                      bool wallsOnly) const {
  // Units come first, then objects, then walls. castCandidates keeps this order among hits at
  // equal distance, so changing it changes which of them is reported first.
  if (!wallsOnly) appendUnitsAndObjects(list, m_units, m_objects, ignored);
  if (m_walls == nullptr) return;
  for (WallBlock* wall : m_walls->getWalls()) {
    if (wall != ignored) list.push_back(wall);
  }
}

// The grid narrows down the walls only; every unit and object in play is added wherever it stands,
// so callers still have to test each box. Without a grid no wall is added at all, which is why
// callers check for one first and otherwise use collectAllCandidates. The segment and rectangle
// variants work the same way.
void WorldState::collectCandidatesAtPoint(std::vector<WorldObject*>& list,
                                          const WorldObject* ignored, float x, float y,
                                          bool wallsOnly) const {
  if (!wallsOnly) appendUnitsAndObjects(list, m_units, m_objects, ignored);
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    m_walls->getGrid()->wallsAt(x, y, list, ignored);
}

void WorldState::collectCandidatesAlongSegment(std::vector<WorldObject*>& list,
                                               const WorldObject* ignored, float x0, float y0,
                                               float x1, float y1, bool wallsOnly) const {
  if (!wallsOnly) appendUnitsAndObjects(list, m_units, m_objects, ignored);
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    m_walls->getGrid()->wallsAlongSegment(x0, y0, x1, y1, list, ignored);
}

void WorldState::collectCandidatesInRect(std::vector<WorldObject*>& list,
                                         const WorldObject* ignored, const RectF& rect,
                                         bool wallsOnly) const {
  if (!wallsOnly) appendUnitsAndObjects(list, m_units, m_objects, ignored);
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    m_walls->getGrid()->wallsInRect(rect.x, rect.y, rect.width, rect.height, list, ignored);
}

bool WorldState::collectAtPoint(float x, float y, bool wallsOnly) {
  m_hitBuffer.clear();
  std::vector<WorldObject*>& candidates = mainCandidates();
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    collectCandidatesAtPoint(candidates, nullptr, x, y, false);
  else
    collectAllCandidates(candidates, nullptr, false);
  for (WorldObject* candidate : candidates) {
    // Everything is gathered first and filtered here by class, so a wall-class object in the
    // object list is kept as well. collectInRadius passes wallsOnly on to the gathering instead,
    // and then never looks at the object list.
    if (!passesWallsOnly(candidate, wallsOnly)) continue;
    const RectF& box = candidate->getBox();
    // A point on the edge is a miss: a box from 0 to 16 does not contain x = 16.
    if (box.containsStrictly(x, y)) m_hitBuffer.push_back(RayHit{0.0f, candidate, {}, {}});
  }
  return !m_hitBuffer.empty();
}

bool WorldState::collectInRect(const RectF& rect, bool wallsOnly, bool bypassGrid) {
  m_hitBuffer.clear();
  // The buffer is already empty at this point, so a refused rectangle does not leave the hits of
  // an earlier query to be read by mistake.
  if (!rect.isWellFormed()) return false;
  std::vector<WorldObject*>& candidates = mainCandidates();
  if (!bypassGrid && m_walls != nullptr && m_walls->getGrid() != nullptr)
    collectCandidatesInRect(candidates, nullptr, rect, false);
  else
    collectAllCandidates(candidates, nullptr, false);
  for (WorldObject* candidate : candidates) {
    if (!passesWallsOnly(candidate, wallsOnly)) continue;
    RectF overlap = candidate->getBox();
    if (rectIntersect(overlap, rect)) m_hitBuffer.push_back(RayHit{0.0f, candidate, {}, {}});
  }
  return !m_hitBuffer.empty();
}

bool WorldState::collectInRadius(float x, float y, float radius, bool wallsOnly, bool stopAtFirst) {
  m_hitBuffer.clear();
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius)) return false;
  std::vector<WorldObject*>& candidates = slotCandidates();
  // The square around the circle is enough for the grid, since a box closer than the radius has to
  // overlap it. The exact test follows below.
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    collectCandidatesInRect(candidates, nullptr, {x - radius, y - radius, 2 * radius, 2 * radius},
                            wallsOnly);
  else
    collectAllCandidates(candidates, nullptr, wallsOnly);
  const float radiusSq = radius * radius;
  for (WorldObject* candidate : candidates) {
    const RectF& box = candidate->getBox();
    // Clamping gives the point of the box nearest to the centre. With a box from 10 to 26 and x =
    // 5, cx is 10 and the distance on that axis is 5; inside the box the distance is 0.
    const float cx = std::min(std::max(x, box.x), box.x + box.width);
    const float cy = std::min(std::max(y, box.y), box.y + box.height);
    const float distanceSq = static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy));
    // A box exactly one radius away does not count: at radius 8 and distance 8 the test is 64 <
    // 64.
    if (distanceSq < radiusSq) {
      m_hitBuffer.push_back(RayHit{0.0f, candidate, {}, {}});
      // This is the first hit in candidate order, not the nearest one.
      if (stopAtFirst) return true;
    }
  }
  return !m_hitBuffer.empty();
}

// Appends to the hits without clearing them, so callers must pass an empty buffer, or old entries
// would be sorted in and make the result true. On return the hits run from the start of the
// segment to its end.
bool WorldState::castCandidates(RayHitBuffer& hits, const std::vector<WorldObject*>& candidates,
                                float x0, float y0, float x1, float y1, float unitRadius) const {
  VorskManager* manager = VorskManager::getInstance();
  // -1 is the value that turns the unit squares off and is compared exactly, so callers have to
  // pass -1.0f itself. Outside action mode the radius has no effect.
  const bool squareUnits = manager != nullptr && manager->actionMode && unitRadius != -1.0f;
  for (WorldObject* candidate : candidates) {
    if (candidate->isCastExcluded()) continue;
    RectF box = candidate->getBox();
    if (squareUnits && candidate->getType() == kTypeUnit) {
      // The square keeps the centre of the unit's box and replaces its size: a box from 10 to 26
      // with a radius of 5 becomes 13 to 23. Only the local copy changes, not the unit.
      const float cx = box.x + box.width * 0.5f;
      const float cy = box.y + box.height * 0.5f;
      box = {cx - unitRadius, cy - unitRadius, 2 * unitRadius, 2 * unitRadius};
    }
    RayHit hit;
    if (segmentIntersectsRect(box, {x0, y0}, {x1, y1}, hit.t, hit.normal, hit.point)) {
      hit.object = candidate;
      hits.push_back(hit);
    }
  }
  if (hits.empty()) return false;
  // Equal distances keep candidate order, so a world and its copy agree.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.t < b.t; });
  return true;
}

bool WorldState::castSegmentInto(RayHitBuffer& hits, float x0, float y0, float x1, float y1,
                                 const WorldObject* ignored, bool wallsOnly, bool firstOnly,
                                 float unitRadius) {
  std::vector<WorldObject*>& candidates = slotCandidates();
  hits.clear();
  ensureCapacity(hits);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return false;
  // In this mode the answer is only yes or no: the hits stay empty even when it is true, and
  // unitRadius is not used. Callers that need the object, distance or normal must pass false for
  // firstOnly.
  if (firstOnly) return findFirstBlocker(x0, y0, x1, y1, ignored, wallsOnly) != nullptr;
  if (m_walls != nullptr && m_walls->getGrid() != nullptr)
    collectCandidatesAlongSegment(candidates, ignored, x0, y0, x1, y1, wallsOnly);
  else
    collectAllCandidates(candidates, ignored, wallsOnly);
  return castCandidates(hits, candidates, x0, y0, x1, y1, unitRadius);
}

bool WorldState::castSegmentPlain(RayHitBuffer& hits, float x0, float y0, float x1, float y1,
                                  const WorldObject* ignored, bool wallsOnly, float unitRadius) {
  std::vector<WorldObject*>& candidates = slotCandidates();
  hits.clear();
  ensureCapacity(hits);
  // Goes past the grid on purpose of the call, so the work grows with the number of walls in the
  // world rather than with those near the segment.
  collectAllCandidates(candidates, ignored, wallsOnly);
  return castCandidates(hits, candidates, x0, y0, x1, y1, unitRadius);
}

// The hits land in the world's own buffer, which the next query on this world clears. Queries that
// run at the same time on one world need castSegmentInto with a buffer each, since only the
// candidate lists are separate per slot.
bool WorldState::castSegment(float x0, float y0, float x1, float y1, const WorldObject* ignored,
                             bool wallsOnly, bool firstOnly, float unitRadius) {
  return castSegmentInto(m_hitBuffer, x0, y0, x1, y1, ignored, wallsOnly, firstOnly, unitRadius);
}

bool WorldState::castBetweenRects(const RectF& a, const RectF& b, const WorldObject* ignored,
                                  float unitRadius, bool wallsOnly, RayHitBuffer* hits) {
  // The segment joins the two centres: boxes 16 wide at x = 0 and x = 100 give a cast from 8 to
  // 108. The world's own buffer takes the hits when the caller passes none.
  return castSegmentInto(hits ? *hits : m_hitBuffer, a.x + a.width * 0.5f, a.y + a.height * 0.5f,
                         b.x + b.width * 0.5f, b.y + b.height * 0.5f, ignored, wallsOnly, false,
                         unitRadius);
}

// Returns the first match in search order, not the one nearest to the start: a unit at the far end
// is returned before walls are even looked at. That is enough to tell whether the segment is
// blocked, and it saves the sorting. Boxes are used as they are, without the unit squares of
// castCandidates.
WorldObject* WorldState::findFirstBlocker(float x0, float y0, float x1, float y1,
                                          const WorldObject* ignored, bool wallsOnly) {
  auto touches = [&](const WorldObject* object) {
    const RectF& b = object->getBox();
    return segmentTouchesBox(b.x, b.y, b.x + b.width, b.y + b.height, x0, y0, x1, y1);
  };
  if (!wallsOnly) {
    for (WorldObject* unit : m_units) {
      if (inPlay(unit, ignored) && !unit->isCastExcluded() && touches(unit)) return unit;
    }
    for (WorldObject* object : m_objects) {
      if (inPlay(object, ignored) && touches(object)) return object;
    }
  }
  if (m_walls == nullptr) return nullptr;
  // With a grid its answer is final, and a null from it means that no wall blocks. The loop below
  // serves only worlds whose wall set has no grid.
  if (m_walls->getGrid() != nullptr)
    return m_walls->getGrid()->firstWallOnSegment(x0, y0, x1, y1, ignored, false);
  for (WallBlock* wall : m_walls->getWalls()) {
    if (wall != ignored && touches(wall)) return wall;
  }
  return nullptr;
}
