/*
 * Carries one shot from its launch to its end. Launching fixes the direction, velocity and, for a
 * decided hit, the arrival time, then adds the bullet, its tracer and its flash to the world. Each
 * tick then takes one of two paths: a decided hit closes in on its target and ignores whatever
 * lies between, while the others sweep their box one step ahead and let the unit and wall rules
 * say whether they go on. Both paths keep the tracer's head up to date through its object id, and
 * a bullet that ends schedules its own deletion.
 */
#include "game/units/Bullet.h"

#include <cmath>
#include <new>

#include "engine/core/string/NameHash.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/BulletTracer.h"
#include "game/units/FireRequest.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/PlayerSight.h"
#include "game/units/UnitImpact.h"
#include "game/units/WallImpact.h"
#include "platform/script/RandomGenerator.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Bullet, Projectile)

namespace {

constexpr std::int32_t kMissingShotEvent = 6;
constexpr std::int32_t kHittingShotEvent = 7;
constexpr std::int32_t kShotAtEvent = 8;
constexpr std::int32_t kMinimumTravelMs = 64;
constexpr float kFlightHeight = 30.0f;
// How far ahead a wall's depth along the flight line is measured.
constexpr float kDepthProbe = 3000.0f;
// A missed shot stops at a low wall when the draw falls below this: 0.2 stops it, 0.6 lets it
// pass.
constexpr float kLowWallStopChance = 0.25f;

VorskManager* match() {
  return VorskManager::getInstance();
}

// Gates sounds only; without a manager the run counts as unwatched.
bool isWatched() {
  VorskManager* manager = match();
  return manager != nullptr && manager->trackFirstPlayback;
}

// Both id and type must match, and null comes back when the object has left the world. The search
// walks the whole object list.
WorldObject* findObject(const WorldState& world, std::int32_t id, std::int32_t type) {
  for (WorldObject* object : world.getObjects()) {
    if (object->getId() == id && object->getType() == type) return object;
  }
  return nullptr;
}

// The depth of the wall along the line from p in direction d: the distance
// between the points where the line enters it from either side.
float depthAlong(const RectF& wall, Vec2 p, Vec2 d) {
  // The second cast runs back from this far point, so its hit is the wall's far side. If either
  // cast misses, the depth counts as 0.
  const Vec2 far{p.x + d.x * kDepthProbe, p.y + d.y * kDepthProbe};
  float t = 0.0f;
  Vec2 normal;
  Vec2 in;
  Vec2 out;
  if (!segmentIntersectsRect(wall, p, far, t, normal, in)) return 0.0f;
  if (!segmentIntersectsRect(wall, far, p, t, normal, out)) return 0.0f;
  return std::sqrt((out.x - in.x) * (out.x - in.x) + (out.y - in.y) * (out.y - in.y));
}

}  // namespace

Bullet::Bullet() {
  m_type = kTypeBullet;
  m_visibleFor = 100000000;
  m_box = RectF{0.0f, 0.0f, 16.0f, 64.0f};
}

void Bullet::setFiringPlace(float x, float y, std::int32_t stance, float unitHitHalfSize) {
  m_fireX = x;
  m_fireY = y;
  m_shooterStance = stance;
  m_unitHitHalfSize = unitHitHalfSize;
}

// Null when the world no longer has a unit with the owner's id, so callers must allow for a
// missing shooter.
Player* Bullet::findShooter(const WorldState& world) const {
  return static_cast<Player*>(world.getUnitById(m_ownerId));
}

