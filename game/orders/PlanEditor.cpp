#include "game/encounter/WorldLookups.h"
#include "game/orders/PlanEditor.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"

void PlanEditor::storeSelection(bool clear) {
  // A selection already kept is the one to bring back: a second world going
  // before the restore would otherwise keep the empty selection over it.
  if (!m_selectionSaved) {
    m_saved = m_current;
    m_savedPlace.assign(m_place);
    const Player* unit = m_place.getUnit();
    m_savedUnitIsPlayer = unit != nullptr;
    m_savedUnitId = unit != nullptr ? unit->getId() : -1;
    m_selectionSaved = true;
  }
  if (clear) clearSelection();
}

void PlanEditor::restoreStoredSelection(const WorldState* world) {
  if (!m_selectionSaved) return;
  m_selectionSaved = false;
  // The kept plan may have gone since: its weak reference in the kept place
  // knows, the plain pointer does not.
  m_current = m_saved;
  m_place.assign(m_savedPlace);
  m_current.plan = m_place.getPlan();
  if (!m_savedUnitIsPlayer) return;
  // A rebuilt world holds copies of the units: the unit is found again by
  // its id. Without it the plan goes too, so that no edit of the plan
  // passes without its unit.
  WorldObject* object = world != nullptr ? world->getUnitById(m_savedUnitId) : nullptr;
  Player* unit = object != nullptr && qvl::isTypeOf(*object->getClassIdAddress(), Player::s_classRecord)
                     ? static_cast<Player*>(object)
                     : nullptr;
  if (unit == nullptr) {
    clearSelection();
    return;
  }
  m_current.unit = unit;
  m_place.setUnit(unit);
}

Player* PlanEditor::getSelectedPlayer() const {
  WorldObject* unit = m_current.unit;
  if (unit == nullptr || !qvl::isTypeOf(*unit->getClassIdAddress(), Player::s_classRecord)) {
    return nullptr;
  }
  return static_cast<Player*>(unit);
}

void PlanEditor::forgetPlan(const Plan* plan) {
  if (m_current.plan != plan) return;
  m_current.plan = nullptr;
  m_place.clear();
  m_place.setUnit(getSelectedPlayer());
}

bool PlanEditor::isPlanFull(std::int32_t* count, std::int32_t n) const {
  const Plan* plan = m_current.plan;
  const Player* unit = getSelectedPlayer();
  const PlanProgress* progress = unit != nullptr ? unit->getFirstPlanProgress() : nullptr;
  if (plan == nullptr || progress == nullptr) return false;
  const std::int32_t beyond = plan->edges.Count() - progress->edgeIndex;
  if (count != nullptr) *count = beyond;
  return beyond + n >= 100;
}

bool PlanEditor::isPointPlaceableInGameZone(float x, float y) {
  VorskManager* manager = VorskManager::getInstance();
  WorldState* world = currentMatchWorld();
  const Trigger* zone = manager != nullptr ? manager->getGameZone() : nullptr;
  return world != nullptr ? world->isPointPlaceable(x, y, zone)
                          : WorldState::isPointInPlacementZone(x, y, zone);
}

bool PlanEditor::isCorridorClear(float x0, float y0, float x1, float y1) {
  WorldState* world = currentMatchWorld();
  return world == nullptr || world->isSegmentClear(x0, y0, x1, y1, true);
}

namespace {

constexpr float kFreeSpotHalfSize = 10.0f;
constexpr float kNudgeRadius = 8.0f;
constexpr float kNudgeClearance = 12.0f;
constexpr int kNudgeMoves = 10;

// The box moved (not resized) to lie inside the zone, margin away from its
// sides; a box wider than the zone's inner part keeps its left (top) side on
// the margin.
RectF clampInside(RectF box, const RectF& zone, float margin) {
  const float right = zone.right() - margin - box.width;
  const float bottom = zone.bottom() - margin - box.height;
  box.x = std::max(std::min(box.x, right), zone.x + margin);
  box.y = std::max(std::min(box.y, bottom), zone.y + margin);
  return box;
}

const WorldObject* firstWall(const RayHitBuffer& hits) {
  for (const RayHit& hit : hits) {
    if (hit.object != nullptr && hit.object->isWall()) return hit.object;
  }
  return nullptr;
}

}  // namespace

