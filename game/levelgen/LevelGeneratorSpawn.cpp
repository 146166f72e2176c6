// Wall-wise placement of new units straight into the running match: each
// unit takes the next wall of its side's list and the first spot beside that
// wall's ends that is free and hidden from the units of the other sides.
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

namespace {

constexpr float kSpotBox = 20.0f;

// A spot is the top-left corner of the tested box: p = (100, 50) covers 100 to 120 by 50 to 70.
// Without a game zone, a spot clear of walls is enough.
bool spotFitsWorld(WorldState& world, const Trigger* gameZone, Vec2 p) {
  const RectF box{p.x, p.y, kSpotBox, kSpotBox};
  if (world.getWalls() != nullptr && world.getWalls()->anyWallOverlaps(box)) return false;
  return gameZone == nullptr || rectContainsRect(gameZone->rect, box);
}

// Units of the same side are ignored. A minDist of -1 turns off only the distance test; a wall
// must still hide the spot from each unit of another side.
bool spotIsSafe(WorldState& world, Vec2 p, int side, float minDist) {
  for (const WorldObject* unit : world.getUnits()) {
    if (unit->getTeam() == side) continue;
    const Vec2 u = unit->getPosition();
    const float distance = std::sqrt((p.x - u.x) * (p.x - u.x) + (p.y - u.y) * (p.y - u.y));
    if (minDist != -1.0f && distance < minDist) return false;
    if (!isHiddenByWall(world, p, u, false)) return false;
  }
  return true;
}

}  // namespace

void LevelGenerator::spawnInWorld(float minDist, const std::vector<const char*>& names,
                                  int team1Count, const Trigger* zoneA, const Trigger* zoneB) {
  VorskManager* manager = VorskManager::getInstance();
  WorldState* world = currentMatchWorld();
  if (world == nullptr || world->getWalls() == nullptr) return;
  const bool zoned = zoneA != nullptr && zoneB != nullptr;
  // A copy, so shuffling leaves the world's own wall order alone.
  std::vector<WallBlock*> shuffled = world->getWalls()->getWalls();
  shuffleWithGameRandom(shuffled);
  std::vector<WallBlock*> listA;
  std::vector<WallBlock*> listB;
  for (WallBlock* wall : shuffled) {
    const RectF& r = wall->getBox();
    if (!(r.width > 20.0f && r.height > 20.0f)) continue;
    // Without both zones, listA takes every wall that is large enough and serves both sides; with
    // them, a wall lying in both zones enters both lists.
    if (!zoned || wallLiesInZone(r, *zoneA)) listA.push_back(wall);
    if (zoned && wallLiesInZone(r, *zoneB)) listB.push_back(wall);
  }

  struct Entry {
    const char* name;
    int side;
  };
  std::vector<Entry> schedule;
  const std::size_t count = names.size();
  const std::size_t firstSide2 = static_cast<std::size_t>(team1Count);
  // The sides alternate while side 1 has names left, and the rest of side 2 follows. Names a to e
  // with team1Count 2 give the order a, c, b, d, e. team1Count must lie between 0 and the number
  // of names.
  for (std::size_t i = 0; i < firstSide2; ++i) {
    schedule.push_back({names[i], 1});
    if (firstSide2 + i < count) schedule.push_back({names[firstSide2 + i], 2});
  }
  for (std::size_t i = 2 * firstSide2; i < count; ++i) schedule.push_back({names[i], 2});

  const Trigger* gameZone = manager->getGameZone();
  for (const Entry& entry : schedule) {
    if (manager->findPlayerData(entry.name) == nullptr) continue;
    // A reference, so a wall taken for one unit is gone for the next one drawing from the same
    // list.
    std::vector<WallBlock*>& walls = entry.side == 2 && zoned ? listB : listA;
    // Placement ends for the side when its walls run out.
    while (!walls.empty()) {
      const RectF wall = walls.front()->getBox();
      // Removed before its spots are tried, so a wall that yields no spot is not tried again from
      // this list.
      walls.erase(walls.begin());
      std::vector<Vec2> spots = cornerLayoutSpots(wall);
      shuffleWithGameRandom(spots);
      // Points into spots, which lives until the end of this pass of the loop.
      const Vec2* chosen = nullptr;
      for (const Vec2& p : spots) {
        if (spotFitsWorld(*world, gameZone, p) && spotIsSafe(*world, p, entry.side, minDist)) {
          chosen = &p;
          break;
        }
      }
      // A refusal here moves on to the next wall, not to another spot of this one.
      if (chosen == nullptr || !PlanEditor::isPointPlaceableInGameZone(chosen->x, chosen->y))
        continue;
      manager->addPlayerUnit(chosen->x, chosen->y, entry.side, entry.name, false, nullptr, "");
      break;
    }
  }
}
