// Deployment of the units standing in an encounter's spawn groups to spots
// beside the walls of the groups' spawn areas.
#include <cmath>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

CONSOLE_FILE(Con::registerMultiZoneSpawn);

namespace {

constexpr float kUnitSpacing = 40.0f;
constexpr float kSideSpacing = 30.0f;
// Failed draws in a row before a side gives up; a success starts the count again.
constexpr int kExtraDrawTries = 1000;

// Each wall once for every area it lies in.
std::vector<WallBlock*> wallsInAreas(const std::vector<WallBlock*>& walls,
                                     const std::vector<Trigger*>& areas) {
  std::vector<WallBlock*> list;
  for (WallBlock* wall : walls) {
    for (const Trigger* area : areas) {
      if (wallLiesInZone(wall->getBox(), *area)) list.push_back(wall);
    }
  }
  return list;
}

bool nearAny(Vec2 p, const std::vector<Vec2>& others, float distance) {
  for (const Vec2& o : others) {
    if (distanceBetween(p, o) < distance) return true;
  }
  return false;
}

// Types of one side's names, spawnAtDistance ones first, and the members in
// the same order.
void orderSide(const std::vector<const char*>& names, std::size_t from, std::size_t to,
               const std::vector<Player*>& members, std::vector<PlayerData*>& types,
               std::vector<Player*>& ordered, bool& anyAtDistance) {
  VorskManager* manager = VorskManager::getInstance();
  // types and ordered grow together, so one index means the same unit in both. Putting the
  // spawnAtDistance ones in front also reverses them: names A, B, C, D with B and D at distance
  // give D, B, A, C.
  for (std::size_t i = from; i < to; ++i) {
    PlayerData* data = manager != nullptr ? manager->findPlayerData(names[i]) : nullptr;
    if (data == nullptr) continue;
    Player* member = i - from < members.size() ? members[i - from] : nullptr;
    if (data->spawnAtDistance) {
      anyAtDistance = true;
      types.insert(types.begin(), data);
      ordered.insert(ordered.begin(), member);
    } else {
      types.push_back(data);
      ordered.push_back(member);
    }
  }
}

// Moves the unit together with the start of its plan: the start waypoints of at most the first two
// edges are rewritten, so the plan no longer begins at the old spot.
void moveMember(Player& member, Vec2 p) {
  Plan* plan = member.getFirstPlan();
  if (plan != nullptr) {
    for (std::int32_t e = 0; e < plan->edges.Count() && e < 2; ++e) {
      Waypoint& w = plan->edges[e]->getStartWaypoint();
      w.x = p.x;
      w.y = p.y;
      w.changed = 1;
    }
  }
  member.setPosition(p.x, p.y);
}

}  // namespace

