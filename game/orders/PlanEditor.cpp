#include "game/orders/PlanEditor.h"

#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"

void PlanEditor::storeSelection(bool clear) {
  m_saved = m_current;
  m_selectionSaved = true;
  if (clear) m_current = Selection{};
}

void PlanEditor::restoreStoredSelection() {
  if (!m_selectionSaved) return;
  m_current = m_saved;
  m_selectionSaved = false;
}

Player* PlanEditor::getSelectedPlayer() const {
  WorldObject* unit = m_current.unit;
  if (unit == nullptr || !qvl::isTypeOf(*unit->getClassIdAddress(), Player::s_classRecord)) {
    return nullptr;
  }
  return static_cast<Player*>(unit);
}

void PlanEditor::forgetPlan(const Plan* plan) {
  if (m_current.plan == plan) m_current.plan = nullptr;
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

bool PlanEditor::isPointPlaceable(float x, float y, const Trigger* zone, WorldState* world) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (zone != nullptr && !rectContainsRect(zone->rect, {x - 6.4f, y - 6.4f, 16.0f, 16.0f}))
    return false;
  if (world != nullptr && world->collectInRadius(x, y, 8.0f, false, true)) return false;
  return true;
}

Vec2 PlanEditor::findPlaceablePoint(float stepX, float stepY, float x, float y,
                                    WorldState* world) {
  for (int step = 1; step <= kPlaceSearchSteps; ++step) {
    const float px = x + stepX * static_cast<float>(step);
    const float py = y + stepY * static_cast<float>(step);
    if (isPointPlaceable(px, py, nullptr, world)) return Vec2{px, py};
  }
  return Vec2{x, y};
}

bool PlanEditor::isPointPlaceableInGameZone(float x, float y) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return isPointPlaceable(x, y, nullptr, nullptr);
  return isPointPlaceable(x, y, manager->getGameZone(), manager->getCurrentWorld());
}

bool PlanEditor::isSegmentClear(float x0, float y0, float x1, float y1, WorldState* world,
                                bool firstBlockerOnly) {
  if (world == nullptr) return true;
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  float nx = 0.0f;
  float ny = 0.0f;
  if (length > 0.0f) {
    nx = -dy / length * 8.0f;
    ny = dx / length * 8.0f;
  }
  if (world->castSegment(x0 + nx, y0 + ny, x1 + nx, y1 + ny, nullptr, true, firstBlockerOnly,
                         -1.0f))
    return false;
  return !world->castSegment(x0 - nx, y0 - ny, x1 - nx, y1 - ny, nullptr, true, firstBlockerOnly,
                             -1.0f);
}
