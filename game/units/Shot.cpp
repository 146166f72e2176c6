/*
 * Flies a projectile in fixed steps through the world and turns its first stopping hit into a
 * blast. launch sets up the shot, makes its trail and puts it into the world's objects; tick then
 * moves it, and move sweeps the box along the step and passes the hits to onHit, which calls
 * detonate where the shot stops. The shot knows its trail by id and looks it up for each use. A
 * shot that ends, by blast or by leaving the zone, finishes the trail and schedules its own
 * deletion.
 */
#include "game/units/Shot.h"

#include <cmath>
#include <new>

#include "engine/core/string/NameHash.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/ShotTrail.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Shot, Projectile)

namespace {

constexpr float kSpeed = 300.0f;
constexpr float kShotHeight = 30.0f;
constexpr float kBlastLifetime = 1000.0f;
// How far beyond the game zone a shot flies before it is dropped.
constexpr float kZoneMargin = 500.0f;
constexpr std::int32_t kMissingShotEvent = 6;
constexpr std::int32_t kShotAtEvent = 8;

}  // namespace

Shot::Shot(bool hitsLow) : m_hitsLow(hitsLow ? 1 : 0) {
  m_type = kTypeShot;
  m_visibleFor = 100000000;
  m_box = RectF{0.0f, 0.0f, 24.0f, 24.0f};
}

bool Shot::launch(const FireRequest& request) {
  VorskManager* manager = VorskManager::getInstance();
  Player* shooter = request.shooter;
  if (shooter != nullptr) {
    m_team = shooter->getTeam();
    m_ownerId = shooter->getId();
    if (shooter->getPlayerData() != nullptr) m_blastRadius = shooter->getPlayerData()->weaponArg1;
  }
  setPosition(request.startX, request.startY);
  // m_secondPoint is used as a velocity in units per second, not as a place; a direction of length
  // 1 gives the full speed.
  m_secondPoint = {request.dirX * kSpeed, request.dirY * kSpeed};
  m_displayAngle = std::atan2(-request.dirY, request.dirX) + 1.57f;
  m_startPoint = {m_position.x, kShotHeight, m_position.y};
  m_startTime = m_currentTime = manager != nullptr ? manager->playbackTime / 1000.0f : 0.0f;
  WorldState* world = request.world;
  // With no match or world the launch still reports true, but the shot gets no trail and joins no
  // object list.
  if (manager == nullptr || world == nullptr) return true;
  createVisuals(*world);
  world->getObjects().push_back(this);
  world->recordHit(shooter, request.target, kMissingShotEvent, request.kind);
  if (request.target != nullptr) {
    world->recordHit(shooter, request.target, kShotAtEvent, request.kind);
    request.target->reactToShot(shooter);
  }
  return true;
}

void Shot::createVisuals(WorldState& world) {
  // An id of -1 means no trail yet. The shot finds its trail by id later, so none is made when the
  // world has no ids to give.
  if (m_trailId != -1 || !world.hasObjectIds()) return;
  auto* trail = new (std::nothrow) ShotTrail;
  if (trail == nullptr) return;
  trail->setId(world.takeNextObjectId());
  m_trailId = trail->getId();
  trail->start(world, m_startPoint, m_startTime);
}

