// The shared steps of placing units beside walls on generated maps: the two
// layouts of candidate spots around a wall, the shuffle, the sight and
// symmetry tests, and the re-ordering that puts the spots farthest from the
// other side first. Integer draws come from the game generator, unit draws
// from the platform generator, in the order the spots are listed.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/PlaneTypes.h"
#include "platform/script/RandomGenerator.h"

class Encounter;
class Trigger;
class WallSet;
class WorldState;
struct EncounterPlayerEntry;

// Spots are the corner of a box of this side.
constexpr float kSpotBox = 20.0f;

// Spots every 40 units along the wall's long side, 20 to 28 units out on
// both sides; none for a wall whose long side is 20 or less.
std::vector<Vec2> sideLayoutSpots(const RectF& wall);
// Four spots 15 to 25 units out beside the wall's two ends.
std::vector<Vec2> cornerLayoutSpots(const RectF& wall);

// Draws the items out of the list in random order.
template <typename T>
void shuffleWithGameRandom(std::vector<T>& items) {
  std::vector<T> shuffled;
  shuffled.reserve(items.size());
  while (!items.empty()) {
    const auto index = static_cast<std::size_t>(Sim::gameRandom().next()) % items.size();
    shuffled.push_back(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  }
  items.swap(shuffled);
}

float distanceBetween(Vec2 a, Vec2 b);
// Where an encounter unit starts: its plan's first waypoint, else its place.
Vec2 entryStartPosition(const EncounterPlayerEntry& entry);
bool insideNoSpawnZone(Vec2 p, const std::vector<Trigger*>& noSpawnZones);
// The wall and zone tests a spot must pass in an encounter: its box overlaps
// no wall and lies inside the game zone, and the spot in no no-spawn zone.
bool spotFitsEncounter(const Encounter& encounter, const Trigger& gameZone, Vec2 p,
                       const std::vector<Trigger*>& noSpawnZones);
// Makes a fresh world use the walls (its own empty set is deleted); the
// caller clears the link before the world goes.
void borrowWalls(WorldState& world, WallSet& walls);

// True when the wall lies wholly inside the zone (edges count); for an
// inverted ("not_") zone, when it does not.
bool wallLiesInZone(const RectF& wall, const Trigger& zone);
// True when a wall the world's segment cast from the spot to the target hits
// stands between them (with fullWallsOnly, a wall that is not low).
bool isHiddenByWall(WorldState& world, Vec2 spot, Vec2 target, bool fullWallsOnly);
// The spot's mirror about the match manager's symmetry line.
float mirroredX(float x);
// The symmetric-level test of a spot: with minDist set (not -1) its mirror
// must be at least that far, and a full wall must stand between the two.
bool passesSymmetricCheck(WorldState& world, Vec2 spot, float minDist);
// Re-orders each side's spots by their squared distance to the nearest spot
// of the other side, largest first; equal keys keep their order.
void orderSpotsBySpread(std::vector<Vec2>& side1, std::vector<Vec2>& side2);
