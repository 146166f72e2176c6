/*
 * Turns a drag into a rectangular order zone of the match's encounter. begin fixes one corner, and
 * the first drag builds the trigger through createZone, which also puts it into the plan editor's
 * selection; later drags only reshape it. cancel takes the zone out of the encounter, while reset
 * merely forgets it, so the zone stays. Changes to the zone set the manager's zoneDisplayChanged
 * flag.
 */
#include "game/encounter/ZoneDrawTool.h"

#include <algorithm>

#include "game/encounter/Encounter.h"
#include "game/encounter/OrderZones.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

namespace {

// The point clamped into the match's game zone (unchanged without one).
Vec2 clampToGameZone(Vec2 point) {
  VorskManager* manager = VorskManager::getInstance();
  const Trigger* zone = manager != nullptr ? manager->getGameZone() : nullptr;
  if (zone == nullptr) return point;
  const RectF& r = zone->rect;
  return {std::clamp(point.x, r.x, r.right()), std::clamp(point.y, r.y, r.bottom())};
}

void removeFromEncounter(const Trigger* zone) {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  if (encounter == nullptr || zone == nullptr) return;
  // Removal goes by the zone's name, not by its pointer.
  encounter->removeTriggerByName(zone->name);
  manager->zoneDisplayChanged = true;
}

RectF spanned(float x0, float y0, float x1, float y1) {
  const float left = std::min(x0, x1);
  const float top = std::min(y0, y1);
  // The corners may come in any order: (50, 80) and (20, 100) give x 20, y 80, width 30 and height
  // 20.
  return {left, top, std::max(x0, x1) - left, std::max(y0, y1) - top};
}

}  // namespace

void ZoneDrawTool::begin(Vec2 point) {
  if (m_dragging && m_zone != nullptr) removeFromEncounter(m_zone);
  m_dragging = true;
  const Vec2 p = clampToGameZone(point);
  m_x0 = m_x1 = p.x;
  m_y0 = m_y1 = p.y;
  m_zone = nullptr;
}

void ZoneDrawTool::drag(Vec2 point) {
  const Vec2 p = clampToGameZone(point);
  m_x1 = p.x;
  m_y1 = p.y;
  // Without an encounter createZone leaves m_zone null, so the next move tries again.
  if (m_zone == nullptr)
    createZone();
  else
    m_zone->setRect(spanned(m_x0, m_y0, m_x1, m_y1));
  if (VorskManager* manager = VorskManager::getInstance()) manager->zoneDisplayChanged = true;
}

void ZoneDrawTool::createZone() {
  VorskManager* manager = VorskManager::getInstance();
  Encounter* encounter = manager != nullptr ? manager->getEncounter() : nullptr;
  if (encounter == nullptr) return;
  Trigger* zone = makeOrderZone(spanned(m_x0, m_y0, m_x1, m_y1));
  if (zone == nullptr) return;
  if (PlanEditor* editor = VorskManager::getPlanEditor()) {
    PlanEditor::Selection selection = editor->getSelection();
    selection.zone = zone;
    // When the selection carries a slot, the pointer it refers to gets the new zone as well.
    if (selection.zoneSlot != nullptr) *selection.zoneSlot = zone;
    editor->select(selection);
  }
  encounter->addTrigger(zone);
  m_zone = zone;
  manager->zoneDisplayChanged = true;
}

void ZoneDrawTool::cancel() {
  if (m_dragging && m_zone != nullptr) removeFromEncounter(m_zone);
  if (m_dragging) m_zone = nullptr;
  m_dragging = false;
}

void ZoneDrawTool::reset() {
  m_dragging = false;
  m_zone = nullptr;
}
