// Wall-wise placement of new units into an encounter being generated: each
// unit gets a spot beside a wall, free, inside the game zone, spaced from the
// other units and, in the first pass, hidden from the other side behind a
// full wall.
#include <cmath>
#include <string>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/MapCheckGrid.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchConsole.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

// Two console methods turn their arguments into unit type names and optional zones for
// spawnWallWise, which sorts the encounter's walls into lists and deals the names out to the two
// sides in turn. placeOnWalls walks a list and offers the unit to one wall at a time through
// AddPlayer. The chosen spots gather in spawnPoints1 and spawnPoints2, which spawnWallWise empties
// first and AddPlayer both reads for spacing and extends. With symmetricalGen unset, units join
// the encounter only after the search for spots has ended; with it set, AddPlayer adds them in
// mirrored pairs at once.
CONSOLE_FILE(Con::registerScriptEncounterSpawn);

namespace {

// Smallest distance allowed between two start positions; a pair exactly this far apart still
// passes.
constexpr float kUnitSpacing = 40.0f;
// A wall's box diagonal must exceed this for the wall to take units: 30 by 30 gives about 42.4 and
// passes, 28 by 28 gives about 39.6 and is left out.
constexpr float kWallDiagonal = 40.0f;

// The placement tests of a chosen spot: the plan editor's point test and
// the map check's walkable cell.
bool spotIsPlaceable(Vec2 p, const Trigger& gameZone, WorldState& world) {
  return world.isPointPlaceable(p.x, p.y, &gameZone) && isWalkableCell(p.x, p.y);
}

bool isCampaignMission(const VorskManager* manager) {
  return manager != nullptr && manager->getMatchType() == 1;
}

}  // namespace

// An encounter must be held, which spawnWallWise makes certain of before it calls. On false,
// neither the encounter nor the spawn point lists have changed, so the caller can go on to another
// wall.
bool ScriptEncounter::AddPlayer(WorldState& world, const Trigger& gameZone, float minDist,
                                const char* name, int side, const WallBlock& wall,
                                const std::vector<Trigger*>& noSpawnZones, bool firstPass) {
  Encounter& encounter = *getEncounter();
  VorskManager* manager = VorskManager::getInstance();
  const bool symmetric = manager != nullptr && manager->symetricalGen;
  std::vector<Vec2> spots = sideLayoutSpots(wall.getBox());
  shuffleWithGameRandom(spots);
  std::erase_if(spots,
                [&](Vec2 p) { return !spotFitsEncounter(encounter, gameZone, p, noSpawnZones); });

  // Spots chosen earlier in this run may not be units of the encounter yet, so they are gathered
  // together with the start positions of the units it already holds.
  std::vector<Vec2> occupied = spawnPoints1;
  occupied.insert(occupied.end(), spawnPoints2.begin(), spawnPoints2.end());
  std::vector<Vec2> enemies = side == 1 ? spawnPoints2 : spawnPoints1;
  for (const EncounterPlayerEntry* entry : encounter.getPlayerEntries()) {
    const Vec2 start = entryStartPosition(*entry);
    occupied.push_back(start);
    // 3 - side is the other side: 1 gives 2 and 2 gives 1.
    if (entry->unit->getTeam() == 3 - side) enemies.push_back(start);
  }

  const Vec2* chosen = nullptr;
  for (const Vec2& p : spots) {
    bool acceptable = true;
    for (const Vec2& o : occupied) {
      if (distanceBetween(p, o) < kUnitSpacing) acceptable = false;
    }
    if (acceptable && firstPass) {
      for (const Vec2& e : enemies) {
        // A minDist of -1 switches off the distance test alone; a wall must still hide the spot
        // from each enemy position.
        if ((minDist != -1.0f && distanceBetween(p, e) < minDist) ||
            !isHiddenByWall(world, p, e, true)) {
          acceptable = false;
          break;
        }
      }
    }
    if (acceptable && firstPass && symmetric) acceptable = passesSymmetricCheck(world, p, minDist);
    // The mirrored unit must stand where a unit may stand too.
    if (acceptable && symmetric) {
      const Vec2 mirror{mirroredX(p.x), p.y};
      acceptable = spotFitsEncounter(encounter, gameZone, mirror, noSpawnZones) &&
                   spotIsPlaceable(mirror, gameZone, world);
    }
    if (acceptable) {
      chosen = &p;
      break;
    }
  }
  PlayerData* data = manager != nullptr ? manager->findPlayerData(name) : nullptr;
  // The chosen spot itself is tested for placement only here. If it fails, the whole wall is given
  // up for this call and placeOnWalls moves on to the next one. A type name that finds no data is
  // refused by every wall in the same way.
  if (chosen == nullptr || data == nullptr || !spotIsPlaceable(*chosen, gameZone, world))
    return false;
  // Both units of a pair share one type. Without symmetry only the spot is recorded here, and
  // spawnWallWise decides later which type stands on it.
  if (symmetric) {
    encounter.addUnit(chosen->x, chosen->y, side, data, "");
    encounter.addUnit(mirroredX(chosen->x), chosen->y, 3 - side, data, "");
  }
  (side == 1 ? spawnPoints1 : spawnPoints2).push_back(*chosen);
  return true;
}