bool PlanEditor::findFreeSpot(float x, float y, bool reuseHits, Vec2& out) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  VorskManager* manager = VorskManager::getInstance();
  WorldState* world = currentMatchWorld();
  const Trigger* zone = manager != nullptr ? manager->getGameZone() : nullptr;
  RectF box{x - kFreeSpotHalfSize, y - kFreeSpotHalfSize, 2 * kFreeSpotHalfSize,
            2 * kFreeSpotHalfSize};
  // Left, right, up, down: each push direction is used at most once.
  bool used[4] = {false, false, false, false};
  bool first = true;
  for (;;) {
    bool moved = false;
    if (zone != nullptr && !rectContainsRect(zone->rect, box)) {
      box = clampInside(box, zone->rect, 1.0f);
      moved = true;
    }
    const bool reuse = first && reuseHits && !moved;
    first = false;
    if (world != nullptr && !reuse) world->collectInRect(box, false, false);
    if (world == nullptr || world->getHitBuffer().empty()) {
      out = {box.x + kFreeSpotHalfSize, box.y + kFreeSpotHalfSize};
      return true;
    }
    const WorldObject* wall = firstWall(world->getHitBuffer());
    if (wall == nullptr) return false;
    const RectF& w = wall->getBox();
    const float overlaps[4] = {box.right() - w.x, w.right() - box.x, box.bottom() - w.y,
                               w.bottom() - box.y};
    int best = -1;
    for (int d = 0; d < 4; ++d) {
      if (!used[d] && (best < 0 || overlaps[d] < overlaps[best])) best = d;
    }
    if (best < 0) return false;
    used[best] = true;
    const float push = overlaps[best] + 1.0f;
    if (best == 0) box.x -= push;
    if (best == 1) box.x += push;
    if (best == 2) box.y -= push;
    if (best == 3) box.y += push;
  }
}

Vec2 PlanEditor::nudgeOutOfBlocks(float fallbackX, float fallbackY, float x, float y,
                                  bool ownHalfOnly, WorldState* world) {
  Vec2 point{x, y};
  if (world == nullptr) return point;
  for (int move = 0;; ++move) {
    if (!world->collectInRadius(point.x, point.y, kNudgeRadius, false, false)) return point;
    const WorldObject* wall = firstWall(world->getHitBuffer());
    if (wall == nullptr || move == kNudgeMoves) return Vec2{fallbackX, fallbackY};
    const RectF& w = wall->getBox();
    const bool leftHalf = point.x < w.x + w.width * 0.5f;
    const bool topHalf = point.y < w.y + w.height * 0.5f;
    // Distances to the four sides: left, right, top, bottom.
    const float distances[4] = {std::fabs(point.x - w.x), std::fabs(w.right() - point.x),
                                std::fabs(point.y - w.y), std::fabs(w.bottom() - point.y)};
    const bool allowed[4] = {!ownHalfOnly || leftHalf, !ownHalfOnly || !leftHalf,
                             !ownHalfOnly || topHalf, !ownHalfOnly || !topHalf};
    int best = -1;
    for (int side = 0; side < 4; ++side) {
      if (allowed[side] && (best < 0 || distances[side] < distances[best])) best = side;
    }
    if (best == 0) point.x = w.x - kNudgeClearance;
    if (best == 1) point.x = w.right() + kNudgeClearance;
    if (best == 2) point.y = w.y - kNudgeClearance;
    if (best == 3) point.y = w.bottom() + kNudgeClearance;
  }
}
