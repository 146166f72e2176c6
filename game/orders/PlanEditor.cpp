#include "game/orders/PlanEditor.h"

#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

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

bool PlanEditor::isPointPlaceable(float x, float y, const Trigger* zone, WorldState* world) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (zone != nullptr && !rectContainsRect(zone->rect, {x - 6.4f, y - 6.4f, 16.0f, 16.0f}))
    return false;
  if (world != nullptr && world->collectInRadius(x, y, 8.0f, false, true)) return false;
  return true;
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