namespace {

// Tries the walls cyclically from the cursor, first with every rule, then
// without the sight, distance and symmetry rules; the index of the wall that
// took the unit, or -1.
int placeOnWalls(ScriptEncounter& owner, WorldState& world, const Trigger& gameZone, float minDist,
                 const char* name, int side, const std::vector<WallBlock*>& walls,
                 std::size_t cursor, const std::vector<Trigger*>& noSpawnZones) {
  // All walls are tried under the full rules before any is tried under the relaxed ones, so a
  // fully hidden spot on the last wall beats an exposed one on the first. With 5 walls and cursor
  // 4 the order is 4, 0, 1, 2, 3. An empty list skips the inner loop, and with it the modulo by
  // zero, and gives -1.
  for (const bool firstPass : {true, false}) {
    for (std::size_t n = 0; n < walls.size(); ++n) {
      const std::size_t index = (cursor + n) % walls.size();
      if (owner.AddPlayer(world, gameZone, minDist, name, side, *walls[index], noSpawnZones,
                          firstPass))
        return static_cast<int>(index);
    }
  }
  return -1;
}

// The units of one side, once their spots are chosen: types of the
// spawnAtDistance kind first, in name order otherwise.
std::vector<PlayerData*> sideTypes(const std::vector<const char*>& names, std::size_t from,
                                   std::size_t to, bool& anyAtDistance) {
  std::vector<PlayerData*> types;
  VorskManager* manager = VorskManager::getInstance();
  for (std::size_t i = from; i < to; ++i) {
    PlayerData* data = manager != nullptr ? manager->findPlayerData(names[i]) : nullptr;
    if (data == nullptr) continue;
    // Inserting at the front reverses these types among themselves: A, B, C, D with B and D at a
    // distance becomes D, B, A, C. The flag is only ever raised, so one variable can serve both
    // sides if the caller starts it at false.
    if (data->spawnAtDistance) {
      anyAtDistance = true;
      types.insert(types.begin(), data);
    } else {
      types.push_back(data);
    }
  }
  return types;
}

}  // namespace