// Sets up the flight in a fixed order: the decided outcome first, since it may replace the
// requested direction, then velocity and heading, then the places, and last the tracer and flash,
// which copy the finished values.
bool Bullet::launch(const FireRequest& request) {
  const float now = VorskManager::currentPlaybackTime();
  Player* shooter = request.shooter;
  Player* target = request.target;
  m_launchTime = now / 1000.0f;
  m_weaponCode = request.kind;
  if (shooter != nullptr) {
    m_team = shooter->getTeam();
    m_ownerId = shooter->getId();
  }
  m_directional = request.launchFlag;
  m_maxRange = request.distance;
  m_launchTimeMs = static_cast<std::int32_t>(now);
  float dirX = request.dirX;
  float dirY = request.dirY;
  // Only an aimed shot carries a decided outcome. Free and directional shots skip this block, so
  // launch leaves their hit flag and target alone and they resolve what they meet in the sweep.
  if (m_freeFlight == 0 && m_directional == 0) {
    m_willHit = request.isHit;
    m_targetId = target != nullptr ? target->getId() : -1;
    if (m_willHit != 0 && target != nullptr) {
      m_revealFlag = 1;
      target->pendingShot = 1;
      target->pendingShotTime = m_launchTimeMs;
      target->pendingShotObjectId = m_id;
      const Vec2 from =
          shooter != nullptr ? shooter->getPosition() : Vec2{request.startX, request.startY};
      const Vec2 to = target->getPosition();
      // A decided hit flies along the line between the two units, whatever direction the request
      // gave.
      dirX = to.x - from.x;
      dirY = to.y - from.y;
      const float d = std::sqrt(dirX * dirX + dirY * dirY);
      // The distance is counted in steps of 32 ms and turned back into ms. At a hit speed of 2200
      // a step covers 70.4 units, so 704 units take 10 steps, or 320 ms; 100 units give 45 ms,
      // which the minimum raises to 64.
      const auto travel = static_cast<std::int32_t>(d / (m_hitSpeed * 0.032f) * 32.0f);
      m_hitTimeMs = m_launchTimeMs + (travel < kMinimumTravelMs ? kMinimumTravelMs : travel);
    }
    // Two events are recorded for each aimed shot: first whether it hits, then that the target was
    // shot at.
    if (WorldState* world = request.world) {
      world->recordHit(shooter, target, m_willHit != 0 ? kHittingShotEvent : kMissingShotEvent,
                       m_weaponCode);
      world->recordHit(shooter, target, kShotAtEvent, m_weaponCode);
    }
    if (target != nullptr) target->reactToShot(shooter);
  }
  // Without player data the bullet keeps its default damage of 20 and a pierce budget of 0.
  if (shooter != nullptr && shooter->getPlayerData() != nullptr) {
    m_damage = static_cast<std::int32_t>(shooter->getPlayerData()->weaponArg1);
    m_pierceBudget = shooter->getPlayerData()->weaponArg2;
  }
  setPosition(request.startX, request.startY);
  m_height = request.startZ;
  const float length = std::sqrt(dirX * dirX + dirY * dirY);
  // A zero direction is left as it is, which avoids a division by zero and gives a bullet that
  // does not move.
  if (length > 0.0f) {
    dirX /= length;
    dirY /= length;
  }
  // This is a velocity in units per second, not a place; the tick multiplies it by 0.032 for one
  // step.
  m_secondPoint = {dirX * m_speed, dirY * m_speed};
  m_heading = std::atan2(dirY, dirX) + 3.14f;
  if (request.world != nullptr) request.world->getObjects().push_back(this);
  // From the shooter's own place; the previous position stays the muzzle.
  const Vec2 from = shooter != nullptr ? shooter->getPosition() : m_position;
  setPosition(from.x, from.y);
  m_tailX = from.x;
  m_tailY = from.y;
  m_height = kFlightHeight;
  m_direction = {dirX, dirY, 0.0f};
  m_startPoint = {from.x, from.y, kFlightHeight};
  m_headPoint = {from.x + dirX, from.y + dirY, kFlightHeight};
  WorldState* world = request.world;
  // A world without object ids still gets the flying bullet, but no tracer or flash, as the bullet
  // can only reach its tracer by id.
  if (world == nullptr || !world->hasObjectIds()) return true;
  // The tracer is begun before the flash, and each takes the world's next id as it begins, so
  // swapping the two would change the ids. A bullet that already has a tracer keeps it.
  if (m_tracerId == -1) {
    if (auto* tracer = new (std::nothrow) BulletTracer) {
      tracer->start(*world, m_ownerId, m_targetId, m_weaponCode, static_cast<float>(m_launchTimeMs),
                    {m_startPoint.x, m_startPoint.z, m_startPoint.y},
                    {m_direction.x, m_direction.z, m_direction.y});
      m_tracerId = tracer->getId();
    }
  }
  if (auto* flash = new (std::nothrow) MuzzleFlash)
    flash->start(*world, m_ownerId, dirX, dirY, static_cast<float>(m_launchTimeMs));
  return true;
}

