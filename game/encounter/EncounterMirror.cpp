// Mirroring an encounter about its game zone's vertical centre line.
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"

namespace {

// Reflects x about the line at m / 2, so applying it twice restores the old place.
void mirrorWaypoint(Waypoint& w, float m) {
  w.x = m - w.x;
  w.changed = 1;
}

void mirrorPlan(Plan& plan, float m) {
  for (PlanEdge* edge : plan.edges) {
    Waypoint& start = edge->getStartWaypoint();
    Waypoint& end = edge->getEndWaypoint();
    mirrorWaypoint(start, m);
    // An edge may start and end at the same waypoint; mirroring that one twice would put it back
    // where it was.
    if (&end != &start) mirrorWaypoint(end, m);
    for (OrderStack* stack : edge->stacks) {
      for (Order* order : stack->orders) order->mirrorX(m);
    }
  }
}

}  // namespace

void Encounter::mirror() {
  // Only the first call has an effect. Without a game zone the flag stays clear too, so a later
  // call can still mirror.
  if (mirrored != 0) return;
  const Trigger* zone = nullptr;
  for (const Trigger* trigger : m_triggers) {
    if (trigger->gameZone) {
      zone = trigger;
      break;
    }
  }
  if (zone == nullptr) return;
  // Twice the centre line's x: a zone at x 10 with width 100 gives 120, so a point at 30 moves to
  // 90.
  const float m = 2.0f * zone->rect.x + zone->rect.width;
  mirrored = 1;
  for (WallBlock* wall : m_walls.getWalls()) {
    RectF box = wall->getBox();
    // The old right edge becomes the new left edge, hence the width: with m 120, a box from 20 to
    // 30 ends up from 90 to 100.
    box.x = m - box.x - box.width;
    wall->setRect(box);
  }
  // The grid was built over the old places.
  m_walls.dropGrid();
  for (Trigger* trigger : m_triggers) trigger->rect.x = m - trigger->rect.x - trigger->rect.width;
  for (RectF& room : m_rooms) room.x = m - room.x - room.width;
  const TutorialManager_c* tutorial = getTutorialManager();
  const bool inTutorial = tutorial != nullptr && tutorial->IsInTutorial();
  for (EncounterPlayerEntry* entry : m_playerEntries) {
    if (entry->plan != nullptr) mirrorPlan(*entry->plan, m);
    if (inTutorial) entry->unit->setHeading(-entry->unit->getHeading());
  }
}
