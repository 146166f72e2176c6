#include "tools/vorsk-encounter/Fixtures.h"

#include <cstring>
#include <memory>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tools/vorsk-encounter/FileBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes written(const Encounter& encounter) {
  qvl::StringStream_c stream;
  encounter.writeToStream(stream);
  return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

Trigger* trigger(const char* name, int team, RectF rect) {
  auto* made = new Trigger(StringTable::insert(name), true);
  made->team = team;
  made->setRect(rect);
  made->startTime = -11.1f;
  return made;
}

// A version-18 encounter with a trigger of each stored kind, rooms, walls, a
// world object, commands, one turn record and the theme.
Bytes fullEncounter() {
  VorskManager* manager = VorskManager::getInstance();
  manager->setCommands({"$gameMode 0", "$arena 0"});
  auto record = std::make_unique<TurnRecord>();
  record->time = 2496.0f;
  record->kept = true;
  TurnRecordUnit unit;
  unit.id = 4;
  unit.x = 120.0f;
  unit.y = 300.5f;
  unit.heading = 90.0f;
  record->units.push_back(unit);
  record->spots.push_back({9, 1.0f, 2.0f, 3.0f});
  manager->getTurnRecords().deleteAll();
  manager->getTurnRecords().add(std::move(record));
  manager->getMatchSettings()->theme = 2;

  Encounter encounter;
  encounter.name = StringTable::insert("Warehouse at dusk");
  encounter.addTrigger(trigger("gameZone", 0, {0, 0, 900, 900}));
  encounter.addTrigger(trigger("start1", 1, {0, 0, 270, 900}));
  encounter.addTrigger(trigger("deployZone1", 0, {10, 10, 100, 100}));
  Trigger* zone = trigger("targetZone", 2, {400, 400, 60, 60});
  zone->ended = true;
  zone->endTime = 4992.0f;
  zone->orderKind = 54;
  zone->setOrderZoneTag(3);
  encounter.addTrigger(zone);
  encounter.addRoom(100, 100, 200, 160);
  for (RectF box : {RectF{100, 100, 200, 8}, RectF{100, 252, 200, 8}, RectF{300, 400, 40, 8}}) {
    auto* wall = new WallBlock(box.x == 300);
    wall->setRect(box);
    encounter.getWalls().addWall(wall);
  }
  encounter.getWorldObjects().push_back(new HackPanel);
  encounter.turnStartTime = 4992.0f;
  encounter.turnLength = 4992.0f;
  encounter.replayStartTime = 0.0f;
  encounter.randomSeed = 7;
  encounter.mirrored = 1;
  Bytes bytes = written(encounter);
  manager->setCommands({});
  manager->getTurnRecords().deleteAll();
  manager->getMatchSettings()->theme = 0;
  return bytes;
}

// A file of an older version with a game zone and a move zone (ended where
// the version stores it), a room from version 13 and the seed 7.
Bytes olderVersion(std::uint32_t version) {
  FileBytes f;
  f.u32(version);
  if (version >= 5) f.str("version " + std::to_string(version));
  f.u32(0).u32(0).u32(0);
  f.u32(2);
  for (int i = 0; i < 2; ++i) {
    f.u32(i == 0 ? 0 : 1).f32(-11.1f).f32(i == 0 ? 0.0f : 10.0f).f32(0).f32(800).f32(800);
    if (version >= 10) f.u8(i == 1).f32(i == 1 ? 2496.0f : 0.0f);
    if (version >= 10 && version <= 14) f.u8(i == 1);
    // Version 15 holds a flag byte, or in some files the whole word: the
    // second zone's tag 263 begins with the byte 7.
    if (version == 15) {
      if (i == 0) {
        f.u8(0);
      } else {
        f.u32(263);
      }
    }
    if (version >= 16) f.u32(i == 0 ? 0xFFFFFFFFu : 5);
    if (version >= 18) f.u32(0);
    f.str(i == 0 ? "gameZone" : "move1");
  }
  if (version >= 13) f.u32(1).f32(50).f32(50).f32(100).f32(100);
  f.u8(0).f32(0).f32(4992);
  if (version >= 12) f.f32(0);
  f.u32(7).u8(0).u32(1).str("$gameMode 0").u8(0).u8(0).u8(0);
  f.u32(0).u8(0).u32(0).u8(0).u32(14).u32(4).u32(0);
  if (version >= 14) f.u8(0);
  if (version >= 15) f.u8(0);
  if (version >= 17) f.u32(1);
  f.u8(1);
  return f.bytes;
}

// A plan through the points, a waypoint edge at each and a path edge
// between; the first waypoint edge gets the orders as one stack at time 0.
Plan* planThrough(std::initializer_list<Vec2> points, std::initializer_list<Order*> firstOrders) {
  auto* plan = new Plan;
  const Vec2* previous = nullptr;
  for (const Vec2& point : points) {
    if (previous != nullptr) {
      auto* path = new PathEdge;
      path->start.setPosition(previous->x, previous->y, Waypoint::kNormal);
      path->end.setPosition(point.x, point.y, Waypoint::kNormal);
      plan->edges.PushBack(path);
    }
    auto* stand = new WaypointEdge;
    stand->waypoint.setPosition(point.x, point.y, Waypoint::kNormal);
    plan->edges.PushBack(stand);
    previous = &point;
  }
  if (firstOrders.size() > 0) {
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    for (Order* order : firstOrders) stack->push(order);
    plan->edges[0]->stacks.PushBack(stack);
  }
  return plan;
}