void Bullet::recordImpact(const WorldState& world, const qvl::Vector3_s& point, float time) {
  // The bullet's points are (x, y, height); the tracer's are in engine order.
  if (auto* tracer = dynamic_cast<BulletTracer*>(findObject(world, m_tracerId, kTypeBulletTracer)))
    tracer->setHead({point.x, point.z, point.y}, time);
}

// Chooses between the sweep and the timed flight by the hit flag, so a bullet that loses its hit
// after launch sweeps from its next tick on.
void Bullet::tick(WorldState& world) {
  WorldObject::tick(world);
  const float now = VorskManager::currentPlaybackTime();
  if (m_willHit == 0) {
    if (m_weaponCode == kShotgunPellet) {
      const float dx = m_startPoint.x - m_headPoint.x;
      const float dy = m_startPoint.y - m_headPoint.y;
      const float dz = m_startPoint.z - m_headPoint.z;
      // Squared lengths spare the root. The head point is the one stored at the end of the
      // previous tick: with a range of 1000 and steps of 70.4, the fifteenth step reaches 1056 and
      // the pellet ends on the sixteenth tick.
      if (dx * dx + dy * dy + dz * dz > m_maxRange * m_maxRange) {
        recordImpact(world, m_headPoint, now);
        scheduleDelete();
        return;
      }
    }
    if (!sweep(world)) return;
  } else if (m_freeFlight != 0) {
    if (!sweep(world)) return;
  } else {
    auto* target = static_cast<Player*>(world.getUnitById(m_targetId));
    // A target that has left the world ends the shot with no impact.
    if (target == nullptr) {
      scheduleDelete();
      return;
    }
    // The hit lands in the tick that finds 31 ms or less to go, since another step of 32 ms would
    // overshoot. With a hit time of 1320, the bullet still flies at 1288 and hits at 1289.
    if (m_hitTimeMs - static_cast<std::int32_t>(now) > 31) {
      m_position.x += m_secondPoint.x * 0.032f;
      m_position.y += m_secondPoint.y * 0.032f;
      m_tailX += m_secondPoint.x * 0.032f;
      m_tailY += m_secondPoint.y * 0.032f;
      recordImpact(world, {m_tailX, m_tailY, m_height}, 0.0f);
    } else {
      hitTarget(world, *target);
      return;
    }
  }
  m_headPoint = {m_tailX, m_tailY, m_height};
  WorldObject::tick(world);
}

// Ends a decided hit: the target is killed first, then the impact and the tracer's end are placed
// at the target's own position rather than at the bullet's. Teammates who can see the target are
// told of the shot only if the shooter is still in the world.
void Bullet::hitTarget(WorldState& world, Player& target) {
  VorskManager* manager = match();
  const float now = manager->playbackTime;
  Player* shooter = findShooter(world);
  target.onKilled(world, m_damage, this, shooter);
  m_targetId = -1;
  const Vec2 t = target.getPosition();
  const qvl::Vector3_s point{t.x, t.y, m_height};
  const qvl::Vector3_s enginePoint{t.x, m_height, t.y};
  float dx = t.x - m_position.x;
  float dy = t.y - m_position.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A bullet already at the target's place has no direction to give, so the impact gets a zero
  // vector.
  if (length > 0.0f) {
    dx /= length;
    dy /= length;
  }
  if (world.hasObjectIds()) {
    if (auto* impact = new (std::nothrow) UnitImpact)
      impact->start(world, now, target.getId(), enginePoint, {dx, 0.0f, dy},
                    UnitImpact::kFromBullet);
  }
  recordImpact(world, point, now);
  if (shooter != nullptr) {
    const std::vector<WorldObject*>& units = world.getUnits();
    for (std::size_t i = 0; i < units.size(); ++i) {
      auto* mate = static_cast<Player*>(units[i]);
      if (mate == &target || mate->getTeam() != target.getTeam()) continue;
      if (mate->canSeeUnitInGameZone(target)) mate->noticeShot(shooter, t.x, t.y, true);
    }
  }
  if (manager->trackFirstPlayback) target.playAttachedSound(qvl::hashString("BulletUnit"), 1.0f);
  scheduleDelete();
}