void Shot::showCarriedEffect(WorldState& world) {
  if (m_model.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnRocketModel(m_model.take(), *this, *world.clock());
}

void Shot::tick(WorldState& world) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  m_currentTime = manager->playbackTime / 1000.0f;
  if (m_model.wanted(world))
    WorldEffectSink::attached()->spawnRocketModel(m_model.take(), *this, *world.clock());
  if (!move(world)) return;
  if (const Trigger* zone = manager->getGameZone()) {
    const RectF& r = zone->rect;
    if (m_position.x < r.x - kZoneMargin || m_position.y < r.y - kZoneMargin ||
        m_position.x > r.right() + kZoneMargin || m_position.y > r.bottom() + kZoneMargin) {
      if (ShotTrail* trail = ShotTrail::findInWorld(world, m_trailId)) trail->finish(world);
      scheduleDelete();
    }
  }
  WorldObject::tick(world);
  if (ShotTrail* trail = ShotTrail::findInWorld(world, m_trailId))
    trail->setEnd(world, {m_position.x, kShotHeight, m_position.y});
  // The test for an empty list keeps the flight sound from being started again on each tick.
  if (manager->trackFirstPlayback && getAttachedSounds().empty())
    playAttachedSound(qvl::hashString("RocketFlight"), 1.0f);
  WorldObject::tick(world);
}

bool Shot::move(WorldState& world) {
  // One tick is 32 ms: at 300 units per second the shot moves 9.6 units.
  const float dx = m_secondPoint.x * 0.032f;
  const float dy = m_secondPoint.y * 0.032f;
  RectF to = m_box;
  to.x += dx;
  to.y += dy;
  world.castBetweenRects(m_box, to, this, -1.0f, false, &m_hits);
  for (const RayHit& hit : m_hits) {
    // The position is not advanced on a stopping hit, so the blast is centred where the step
    // began.
    if (!onHit(world, hit)) return false;
  }
  setPosition(m_position.x + dx, m_position.y + dy);
  return true;
}

bool Shot::onHit(WorldState& world, const RayHit& hit) {
  WorldObject* object = hit.object;
  if (object == nullptr) return true;
  if (const auto* wall = dynamic_cast<const WallBlock*>(object)) {
    if (wall->isLowWall() && m_hitsLow == 0) return true;
    detonate(world);
    return false;
  }
  if (object->getType() == kTypeUnit) {
    const auto* unit = dynamic_cast<const Player*>(object);
    // Dead units and the shooter let the shot through, so it can leave the place of the unit that
    // fired it.
    if (unit == nullptr || unit->alive == 0 || unit->getId() == m_ownerId) return true;
    if (unit->stance != Player::kStanding && m_hitsLow == 0) return true;
    detonate(world);
    return false;
  }
  return true;
}

void Shot::detonate(WorldState& world) {
  VorskManager* manager = VorskManager::getInstance();
  m_exploded = 1;
  // A blast radius of 100 gives a half of 60, so a square of 120 by 120 is cut, centred on the
  // shot.
  const float half = m_blastRadius * 0.6f;
  if (WallSet* walls = world.getWalls()) {
    walls->cutRect(m_position.x - half, m_position.y - half, 2.0f * half, 2.0f * half);
    manager->wallsDirty = true;
  }
  auto* owner = static_cast<Player*>(world.getUnitById(m_ownerId));
  if (Explosion* blast = Explosion::explode(world, m_position.x, m_position.y, m_blastRadius,
                                            half, kBlastLifetime, owner, 0, 0))
    blast->setId(manager->takeNextObjectId());
  if (ShotTrail* trail = ShotTrail::findInWorld(world, m_trailId)) trail->finish(world);
  scheduleDelete();
}

void Shot::hashSimulationState(SimulationHasher& hasher) const {
  // The choice and order of these fields shape the hash, so a change here changes it for the same
  // state. The hit buffer and the rocket effect are left out.
  Projectile::hashSimulationState(hasher);
  hasher.addFloat(m_secondPoint.x);
  hasher.addFloat(m_secondPoint.y);
  hasher.addByte(m_hitsLow);
  hasher.addFloat(m_blastRadius);
  hasher.addFloat(m_startTime);
  hasher.addFloat(m_currentTime);
  hasher.addFloat(m_startPoint.x);
  hasher.addFloat(m_startPoint.y);
  hasher.addFloat(m_startPoint.z);
  hasher.addFloat(m_displayAngle);
  hasher.addI32(m_trailId);
  hasher.addByte(m_exploded);
}
