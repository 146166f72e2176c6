// Cover points in the hotspot rooms no side-1 unit stands in, and the
// scripts' question how far a line from a point runs before a wall.
#include <cstdio>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerCoverAndRayConsoleEntries);

namespace {

constexpr float kCoverInset = 20.0f;
constexpr float kCoverStep = 23.0f;
constexpr std::int32_t kCoverUses = 3;

// The cover point's place for its next use: the corner itself, then one
// step along each of the corner's two walls.
Vec2 coverPlace(const CoverPoint& p) {
  // Indexed by corner, then by uses less one; each step leads back into the room. Corner 0 (low x,
  // low y) at (120, 220) gives (120, 220), then (143, 220), then (120, 243).
  static constexpr float kOffsets[4][2][2] = {
      {{kCoverStep, 0}, {0, kCoverStep}},
      {{0, kCoverStep}, {-kCoverStep, 0}},
      {{kCoverStep, 0}, {0, -kCoverStep}},
      {{0, -kCoverStep}, {-kCoverStep, 0}},
  };
  // uses - 1 may only be 0 or 1 below, which holds because GetToCover passes over points that have
  // reached kCoverUses.
  if (p.uses == 0 || p.corner < 0 || p.corner > 3) return {p.x, p.y};
  const float* offset = kOffsets[p.corner][p.uses - 1];
  return {p.x + offset[0], p.y + offset[1]};
}

// The x (or y) of the nearest wall the cast meets, or the fallback.
float nearestHit(WorldState& world, float x0, float y0, float x1, float y1, bool horizontal,
                 float fallback) {
  if (!world.castSegment(x0, y0, x1, y1, nullptr, true, false, -1.0f)) return fallback;
  const RayHit* nearest = nullptr;
  // The hits are not taken to be in order, so the smallest t is searched for.
  for (const RayHit& hit : world.getHitBuffer()) {
    if (nearest == nullptr || hit.t < nearest->t) nearest = &hit;
  }
  if (nearest == nullptr) return fallback;
  return horizontal ? nearest->point.x : nearest->point.y;
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, GenerateCover, void, 2, 2, "()") {
  Encounter* encounter = object->getEncounter();
  VorskManager* manager = VorskManager::getInstance();
  if (encounter == nullptr) return;
  // Without a manager or a world this stays empty, and each hotspot then counts as unoccupied.
  std::vector<Vec2> side1;
  if (manager != nullptr && manager->getCurrentWorld() != nullptr) {
    for (const WorldObject* unit : manager->getCurrentWorld()->getUnits()) {
      if (unit->getTeam() == 1) side1.push_back(unit->getPosition());
    }
  }
  for (const Trigger* trigger : encounter->getTriggers()) {
    if (!trigger->hotspot) continue;
    const RectF& r = trigger->rect;
    bool occupied = false;
    for (const Vec2& p : side1) occupied = occupied || r.containsStrictly(p.x, p.y);
    if (occupied) continue;
    // Points are added to those already held. The last number is the corner that coverPlace looks
    // up. A room from (100, 200) to (180, 260) gets (120, 220), (120, 240), (160, 240) and (160,
    // 220).
    object->coverPoints.push_back({r.x + kCoverInset, r.y + kCoverInset, 0, 0});
    object->coverPoints.push_back({r.x + kCoverInset, r.bottom() - kCoverInset, 0, 2});
    object->coverPoints.push_back({r.right() - kCoverInset, r.bottom() - kCoverInset, 0, 3});
    object->coverPoints.push_back({r.right() - kCoverInset, r.y + kCoverInset, 0, 1});
  }
}

CONSOLE_METHOD(ScriptEncounter, GetToCover, const char*, 4, 4, "(x, y)") {
  const float x = Con::toFloat(argv[2]);
  const float y = Con::toFloat(argv[3]);
  CoverPoint* best = nullptr;
  float bestDistance = 0.0f;
  for (CoverPoint& p : object->coverPoints) {
    if (p.uses >= kCoverUses) continue;
    // The squared distance is enough for comparing. It is measured to the corner, not to the
    // shifted place a later use gets; on a tie the earlier point stays.
    const float d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (best == nullptr || d < bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  Vec2 place{-1.0f, -1.0f};
  if (best != nullptr) {
    // The place is worked out before the count goes up, so the first use gets the corner itself.
    // With no point left the script reads -1 for both numbers.
    place = coverPlace(*best);
    ++best->uses;
  }
  char text[96];
  std::snprintf(text, sizeof(text), "%f %f", place.x, place.y);
  return Con::copyToReturnBuffer(text);
}

CONSOLE_FUNCTION(getCastRayLimitFor, const char*, 6, 6,
                 "(encounter, x, y, horizontal, clampToZone)") {
  ScriptEncounter* holder = findScriptEncounter(argv[1]);
  Encounter* encounter = holder != nullptr ? holder->getEncounter() : nullptr;
  const Trigger* zone = nullptr;
  if (encounter != nullptr) {
    for (const Trigger* trigger : encounter->getTriggers()) {
      if (trigger->gameZone) {
        zone = trigger;
        break;
      }
    }
  }
  // Reached when the encounter is not found or none of its triggers is a game zone; otherwise the
  // first such trigger is used.
  if (zone == nullptr) return "0 0";
  const float x = Con::toFloat(argv[2]);
  const float y = Con::toFloat(argv[3]);
  const bool horizontal = Con::toBool(argv[4]);
  const bool clamp = Con::toBool(argv[5]);
  const RectF& z = zone->rect;
  // A local world serves the casts, with the encounter's walls on loan; the wall grid is built
  // over the zone before the first cast.
  WorldState world;
  borrowWalls(world, encounter->getWalls());
  encounter->getWalls().buildGrid(z.x, z.y, z.width, z.height, world);
  float low = 0.0f;
  float high = 0.0f;
  if (horizontal) {
    low = nearestHit(world, x, y, x - 1000.0f, y, true, x - 1000.0f);
    high = nearestHit(world, x, y, x + 1000.0f, y, true, x + 1000.0f);
    // A limit past the zone's edge, from a wall or from the 1000-unit reach, becomes the edge or a
    // far number. Zone x 0 to 500, point x 100, wall at 30: "30 500" when clamped, "30 100000"
    // when not.
    if (low < z.x) low = clamp ? z.x : -100000.0f;
    if (high > z.right()) high = clamp ? z.right() : 100000.0f;
  } else {
    low = nearestHit(world, x, y, x, y - 1000.0f, false, y - 1000.0f);
    high = nearestHit(world, x, y, x, y + 1000.0f, false, y + 1000.0f);
    if (low < z.y) low = clamp ? z.y : -100000.0f;
    if (high > z.bottom()) high = clamp ? z.bottom() : 100000.0f;
  }
  // The walls are the encounter's, so the local world lets go of them before it is destroyed.
  world.setWallsLink(nullptr);
  char text[96];
  std::snprintf(text, sizeof(text), "%g %g", low, high);
  return Con::copyToReturnBuffer(text);
}