// Goes through names in order, team 1 first, and looks for a spot beside a wall for each. In
// symmetric mode a spot adds a new unit and its mirror; otherwise the spots are collected, topped
// up with random ones, and the given members are moved there. team1Count must lie between 0 and
// the number of names, because it splits that list.
bool Encounter::SpawnUnitsWallWiseMultiZone(float minDist, const std::vector<const char*>& names,
                                            int team1Count, const std::vector<Trigger*>& areas1,
                                            const std::vector<Trigger*>& areas2, bool mindLOS,
                                            const std::vector<Player*>& members1,
                                            const std::vector<Player*>& members2) {
  Trigger* gameZone = nullptr;
  std::vector<Trigger*> noSpawnZones;
  for (Trigger* trigger : m_triggers) {
    if (trigger->gameZone && gameZone == nullptr) gameZone = trigger;
    if (trigger->noSpawn) noSpawnZones.push_back(trigger);
  }
  if (gameZone == nullptr) return false;
  VorskManager* manager = VorskManager::getInstance();
  const bool symmetric = manager != nullptr && manager->symetricalGen;
  WorldState world;
  borrowWalls(world, m_walls);
  const RectF& gz = gameZone->rect;
  m_walls.buildGrid(gz.x, gz.y, gz.width, gz.height, world);

  std::vector<WallBlock*> shuffled;
  for (WallBlock* wall : m_walls.getWalls()) shuffled.push_back(wall);
  shuffleWithGameRandom(shuffled);
  // Walls with a diagonal of 40 or less are dropped: 30 by 20 gives about 36 and goes, 30 by 30
  // gives about 42 and stays.
  std::erase_if(shuffled, [](const WallBlock* w) {
    const RectF& r = w->getBox();
    return !(std::sqrt(r.width * r.width + r.height * r.height) > 40.0f);
  });
  // Side 1 falls back to the walls of areas2, and to all walls when neither side has areas.
  std::vector<WallBlock*> list1 = areas1.empty() && areas2.empty() ? shuffled
                                  : areas1.empty()                 ? wallsInAreas(shuffled, areas2)
                                                                   : wallsInAreas(shuffled, areas1);
  const std::vector<WallBlock*> list2 = areas2.empty() ? list1 : wallsInAreas(shuffled, areas2);

  std::vector<Vec2> chosen[2];
  bool switched = false;
  std::size_t i = 0;
  while (i < names.size() && !list1.empty()) {
    const int side = static_cast<int>(i) < team1Count ? 1 : 2;
    // Only with areas for both sides does side 2 get its own list; otherwise it goes on with the
    // walls side 1 has left.
    if (side == 2 && !switched && !areas1.empty() && !areas2.empty()) {
      list1 = list2;
      switched = true;
      if (list1.empty()) break;
    }
    // A name without a unit type is left out.
    PlayerData* data = manager != nullptr ? manager->findPlayerData(names[i]) : nullptr;
    if (data == nullptr) {
      ++i;
      continue;
    }
    const RectF wall = list1.front()->getBox();
    // The wall is used up even if no spot on it fits, so each pass either shortens the list or
    // skips a name, and the loop must end.
    list1.erase(list1.begin());
    std::vector<Vec2> spots = cornerLayoutSpots(wall);
    shuffleWithGameRandom(spots);
    std::vector<Vec2> starts;
    // The other side's spots: side 1 reads chosen[1], side 2 reads chosen[0]. The starts of units
    // already on that team are added below.
    std::vector<Vec2> enemies = chosen[2 - side];
    for (const EncounterPlayerEntry* entry : m_playerEntries) {
      starts.push_back(entryStartPosition(*entry));
      if (entry->unit->getTeam() == 3 - side) enemies.push_back(starts.back());
    }
    std::erase_if(spots, [&](Vec2 p) {
      return !spotFitsEncounter(*this, *gameZone, p, noSpawnZones) ||
             nearAny(p, starts, kUnitSpacing);
    });
    const Vec2* spot = nullptr;
    for (const Vec2& p : spots) {
      // The first spot in shuffled order that passes every test wins. A minDist of -1 turns the
      // distance test off, and mindLOS demands that a wall hides the spot from every enemy.
      bool acceptable = !nearAny(p, chosen[side - 1], kSideSpacing);
      for (const Vec2& e : enemies) {
        if (!acceptable) break;
        if ((minDist != -1.0f && distanceBetween(p, e) < minDist) ||
            (mindLOS && !isHiddenByWall(world, p, e, true)))
          acceptable = false;
      }
      // The mirrored unit stands at the same y for the other side, so its point must fit as well
      // before either unit is added.
      if (acceptable && symmetric) {
        const Vec2 mirror{mirroredX(p.x), p.y};
        acceptable = passesSymmetricCheck(world, p, minDist) &&
                     spotFitsEncounter(*this, *gameZone, mirror, noSpawnZones) &&
                     world.isPointPlaceable(mirror.x, mirror.y, gameZone);
      }
      if (acceptable) {
        spot = &p;
        break;
      }
    }
    // i stays where it is, so the same name tries the next wall.
    if (spot == nullptr || !world.isPointPlaceable(spot->x, spot->y, gameZone))
      continue;
    if (symmetric) {
      addUnit(spot->x, spot->y, side, data, "");
      addUnit(mirroredX(spot->x), spot->y, 3 - side, data, "");
    }
    chosen[side - 1].push_back(*spot);
    ++i;
  }
  // Taken before the random draws: a unit that gets its spot from them still makes the result
  // false, while names without a unit type count as done.
  const bool everyNamePlaced = i >= names.size();

  if (!symmetric) {
    const std::vector<Trigger*>* sideAreas[2] = {&areas1, &areas2};
    const std::vector<Player*>* sideMembers[2] = {&members1, &members2};
    std::vector<PlayerData*> types[2];
    std::vector<Player*> members[2];
    bool anyAtDistance = false;
    const std::size_t split = static_cast<std::size_t>(team1Count);
    orderSide(names, 0, split, *sideMembers[0], types[0], members[0], anyAtDistance);
    orderSide(names, split, names.size(), *sideMembers[1], types[1], members[1], anyAtDistance);
    for (int s = 0; s < 2; ++s) {
      std::vector<Vec2> starts;
      for (const EncounterPlayerEntry* entry : m_playerEntries)
        starts.push_back(entryStartPosition(*entry));
      // Extra positions drawn inside the side's areas; after the last try
      // the remaining units keep their starts.
      int tries = 0;
      while (chosen[s].size() < types[s].size() && tries < kExtraDrawTries) {
        ++tries;
        const std::vector<Trigger*>& areas = *sideAreas[s];
        RectF a = gz;
        if (!areas.empty()) {
          const int last = static_cast<int>(areas.size()) - 1;
          a = areas[static_cast<std::size_t>(Platform::random().nextInRange(0, last))]->rect;
        }
        const float u = Platform::getRandom();
        // One random number sets both coordinates, so the point lies on a diagonal of the area
        // shrunk by 40 on each side. For an area at (100, 200) of 280 by 180, u = 0.5 gives (240,
        // 290).
        const Vec2 p{a.x + 40.0f + u * (a.width - 80.0f), a.y + 40.0f + u * (a.height - 80.0f)};
        if (m_walls.anyWallOverlaps({p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f}) ||
            insideNoSpawnZone(p, noSpawnZones) || nearAny(p, chosen[s], kSideSpacing) ||
            nearAny(p, starts, kUnitSpacing))
          continue;
        chosen[s].push_back(p);
        tries = 0;
      }
    }
    // Must come before the spots are matched to members by index; orderSide has already put the
    // spawnAtDistance members at the front.
    if (anyAtDistance) orderSpotsBySpread(chosen[0], chosen[1]);
    for (int s = 0; s < 2; ++s) {
      for (std::size_t l = 0; l < members[s].size() && l < chosen[s].size(); ++l) {
        if (members[s][l] != nullptr) moveMember(*members[s][l], chosen[s][l]);
      }
    }
  }
  // Cuts the link made by borrowWalls before the local world is destroyed, as the walls belong to
  // the encounter. A return added between the two needs the same step.
  world.setWallsLink(nullptr);
  return everyNamePlaced;
}