// The first team1Count names belong to side 1 and the rest to side 2, so team1Count must lie
// between 0 and the number of names. True does not mean that every unit found a place: it is also
// returned when generation is skipped, and when some units were left without a spot.
bool ScriptEncounter::spawnWallWise(float minDist, const std::vector<const char*>& names,
                                    int team1Count, Trigger* zone1, Trigger* zone2) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr && manager->isInMapPreview) return true;
  if (manager != nullptr && !manager->getMapCheck().generatedMapOk && !isCampaignMission(manager))
    return true;
  Encounter* encounter = getEncounter();
  if (encounter == nullptr) return false;
  Trigger* gameZone = nullptr;
  std::vector<Trigger*> noSpawnZones;
  for (Trigger* trigger : encounter->getTriggers()) {
    // The first game zone found counts; later ones are ignored.
    if (trigger->gameZone && gameZone == nullptr) gameZone = trigger;
    if (trigger->noSpawn) noSpawnZones.push_back(trigger);
  }
  if (gameZone == nullptr) return false;

  WorldState world;
  borrowWalls(world, encounter->getWalls());
  const RectF& gz = gameZone->rect;
  // The world needs its walls and grid before the first AddPlayer call, which asks it about
  // placeable points and cover.
  encounter->getWalls().buildGrid(gz.x, gz.y, gz.width, gz.height, world);

  std::vector<WallBlock*> shuffled = encounter->getWalls().getWalls();
  shuffleWithGameRandom(shuffled);
  std::vector<WallBlock*> list1;
  std::vector<WallBlock*> list2;
  // One zone alone, whichever it is, restricts both sides, which then share list1. Only with two
  // zones does side 2 draw from its own list2; with none, list1 holds every wall that is large
  // enough.
  Trigger* list1Zone = zone1 != nullptr ? zone1 : zone2;
  for (WallBlock* wall : shuffled) {
    const RectF& r = wall->getBox();
    if (!(std::sqrt(r.width * r.width + r.height * r.height) > kWallDiagonal)) continue;
    if (list1Zone == nullptr || wallLiesInZone(r, *list1Zone)) list1.push_back(wall);
    if (zone2 != nullptr && wallLiesInZone(r, *zone2)) list2.push_back(wall);
  }
  const std::vector<WallBlock*>& side2Walls = zone1 != nullptr && zone2 != nullptr ? list2 : list1;

  spawnPoints1.clear();
  spawnPoints2.clear();
  const std::size_t count = names.size();
  std::size_t j = 0;
  std::size_t k = static_cast<std::size_t>(team1Count);
  std::size_t c = 0;
  while (j < static_cast<std::size_t>(team1Count) || k < count) {
    if (j < static_cast<std::size_t>(team1Count)) {
      if (!list1.empty()) {
        const int taken =
            placeOnWalls(*this, world, *gameZone, minDist, names[j], 1, list1, c, noSpawnZones);
        // The cursor moves past the wall just used, or one step on after a failure, so units
        // spread over the walls. With 5 walls and wall 2 taken, c becomes 3; side 2 then starts at
        // 4, and side 1's next unit at 3.
        c = (taken >= 0 ? static_cast<std::size_t>(taken) : c) + 1;
        if (c >= list1.size()) c = 0;
      }
      ++j;
    }
    if (k < count) {
      std::size_t d = c + 1;
      if (d >= side2Walls.size()) d = 0;
      if (!side2Walls.empty())
        placeOnWalls(*this, world, *gameZone, minDist, names[k], 2, side2Walls, d, noSpawnZones);
      ++k;
    }
  }

  if (manager == nullptr || !manager->symetricalGen) {
    bool anyAtDistance = false;
    const std::vector<PlayerData*> types1 =
        sideTypes(names, 0, static_cast<std::size_t>(team1Count), anyAtDistance);
    const std::vector<PlayerData*> types2 =
        sideTypes(names, static_cast<std::size_t>(team1Count), count, anyAtDistance);
    // The spots must be ordered before the loops below, which pair types and spots by index;
    // sideTypes has put the spawnAtDistance types at the front to match.
    if (anyAtDistance) orderSpotsBySpread(spawnPoints1, spawnPoints2);
    // Stops at the shorter list: with 4 types and 3 spots, the fourth type is not added.
    for (std::size_t l = 0; l < types1.size() && l < spawnPoints1.size(); ++l)
      encounter->addUnit(spawnPoints1[l].x, spawnPoints1[l].y, 1, types1[l], "");
    for (std::size_t l = 0; l < types2.size() && l < spawnPoints2.size(); ++l)
      encounter->addUnit(spawnPoints2[l].x, spawnPoints2[l].y, 2, types2[l], "");
  }
  // The walls belong to the encounter and were only lent to this local world, so the link is cut
  // before the world is destroyed.
  world.setWallsLink(nullptr);
  return true;
}

CONSOLE_METHOD(ScriptEncounter, spawnUnitsWallWise, bool, 5, 50,
               "(minDist, team1Count, name, ...)") {
  std::vector<const char*> names;
  const int team1Count = Con::toInt(argv[3]);
  if (!readUnitTypeNames("spawnUnitsWallWise", argc, argv, 4, team1Count, names)) return false;
  return object->spawnWallWise(Con::toFloat(argv[2]), names, team1Count, nullptr, nullptr);
}

// Names start at argv[6], after the two zones. A zone that comes back null counts as not given, so
// spawnWallWise falls back to the other zone or to all walls.
CONSOLE_METHOD(ScriptEncounter, spawnUnitsWallWiseWithZones, bool, 7, 50,
               "(minDist, team1Count, zone1, zone2, name, ...)") {
  std::vector<const char*> names;
  const int team1Count = Con::toInt(argv[3]);
  if (!readUnitTypeNames("spawnUnitsWallWiseWithZones", argc, argv, 6, team1Count, names))
    return false;
  Encounter* encounter = object->getEncounter();
  Trigger* zone1 = encounter != nullptr ? encounter->findTriggerByName(argv[4]) : nullptr;
  Trigger* zone2 = encounter != nullptr ? encounter->findTriggerByName(argv[5]) : nullptr;
  return object->spawnWallWise(Con::toFloat(argv[2]), names, team1Count, zone1, zone2);
}
