/*
 * Builds a tutorial level as an Encounter in memory and hands back the bytes of its save.
 * makeTutorialLevel finds the level by name in a static table, turns its zone, wall and unit rows
 * into game objects, sets the turn fields and writes the encounter to a stream. Unit rows give
 * their type as text, which unitOf looks up through the match manager, so the manager and the unit
 * types have to be registered first.
 */
#include "tools/vorsk-encounter/TutorialLevels.h"

#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"

namespace {

struct Zone_s {
  const char* name;
  std::int32_t team;
  // Holds x, y, width and height: start2 of the first level, {450, 0, 150, 400}, ends at 450 + 150
  // = 600, the level's east edge.
  RectF rect;
};

struct Unit_s {
  const char* type;
  std::int32_t team;
  Vec2 at;
};

struct Level_s {
  const char* name;
  const char* title;
  float width;
  float height;
  std::vector<Zone_s> zones;
  std::vector<RectF> walls;
  std::vector<Unit_s> units;
};

// Tutorial 1 teaches moving: the recruit's squad of two at the west edge, a
// zone to walk into behind a wall, one guard at the east edge.
// Tutorial 2 teaches fighting: three against two across a yard with a
// doorway, a zone to take cover in, and the guards the kill camera shows.
const std::vector<Level_s>& levels() {
  // Built on the first call and kept until exit, so the returned reference stays valid. In the
  // second level the walls at x 340 cover y 0 to 200 and 260 to 300, which leaves a doorway of 60.
  static const std::vector<Level_s> table = {
      {"tutorial01",
       "Training ground",
       600.0f,
       400.0f,
       {{"gameZone", 0, {0, 0, 600, 400}},
        {"start1", 1, {0, 0, 150, 400}},
        {"start2", 2, {450, 0, 150, 400}},
        {"tutMakeWPHere01", 0, {260, 140, 80, 80}}},
       {{220, 100, 8, 160}, {380, 60, 8, 120}},
       {{"MachineGunner", 1, {60, 160}}, {"Sniper", 1, {60, 240}}, {"ShotGunner", 2, {540, 200}}}},
      {"tutorial02",
       "Training yard",
       700.0f,
       500.0f,
       {{"gameZone", 0, {0, 0, 700, 500}},
        {"start1", 1, {0, 0, 180, 500}},
        {"start2", 2, {520, 0, 180, 500}},
        {"tutMakeWPHere02", 0, {300, 300, 90, 90}}},
       {{340, 0, 12, 200}, {340, 260, 12, 40}, {200, 420, 100, 8}},
       {{"MachineGunner", 1, {60, 150}},
        {"RocketMan", 1, {60, 250}},
        {"Grenadier", 1, {60, 350}},
        {"ShotGunner", 2, {620, 180}},
        {"Sniper", 2, {640, 380}}}},
  };
  return table;
}

Trigger* zoneOf(const Zone_s& zone) {
  auto* made = new Trigger(StringTable::insert(zone.name), true);
  made->team = zone.team;
  made->setRect(zone.rect);
  made->startTime = -11.1f;
  return made;
}

// A unit standing at its start: a plan of one waypoint there.
EncounterPlayerEntry* unitOf(const Unit_s& unit, std::int32_t id) {
  auto* entry = new EncounterPlayerEntry;
  entry->unit = new Player(VorskManager::getInstance()->findPlayerData(unit.type), "");
  entry->unit->setTeam(unit.team);
  entry->unit->setPosition(unit.at.x, unit.at.y);
  entry->unit->setId(id);
  auto* plan = new Plan;
  auto* stand = new WaypointEdge;
  // Repeats the unit's own position; if the two differed, the plan would no longer have the unit
  // stand at its start.
  stand->waypoint.setPosition(unit.at.x, unit.at.y, Waypoint::kNormal);
  plan->edges.PushBack(stand);
  plan->team = unit.team;
  entry->plan = plan;
  return entry;
}

}  // namespace

std::vector<std::string> tutorialLevelNames() {
  std::vector<std::string> names;
  for (const Level_s& level : levels()) names.push_back(level.name);
  return names;
}

// The name must match exactly. Without a match bytes stays untouched; with one its old contents
// are replaced.
bool makeTutorialLevel(const std::string& name, std::vector<std::uint8_t>& bytes) {
  for (const Level_s& level : levels()) {
    if (name != level.name) continue;
    Encounter encounter;
    encounter.name = StringTable::insert(level.title);
    for (const Zone_s& zone : level.zones) encounter.addTrigger(zoneOf(zone));
    for (const RectF& box : level.walls) {
      auto* wall = new WallBlock;
      wall->setRect(box);
      encounter.getWalls().addWall(wall);
    }
    // Ids count from 1 in table order across both teams, so reordering rows renumbers units: the
    // first level's ShotGunner, third in its list, gets 3.
    std::int32_t id = 1;
    for (const Unit_s& unit : level.units) encounter.getPlayerEntries().push_back(unitOf(unit, id++));
    encounter.turnStartTime = 0.0f;
    encounter.turnLength = 4992.0f;
    encounter.randomSeed = 1;
    qvl::StringStream_c stream;
    encounter.writeToStream(stream);
    bytes.assign(stream.GetData(), stream.GetData() + stream.GetSize());
    return true;
  }
  return false;
}