// A match arena: a game zone with both start zones, a wall between the
// sides and a low wall, one unit a side walking its plan, and a split led
// by a spawner that sends runners of side 2 along it. The unit types are
// "TestRunner" and "TestWalker"; a reader has its own types of those names.
Bytes spawnerArena() {
  auto* runner = new PlayerData;
  runner->name = StringTable::insert("TestRunner");
  auto* walker = new PlayerData;
  walker->name = StringTable::insert("TestWalker");

  Bytes bytes;
  {
    Encounter encounter;
    encounter.name = StringTable::insert("Spawner yard");
    encounter.addTrigger(trigger("gameZone", 0, {0, 0, 600, 400}));
    encounter.addTrigger(trigger("start1", 1, {0, 0, 150, 400}));
    encounter.addTrigger(trigger("start2", 2, {450, 0, 150, 400}));
    for (RectF box : {RectF{290, 100, 20, 200}, RectF{100, 300, 60, 8}}) {
      auto* wall = new WallBlock(box.height == 8);
      wall->setRect(box);
      encounter.getWalls().addWall(wall);
    }
    const struct {
      PlayerData* type;
      std::int32_t team;
      Plan* plan;
    } units[] = {
        {runner, 1, planThrough({{60, 80}, {250, 80}, {250, 340}}, {})},
        {walker, 2, planThrough({{540, 320}, {400, 320}}, {new DuckOrder})},
    };
    std::int32_t id = 1;
    for (const auto& u : units) {
      auto* entry = new EncounterPlayerEntry;
      entry->unit = new Player(u.type, "");
      entry->unit->setTeam(u.team);
      const Waypoint& start = u.plan->edges[0]->getStartWaypoint();
      entry->unit->setPosition(start.x, start.y);
      entry->unit->setId(id++);
      entry->plan = u.plan;
      u.plan->team = u.team;
      encounter.getPlayerEntries().push_back(entry);
    }
    Plan* split = planThrough({{560, 60}, {470, 60}, {470, 200}},
                              {new SpawnerOrder(1, StringTable::insert("TestRunner"), 2, true,
                                                600.0f, 1200.0f, nullptr, nullptr, nullptr)});
    split->name = StringTable::insert("runnerSpawn");
    split->team = 2;
    split->isSplit = 1;
    encounter.getSplits().push_back(split);
    encounter.turnStartTime = 0.0f;
    encounter.turnLength = 3200.0f;
    encounter.randomSeed = 99;
    bytes = written(encounter);
  }
  delete runner;
  delete walker;
  return bytes;
}

// A turn of the squad kinds the tool knows, for both sides: plain units on
// routes with orders, a side unit, a side unit that shows its plan, a co-op
// unit and a split, in the middle of a match.
Bytes squadTurn() {
  VorskManager* manager = VorskManager::getInstance();
  Encounter encounter;
  encounter.name = StringTable::insert("Squads at the crossing");
  encounter.addTrigger(trigger("gameZone", 0, {0, 0, 800, 600}));
  encounter.addTrigger(trigger("start1", 1, {0, 0, 240, 600}));
  encounter.addTrigger(trigger("start2", 2, {560, 0, 240, 600}));
  for (RectF box : {RectF{390, 100, 20, 400}, RectF{200, 280, 80, 8}}) {
    auto* wall = new WallBlock(box.height == 8);
    wall->setRect(box);
    encounter.getWalls().addWall(wall);
  }
  const struct {
    const char* type;
    std::int32_t team;
    const char* attributes;
    Plan* plan;
  } units[] = {
      {"MachineGunner", 1, "", planThrough({{80, 100}, {300, 100}, {300, 520}}, {new DuckOrder})},
      {"Sniper", 1, "Kestrel*90*sideUnit", planThrough({{60, 300}}, {})},
      {"RocketMan", 1, "none*180*sideUnitShowPlanDuringPlanning",
       planThrough({{120, 500}, {200, 420}}, {})},
      {"Grenadier", 1, "none*0*coopPlayer2", planThrough({{150, 200}, {250, 200}}, {})},
      {"ShotGunner", 2, "",
       planThrough({{700, 300}, {480, 300}}, {new TurnWaitOrder(4992.0f), new DuckOrder})},
      {"Sniper", 2, "", planThrough({{740, 80}}, {})},
  };
  std::int32_t id = 1;
  for (const auto& u : units) {
    auto* entry = new EncounterPlayerEntry;
    entry->unit = new Player(manager->findPlayerData(u.type), u.attributes);
    entry->unit->setTeam(u.team);
    const Waypoint& start = u.plan->edges[0]->getStartWaypoint();
    entry->unit->setPosition(start.x, start.y);
    entry->unit->setId(id++);
    entry->plan = u.plan;
    u.plan->team = u.team;
    encounter.getPlayerEntries().push_back(entry);
  }
  Plan* split = planThrough({{100, 560}, {340, 560}}, {});
  split->name = StringTable::insert("flank");
  split->team = 1;
  split->isSplit = 1;
  encounter.getSplits().push_back(split);
  encounter.turnStartTime = 4992.0f;
  encounter.turnLength = 4992.0f;
  encounter.randomSeed = 11;
  return written(encounter);
}

}  // namespace

std::vector<std::string> fixtureNames() {
  std::vector<std::string> names = {"full", "spawner", "squad"};
  for (int version = 1; version <= 17; ++version) names.push_back("v" + std::to_string(version));
  return names;
}

bool makeFixture(const std::string& name, Bytes& bytes) {
  if (name == "full") {
    bytes = fullEncounter();
    return true;
  }
  if (name == "spawner") {
    bytes = spawnerArena();
    return true;
  }
  if (name == "squad") {
    bytes = squadTurn();
    return true;
  }
  for (int version = 1; version <= 17; ++version) {
    if (name == "v" + std::to_string(version)) {
      bytes = olderVersion(static_cast<std::uint32_t>(version));
      return true;
    }
  }
  return false;
}