// Tests the coming step before taking it, so a bullet that stops is never moved past what stopped
// it.
bool Bullet::sweep(WorldState& world) {
  VorskManager* manager = match();
  const Trigger* zone = manager != nullptr ? manager->getGameZone() : nullptr;
  const Vec2 step{m_secondPoint.x * 0.032f, m_secondPoint.y * 0.032f};
  // With a game zone set, hits are looked for only while the box's corner is strictly inside it;
  // outside, the bullet still moves but meets nothing.
  if (zone == nullptr || zone->rect.containsStrictly(m_box.x, m_box.y)) {
    RectF to = m_box;
    to.x += step.x;
    to.y += step.y;
    world.castBetweenRects(m_box, to, this, m_unitHitHalfSize, false, &m_hits);
    for (const RayHit& hit : m_hits) {
      if (!onHit(world, hit)) return false;
    }
  }
  setPosition(m_position.x + step.x, m_position.y + step.y);
  m_tailX += step.x;
  m_tailY += step.y;
  // The end time is passed back unchanged, so that moving the head does not overwrite one already
  // recorded.
  if (auto* tracer = dynamic_cast<BulletTracer*>(findObject(world, m_tracerId, kTypeBulletTracer)))
    tracer->setHead({m_tailX, m_height, m_tailY}, tracer->getEndTime());
  return true;
}

bool Bullet::onHit(WorldState& world, const RayHit& hit) {
  if (hit.object == nullptr) return true;
  if (hit.object->getType() == kTypeUnit) {
    auto* unit = dynamic_cast<Player*>(hit.object);
    // The shooter's own bullet passes through him, which matters because the flight starts at his
    // position.
    if (unit == nullptr || unit->getId() == m_ownerId) return true;
    return onUnitHit(world, hit, *unit);
  }
  if (hit.object->isWall()) return onWallHit(world, hit);
  return true;
}

// A directional shot kills living units and flies on, but one that is not standing is spared
// unless the line from the firing place is clear. A free shot kills the living without that test.
// A missed pellet stops at the unit without harming it, and other shots pass.
bool Bullet::onUnitHit(WorldState& world, const RayHit& hit, Player& unit) {
  if (m_directional != 0) {
    if (unit.alive == 0) return true;
    if (unit.stance != Player::kStanding &&
        !isClearFromPoint({m_fireX, m_fireY}, m_shooterStance, unit.getPosition(), &unit, false))
      return true;
    killUnit(world, unit, hit);
    return true;
  }
  if (m_freeFlight != 0) {
    if (unit.alive != 0) killUnit(world, unit, hit);
    return true;
  }
  if (m_weaponCode == kShotgunPellet && m_willHit == 0) {
    recordImpact(world, {hit.point.x, hit.point.y, m_height}, VorskManager::currentPlaybackTime());
    scheduleDelete();
    return false;
  }
  return true;
}

void Bullet::killUnit(WorldState& world, Player& unit, const RayHit& hit) {
  unit.onKilled(world, m_damage, this, findShooter(world));
  recordImpact(world, {hit.point.x, hit.point.y, m_height}, VorskManager::currentPlaybackTime());
}