// Redeploys each wallwise spawn group in turn: the units of teams 1 and 2 standing inside the
// group are gathered, and the spawn areas with the same group number supply the walls.
void ScriptEncounter::doAdvDeployment() {
  Encounter* encounter = getEncounter();
  if (encounter == nullptr) return;
  const StringTableEntry wallwise = StringTable::insert("wallwise");
  const StringTableEntry mindLOS = StringTable::insert("wallwiseMindLOS");
  const std::vector<Trigger*> triggers = encounter->getTriggers();
  for (const Trigger* group : triggers) {
    if (!group->spawnGroup) continue;
    const StringTableEntry mode =
        StringTable::insert(group->spawnGroupName != nullptr ? group->spawnGroupName : "");
    if (mode != wallwise && mode != mindLOS) continue;
    std::vector<Player*> members[2];
    const auto& entries = encounter->getPlayerEntries();
    for (std::size_t e = entries.size(); e-- > 0;) {
      const Vec2 start = entryStartPosition(*entries[e]);
      const std::int32_t team = entries[e]->unit->getTeam();
      if ((team == 1 || team == 2) && group->rect.containsStrictly(start.x, start.y))
        members[team - 1].push_back(entries[e]->unit);
    }
    std::vector<Trigger*> areas;
    for (Trigger* t : triggers) {
      if (t->spawnArea && t->spawnGroupNumber == group->spawnGroupNumber) areas.push_back(t);
    }
    std::vector<const char*> names;
    for (const std::vector<Player*>& side : members) {
      // Team 1's names come first and a unit without data still takes a slot, so names and members
      // stay index for index: with 2 and 3 members, names 0 and 1 are team 1.
      for (const Player* member : side)
        names.push_back(member->getPlayerData() != nullptr ? member->getPlayerData()->name : "");
    }
    // With the second area list empty, both sides take their walls from the same areas; wall spots
    // stay at least 50 from the enemy's.
    encounter->SpawnUnitsWallWiseMultiZone(50.0f, names, static_cast<int>(members[0].size()), areas,
                                           {}, mode == mindLOS, members[0], members[1]);
  }
}

CONSOLE_METHOD(ScriptEncounter, doAdvDeployment, void, 2, 2, "()") {
  object->doAdvDeployment();
}
