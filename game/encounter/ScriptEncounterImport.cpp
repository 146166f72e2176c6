// Settling imported prefabs into a generated level: nudge zones move what
// they hold to the nearest place free of walls inside the game zone, BAKED
// areas are placed at random inside their WIGGLE areas with the strips of
// their frames handed back to the script to fill, and a block encounter's
// walls and units are copied in at a point.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/sim/ConsoleTable.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

// Moves groups of triggers, walls, units and plan waypoints together by one offset.
// doAdvancedImportStuff comes first: it notes in nudgeContents what each nudge zone holds, settles
// the BAKED areas and deletes the generator triggers. organiseNudgeZones then shifts the noted
// contents and deletes the nudge zones; without the notes only units and waypoints would move
// along. importBlockFrom stands apart and copies from a second encounter, leaving that one
// unchanged.
CONSOLE_FILE(Con::registerScriptEncounterImport);

namespace {

constexpr int kGroups = 128;
// The zone's own place plus 250 rings of 8 directions, so the search reaches 2500 units out along
// each axis.
constexpr int kNudgeCandidates = 2001;

void moveRect(RectF& r, float dx, float dy) {
  r.x += dx;
  r.y += dy;
}

// Moves the units standing strictly inside the area and the plan waypoints
// lying strictly inside it. Orders keep no place of their own to move.
void moveUnitsAndPlans(Encounter& encounter, const RectF& area, float dx, float dy) {
  for (EncounterPlayerEntry* entry : encounter.getPlayerEntries()) {
    const Vec2 p = entry->unit->getPosition();
    // A unit exactly on the border stays. It is moved before the plan is looked at, so a unit
    // without a plan moves too.
    if (area.containsStrictly(p.x, p.y)) entry->unit->setPosition(p.x + dx, p.y + dy);
    if (entry->plan == nullptr) continue;
    for (PlanEdge* edge : entry->plan->edges) {
      Waypoint start = edge->getStartWaypoint();
      if (area.containsStrictly(start.x, start.y)) {
        start.x += dx;
        start.y += dy;
        edge->setStartWaypoint(start);
      }
      // Edges of this kind have only their start moved. For the others each end is tested by
      // itself, so an edge that crosses the border is stretched.
      if (edge->kind == PlanEdge::kWaypointKind) continue;
      Waypoint end = edge->getEndWaypoint();
      if (area.containsStrictly(end.x, end.y)) {
        end.x += dx;
        end.y += dy;
        edge->setEndWaypoint(end);
      }
    }
  }
}

// The listed triggers and walls that still belong to the encounter move.
void moveListed(Encounter& encounter, const std::vector<Trigger*>& triggers,
                const std::vector<WallBlock*>& walls, float dx, float dy) {
  const std::vector<Trigger*>& allTriggers = encounter.getTriggers();
  for (Trigger* t : triggers) {
    // The lists may be older than the encounter's state: doAdvancedImportStuff deletes generator
    // triggers that a nudge list can still name. Only addresses are compared, so a deleted entry
    // is skipped without being read.
    if (std::find(allTriggers.begin(), allTriggers.end(), t) != allTriggers.end())
      moveRect(t->rect, dx, dy);
  }
  const std::vector<WallBlock*>& allWalls = encounter.getWalls().getWalls();
  for (WallBlock* w : walls) {
    if (std::find(allWalls.begin(), allWalls.end(), w) == allWalls.end()) continue;
    RectF box = w->getBox();
    moveRect(box, dx, dy);
    w->setRect(box);
  }
  // A grid built before the move would still have the walls at their old places.
  if (!walls.empty()) encounter.getWalls().dropGrid();
}

bool isGenerator(const Trigger& t) {
  return t.baked || t.wiggle || t.recurse || t.recBaked;
}

// The nudge search: the zone's own place, then rings of eight directions
// 10, 20, ... units out. False when none of the candidates fits.
bool findNudgePlace(const Encounter& encounter, const Trigger* gameZone, const RectF& r,
                    Vec2& origin) {
  static constexpr float kDirections[8][2] = {{1, 0}, {0, 1},   {-1, 0}, {0, -1},
                                              {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
  auto fits = [&](float x, float y) {
    const RectF candidate{x, y, r.width, r.height};
    if (gameZone != nullptr && !rectContainsRect(gameZone->rect, candidate)) return false;
    return !encounter.getWalls().anyWallOverlaps(candidate);
  };
  for (int n = 0; n < kNudgeCandidates; ++n) {
    float x = r.x;
    float y = r.y;
    if (n > 0) {
      // Candidates 1 to 8 lie at radius 10 and 9 to 16 at 20. Candidate 14 has ring 13 / 8 + 1 = 2
      // and direction 13 % 8 = 5, so it tries x - 20, y - 20. Diagonals go the full radius on both
      // axes.
      const float radius = 10.0f * static_cast<float>((n - 1) / 8 + 1);
      x += radius * kDirections[(n - 1) % 8][0];
      y += radius * kDirections[(n - 1) % 8][1];
    }
    if (fits(x, y)) {
      origin = {x, y};
      return true;
    }
  }
  return false;
}

}  // namespace

void ScriptEncounter::organiseNudgeZones() {
  Encounter* encounter = getEncounter();
  if (encounter == nullptr) return;
  const Trigger* gameZone = nullptr;
  for (const Trigger* t : encounter->getTriggers()) {
    if (t->gameZone) gameZone = t;
  }
  for (Trigger* nudge : encounter->getTriggers()) {
    if (!nudge->nudge) continue;
    // This copy keeps the old place, which moveUnitsAndPlans needs to find what stood there. Zones
    // are settled one after another, so each search sees the walls where earlier zones left them.
    const RectF r = nudge->rect;
    Vec2 origin{r.x, r.y};
    // A zone that fits nowhere stays where it is.
    if (!findNudgePlace(*encounter, gameZone, r, origin)) continue;
    const float dx = origin.x - r.x;
    const float dy = origin.y - r.y;
    if (dx == 0.0f && dy == 0.0f) continue;
    for (const NudgeContents& contents : nudgeContents) {
      if (contents.nudge == nudge)
        moveListed(*encounter, contents.triggers, contents.walls, dx, dy);
    }
    moveUnitsAndPlans(*encounter, r, dx, dy);
    nudge->rect.x = origin.x;
    nudge->rect.y = origin.y;
  }
  std::vector<Trigger*>& triggers = encounter->getTriggers();
  // Walking backwards, an erase shifts only triggers already visited. forgetTrigger has to come
  // before the delete, or the entry zones and hotspots would keep a pointer to freed memory.
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* t = triggers[i];
    if (!t->nudge) continue;
    forgetTrigger(t);
    triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    delete t;
  }
}

void ScriptEncounter::doAdvancedImportStuff() {
  Encounter* encounter = getEncounter();
  if (encounter == nullptr) return;
  std::vector<Trigger*>& triggers = encounter->getTriggers();
  std::vector<WallBlock*>& walls = encounter->getWalls().getWalls();
  auto wallsInside = [&](const RectF& area) {
    std::vector<WallBlock*> inside;
    for (WallBlock* w : walls) {
      if (rectContainsRect(area, w->getBox())) inside.push_back(w);
    }
    return inside;
  };

  nudgeContents.clear();
  for (const Trigger* nudge : triggers) {
    if (!nudge->nudge) continue;
    NudgeContents contents{nudge, {}, wallsInside(nudge->rect)};
    for (Trigger* t : triggers) {
      if (!t->nudge && rectContainsRect(nudge->rect, t->rect)) contents.triggers.push_back(t);
    }
    nudgeContents.push_back(std::move(contents));
  }

  struct Baked {
    Trigger* zone;
    std::vector<Trigger*> triggers;
    std::vector<WallBlock*> walls;
  };
  std::vector<RectF> recurse;
  const Trigger* frames[kGroups] = {};
  const Trigger* wiggles[kGroups] = {};
  std::vector<Baked> baked;
  for (Trigger* t : triggers) {
    if (!isGenerator(*t)) continue;
    const std::int32_t g = t->generatorNumber;
    // The number indexes frames and wiggles, so it must be checked first. A refused trigger has no
    // effect here but is still deleted below with the other generators.
    if (g < 0 || g >= kGroups) {
      logConsoleRefusal("doAdvancedImportStuff", std::string(t->name) + ": group outside 0..127");
      continue;
    }
    // The first flag that matches in this order decides, so a trigger marked both wiggle and baked
    // counts as wiggle. For frames and wiggles the last trigger of a group wins, while one group
    // can have several BAKED areas. These are moved after the loop because their wiggle may come
    // later in the list.
    if (t->recurse) {
      recurse.push_back(t->rect);
    } else if (t->recBaked) {
      frames[g] = t;
    } else if (t->wiggle) {
      wiggles[g] = t;
    } else {
      Baked b{t, {}, wallsInside(t->rect)};
      for (Trigger* other : triggers) {
        if (!isGenerator(*other) && rectContainsRect(t->rect, other->rect))
          b.triggers.push_back(other);
      }
      baked.push_back(std::move(b));
    }
  }
  for (Baked& b : baked) {
    RectF& area = b.zone->rect;
    const std::int32_t g = b.zone->generatorNumber;
    if (const Trigger* wiggle = wiggles[g]) {
      const RectF& w = wiggle->rect;
      // An area larger than its wiggle in either direction stays put. With a wiggle at x 100,
      // width 80, and an area of width 30, a draw of 0.5 gives 100 + 0.5 * 50 = 125.
      if (!(area.width > w.width || area.height > w.height)) {
        const float nx = w.x + Platform::getRandom() * (w.width - area.width);
        const float ny = w.y + Platform::getRandom() * (w.height - area.height);
        const float dx = nx - area.x;
        const float dy = ny - area.y;
        moveListed(*encounter, b.triggers, b.walls, dx, dy);
        // area refers to the zone's own rectangle, so it must keep the old place until the units
        // and waypoints in it have moved.
        moveUnitsAndPlans(*encounter, area, dx, dy);
        area.x = nx;
        area.y = ny;
      }
    }
    if (const Trigger* frame = frames[g]) {
      // The strips surround the area's final place. A frame {0, 0, 100, 100} around {30, 40, 20,
      // 10} gives {0, 0, 100, 40} above, {0, 50, 100, 50} below, {0, 40, 30, 10} left and {50, 40,
      // 50, 10} right.
      const RectF& f = frame->rect;
      recurse.push_back({f.x, f.y, f.width, area.y - f.y});
      recurse.push_back({f.x, area.bottom(), f.width, f.bottom() - area.bottom()});
      recurse.push_back({f.x, area.y, area.x - f.x, area.height});
      recurse.push_back({area.right(), area.y, f.right() - area.right(), area.height});
    }
  }
  for (std::size_t i = triggers.size(); i-- > 0;) {
    Trigger* t = triggers[i];
    if (!isGenerator(*t)) continue;
    forgetTrigger(t);
    triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
    delete t;
  }
  for (const RectF& r : recurse) {
    char x[32], y[32], w[32], h[32];
    std::snprintf(x, sizeof(x), "%g", r.x);
    std::snprintf(y, sizeof(y), "%g", r.y);
    std::snprintf(w, sizeof(w), "%g", r.width);
    std::snprintf(h, sizeof(h), "%g", r.height);
    Con::executef("advCsRecurse", x, y, w, h);
  }
  // Done after the script calls, so walls they add to this encounter are protected as well.
  for (WallBlock* wall : encounter->getWalls().getWalls()) wall->setProtected(true);
}

CONSOLE_METHOD(ScriptEncounter, organiseNudgeZones, void, 2, 2, "()") {
  object->organiseNudgeZones();
}

CONSOLE_METHOD(ScriptEncounter, doAdvancedImportStuff, void, 2, 2, "()") {
  object->doAdvancedImportStuff();
}

CONSOLE_METHOD(ScriptEncounter, importBlockFrom, void, 5, 5, "(source, x, y)") {
  Encounter* encounter = object->getEncounter();
  ScriptEncounter* sourceHolder = findScriptEncounter(argv[2]);
  Encounter* source = sourceHolder != nullptr ? sourceHolder->getEncounter() : nullptr;
  if (encounter == nullptr || source == nullptr || source == encounter) return;
  const Trigger* zone = source->findTriggerByName("blockZone");
  if (zone == nullptr) return;
  // The offset brings the corner of blockZone to the given point: from (50, 20) to (200, 100) it
  // is (150, 80). It applies to all walls and units of the source, whether or not they lie in the
  // zone.
  const float dx = Con::toFloat(argv[3]) - zone->rect.x;
  const float dy = Con::toFloat(argv[4]) - zone->rect.y;
  for (const WallBlock* wall : source->getWalls().getWalls()) {
    auto* copy = new WallBlock(wall->isLowWall());
    RectF box = wall->getBox();
    moveRect(box, dx, dy);
    copy->setRect(box);
    encounter->getWalls().addWall(copy);
  }
  for (const EncounterPlayerEntry* entry : source->getPlayerEntries()) {
    const Player* unit = entry->unit;
    const Vec2 p = unit->getPosition();
    encounter->addUnit(p.x + dx, p.y + dy, unit->getTeam(), unit->getPlayerData(),
                       unit->attributeString);
    // The entry just added is taken to be the last one, so nothing may add units in between.
    EncounterPlayerEntry* addedEntry = encounter->getPlayerEntries().back();
    if (addedEntry->plan == nullptr || entry->plan == nullptr) continue;
    // The edges are cleared first so that the copy replaces the new unit's plan. The copied
    // waypoints are still in the source's coordinates until translate shifts them.
    addedEntry->plan->deleteAllEdges();
    entry->plan->copyInto(*addedEntry->plan);
    addedEntry->plan->translate(dx, dy);
  }
}