bool Bullet::onWallHit(WorldState& world, const RayHit& hit) {
  const auto* wall = static_cast<const WallBlock*>(hit.object);
  // The wall's serial, not its list place, which a cut renumbers.
  const std::int32_t serial = wall->getSerial();
  if (m_freeFlight != 0) {
    // A budget of exactly -1 pierces without limit. The serial test keeps a wall met again in the
    // next step from being charged twice.
    if (m_pierceBudget == -1.0f || serial == m_lastWall) return true;
    // A budget used up before this wall stops the bullet at it.
    if (m_pierced > m_pierceBudget) return stopAt(world, hit);
    float depth = depthAlong(wall->getBox(), m_position, {m_direction.x, m_direction.y});
    if (wall->isLowWall()) depth *= 0.25f;
    // Depth adds up over the walls passed. With a budget of 50, a low wall 80 deep costs 20 and is
    // passed; a full wall 40 deep then brings the sum to 60 and stops the bullet.
    m_pierced += depth;
    if (m_pierced <= m_pierceBudget) {
      m_lastWall = serial;
      return true;
    }
    return stopAt(world, hit);
  }
  if (!wall->isLowWall()) {
    playWallSound();
    return stopAt(world, hit);
  }
  if (m_directional != 0 || m_willHit != 0 || serial == m_lastWall) {
    m_lastWall = serial;
    return true;
  }
  // The draw comes from the shared game random stream, so it must stay behind the tests above: an
  // extra or missing draw would shift later results. Remembering the serial avoids a new draw
  // while the same wall is crossed.
  if (Sim::gameRandom().nextUnit() < kLowWallStopChance) {
    playWallSound();
    return stopAt(world, hit);
  }
  m_lastWall = serial;
  return true;
}

void Bullet::playWallSound() {
  if (isWatched() && m_weaponCode != kShotgunPellet)
    playAttachedSound(qvl::hashString("BulletWall"), 1.0f);
}

bool Bullet::stopAt(WorldState& world, const RayHit& hit) {
  // Only a directional bullet is moved to the hit point; the others keep the place they had before
  // this step.
  if (m_directional != 0) setPosition(hit.point.x, hit.point.y);
  scheduleDelete();
  const float now = VorskManager::currentPlaybackTime();
  recordImpact(world, {hit.point.x, hit.point.y, m_height}, now);
  // Made in every run, watched or not, so that object ids agree.
  if (hit.t > 0.0f && world.hasObjectIds()) {
    if (auto* impact = new (std::nothrow) WallImpact) {
      const RectF& box = hit.object->getBox();
      impact->start(world, {hit.point.x, m_height, hit.point.y}, {hit.normal.x, 0.0f, hit.normal.y},
                    {m_direction.x, m_direction.z, m_direction.y}, {box.x, 0.0f, box.y},
                    {box.x + box.width, 80.0f, box.y + box.height}, now);
    }
  }
  return false;
}

// Values go in one after another, so a new simulated field needs a line here, and the order must
// agree wherever hashes are compared.
void Bullet::hashSimulationState(SimulationHasher& hasher) const {
  Projectile::hashSimulationState(hasher);
  hasher.addFloat(m_secondPoint.x);
  hasher.addFloat(m_secondPoint.y);
  hasher.addI32(m_shooterStance);
  hasher.addFloat(m_fireX);
  hasher.addFloat(m_fireY);
  hasher.addI32(m_lastWall);
  hasher.addI32(m_weaponCode);
  hasher.addByte(m_willHit);
  hasher.addByte(m_directional);
  hasher.addByte(m_freeFlight);
  hasher.addByte(m_revealFlag);
  hasher.addI32(m_damage);
  hasher.addI32(m_targetId);
  hasher.addI32(m_launchTimeMs);
  hasher.addI32(m_hitTimeMs);
  hasher.addFloat(m_unitHitHalfSize);
  hasher.addFloat(m_pierced);
  hasher.addFloat(m_pierceBudget);
  hasher.addFloat(m_hitSpeed);
  hasher.addFloat(m_speed);
  hasher.addFloat(m_height);
  hasher.addFloat(m_maxRange);
  hasher.addFloat(m_startPoint.x);
  hasher.addFloat(m_startPoint.y);
  hasher.addFloat(m_startPoint.z);
  hasher.addFloat(m_headPoint.x);
  hasher.addFloat(m_headPoint.y);
  hasher.addFloat(m_headPoint.z);
  hasher.addFloat(m_direction.x);
  hasher.addFloat(m_direction.y);
  hasher.addFloat(m_direction.z);
  hasher.addFloat(m_tailX);
  hasher.addFloat(m_tailY);
  hasher.addI32(m_tracerId);
  hasher.addFloat(m_launchTime);
}
