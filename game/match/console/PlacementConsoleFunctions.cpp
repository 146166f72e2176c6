// The console functions that set a side's units out at the start of a match:
// in rows inside a zone, in two columns at the game zone's sides, or in one
// column inside the side's move zone. Each moves the unit and the start of its
// first plan together.
#include <cstdio>
#include <string>

#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"

CONSOLE_FILE(Con::registerPlacementConsoleFunctions);

namespace {

// Rows start this far inside the zone, a unit apart.
constexpr float kZoneInset = 10.0f;
constexpr float kUnitSpacing = 40.0f;
// A row ends once the next place comes this near the zone's right edge.
constexpr float kRowEndMargin = 25.0f;
// The columns of the game-zone sides stand this far inside it.
constexpr float kColumnInset = 40.0f;
constexpr float kMoveZoneInsetX = 20.0f;

// (side, triggerName): the side's units, alive or not, in rows inside the zone.
const char* moveTeamUnitsIntoZone(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  VorskManager* m = VorskManager::getInstance();
  const Trigger* zone = m != nullptr ? m->findTriggerByName(StringTable::insert(argv[2])) : nullptr;
  if (zone == nullptr) {
    logConsoleRefusal(argv[0], std::string("Could not find trigger: ") + argv[2]);
    return "";
  }
  WorldState* world = m->getCurrentWorld();
  if (world == nullptr) return "";
  const RectF& rect = zone->rect;
  float x = rect.x + kZoneInset;
  float y = rect.y + kZoneInset;
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->getTeam() != side) continue;
    unit->moveToWithPlan(x, y);
    x += kUnitSpacing;
    if (x > rect.x + rect.width - kRowEndMargin) {
      x = rect.x + kZoneInset;
      y += kUnitSpacing;
    }
  }
  return "";
}

// The active side in a column at the game zone's left, every other side at
// its right (positions only).
const char* putUnitsOnEitherSide(int, const char**) {
  VorskManager* m = VorskManager::getInstance();
  const Trigger* zone = m != nullptr ? m->getGameZone() : nullptr;
  WorldState* world = currentMatchWorld();
  if (zone == nullptr || world == nullptr) return "";
  const RectF& rect = zone->rect;
  float ownY = rect.y + kColumnInset;
  float otherY = rect.y + kColumnInset;
  for (WorldObject* object : world->getUnits()) {
    if (object->getTeam() == m->activeTeam) {
      object->setPosition(rect.x + kColumnInset, ownY);
      ownY += kUnitSpacing;
    } else {
      object->setPosition(rect.x + rect.width - kColumnInset, otherY);
      otherY += kUnitSpacing;
    }
  }
  return "";
}

// (side): the side's units in a column inside its move zone, one row per
// place in the world's list, whatever side holds it; then the turn restarts
// from the base world, the moved plan starts kept (plans are shared).
const char* genericUnitPositionsFor(int, const char** argv) {
  std::int32_t side = 0;
  if (!readIntArgument(argv[0], argv[1], side)) return "";
  VorskManager* m = VorskManager::getInstance();
  if (m == nullptr || m->getCurrentWorld() == nullptr) return "";
  const Trigger* zone =
      m->getBaseWorld() != nullptr
          ? m->findTriggerByName(StringTable::insert(side == 1 ? "move1" : "move2"))
          : nullptr;
  if (zone != nullptr) {
    const float x = zone->rect.x + kMoveZoneInsetX;
    float y = zone->rect.y + kZoneInset;
    for (WorldObject* object : m->getCurrentWorld()->getUnits()) {
      auto* unit = static_cast<Player*>(object);
      if (unit->getTeam() == side) {
        unit->setPosition(x, y);
        Plan* plan = unit->getFirstPlan();
        if (plan != nullptr && !plan->edges.IsEmpty()) {
          Waypoint& start = plan->edges[0]->getStartWaypoint();
          start.setPosition(x, y, start.state);
          plan->placedByPlayer = 1;
        }
      }
      y += kUnitSpacing;
    }
  }
  m->playbackTime = 50.0f;
  m->goToBeginning();
  return "";
}

// True, after telling script "wallClipCheckFail" the place and the unit's
// number, for the first alive unit of the active side standing where no unit
// may be placed.
const char* startingPosClipCheck(int, const char**) {
  VorskManager* m = VorskManager::getInstance();
  WorldState* world = currentMatchWorld();
  if (world == nullptr) return Con::getBoolArg(false);
  for (WorldObject* object : world->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->alive == 0 || unit->getTeam() != m->activeTeam) continue;
    const Vec2 at = unit->getPosition();
    if (PlanEditor::isPointPlaceableInGameZone(at.x, at.y)) continue;
    char place[64];
    std::snprintf(place, sizeof place, "%g %g", at.x, at.y);
    Con::executef("wallClipCheckFail", place, std::to_string(m->getUnitNumberInTeam(*unit)));
    return Con::getBoolArg(true);
  }
  return Con::getBoolArg(false);
}

const ConsoleRow kPlacementRows[] = {
    {"moveTeamUnitsIntoZone", 2, "(team, triggerName)", &moveTeamUnitsIntoZone},
    {"putUnitsOnEitherSide", 0, "()", &putUnitsOnEitherSide},
    {"genericUnitPositionsFor", 1, "(team)", &genericUnitPositionsFor},
    {"startingPosClipCheck", 0, "()", &startingPosClipCheck},
};

}  // namespace

CONSOLE_FILE_STEP(placementRowsStep, registerConsoleRows(kPlacementRows));
