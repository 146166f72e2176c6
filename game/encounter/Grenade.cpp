/*
 * Flies a thrown object in fixed steps, each adding 32 to the flight time and moving it by 0.032
 * of its velocity. launch sets the flight up; then tick, or the loop in predictPath, calls move,
 * stepFlight and the time and ground tests in that order. Throws and bounces write keyframes,
 * which go to a trail object found by id in the world and, in a prediction, to the caller's list.
 * A live flight ends in explode, which makes the explosion, closes the trail and schedules the
 * object's deletion.
 */
#include "game/encounter/Grenade.h"

#include <cmath>
#include <new>

#include "engine/core/math/Rotation.h"
#include "engine/audio/Voice.h"
#include "game/encounter/CombatSound.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Grenade, Projectile)

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGroundHeight = 10.0f;
constexpr float kBlastLifetime = 500.0f;
constexpr std::int32_t kMissingShotEvent = 6;
constexpr std::int32_t kShotAtEvent = 8;
// A prediction ends after this much flight whatever its limit says.
constexpr float kMaxPredictedFlight = 600000.0f;

}  // namespace

Grenade::Grenade() {
  m_type = kTypeGrenade;
  m_team = -1;
  m_visibleFor = 100000000;
  m_box = RectF{0.0f, 0.0f, 20.0f, 20.0f};
}

bool Grenade::launch(const FireRequest& request) {
  VorskManager* manager = VorskManager::getInstance();
  // Without a thrower or its data, radius and time limit keep their earlier values. A limit of 0
  // ends the flight at its first step, because 0 < 32.
  Player* thrower = request.shooter;
  if (thrower != nullptr) {
    m_team = thrower->getTeam();
    m_ownerId = thrower->getId();
    if (const PlayerData* data = thrower->getPlayerData()) {
      m_explosionRadius = data->weaponArg1;
      m_flightTimeLimit = data->weaponArg2;
    }
  }
  m_launchTime = manager != nullptr ? manager->playbackTime : 0.0f;
  setPosition(request.startX, request.startY);
  // Despite its name, this member holds the horizontal velocity. A distance of 300 along (1, 0)
  // gives 198, so the first step is 198 * 0.032 = 6.336 units.
  m_secondPoint = {request.distance * request.dirX * 0.66f,
                   request.distance * request.dirY * 0.66f};
  const Vec2 v = m_secondPoint;
  // In radians. atan covers only the half circle with positive x, so pi is added for negative x:
  // (-1, 0) gives pi.
  m_heading =
      (v.x == 0.0f && v.y == 0.0f) ? 0.0f : std::atan(v.y / v.x) + (v.x < 0.0f ? kPi : 0.0f);
  // A prediction adds nothing to the world, records no event and makes the
  // target react to nothing.
  WorldState* world = request.world;
  if (!isPredicting() && world != nullptr) {
    world->getObjects().push_back(this);
    world->recordHit(thrower, request.target, kMissingShotEvent, request.kind);
    if (request.target != nullptr) {
      world->recordHit(thrower, request.target, kShotAtEvent, request.kind);
      request.target->reactToShot(thrower);
    }
  }
  m_predictionEnded = 0;
  m_flightTime = 0.0f;
  m_bounceCount = 0;
  m_height = request.startZ;
  m_verticalVelocity = 2.0f;
  m_fallStep = 0.05f;
  // This has to come before the keyframe below: it makes the trail, and without a trail id the
  // throw's first keyframe would not reach one.
  if (!isPredicting() && world != nullptr) updateEffect(*world);
  recordKeyframe(world);
  return true;
}

void Grenade::move(WorldState* world) {
  const Vec2 step{m_secondPoint.x * 0.032f, m_secondPoint.y * 0.032f};
  if (world != nullptr) {
    RectF to = m_box;
    to.x += step.x;
    to.y += step.y;
    world->castBetweenRects(m_box, to, this, -1.0f, false, &m_hits);
    // The first hit that bounces ends the move: the object keeps its position and spin for this
    // step and leaves with the new velocity on the next.
    for (const RayHit& hit : m_hits) {
      if (bounceOffWall(hit, world)) return;
    }
  }
  setPosition(m_position.x + step.x, m_position.y + step.y);
  const Vec2 v = m_secondPoint;
  // The horizontal part of the spin axis is perpendicular to the flight, and its rate follows the
  // speed, so the spin slows as the velocity is damped.
  const qvl::Quaternion_s omega{0.03f * v.y, 0.015f * std::sqrt(v.x * v.x + v.y * v.y),
                                -0.03f * v.x, 0.0f};
  const qvl::Quaternion_s turn = qvl::quaternionMultiply(omega, m_spin);
  // One integration step of the rotation: 0.016 is the step of 0.032 times the one half in a
  // quaternion's derivative.
  m_spin.x += 0.016f * turn.x;
  m_spin.y += 0.016f * turn.y;
  m_spin.z += 0.016f * turn.z;
  m_spin.w += 0.016f * turn.w;
}

bool Grenade::bounceOffWall(const RayHit& hit, WorldState* world) {
  const auto* wall = dynamic_cast<const WallBlock*>(hit.object);
  if (wall == nullptr) return false;
  if (wall->isLowWall()) {
    const float top = getLowWallHeight() + 5.0f;
    if (m_height >= top) return false;  // over the wall
    // Above the top before the last height step and below it now means that it came down from
    // above. Only the vertical velocity turns round; the horizontal flight goes on.
    if (m_previousHeight >= top) {
      // Down onto the wall's top.
      playBounceSound();
      m_bounced = 1;
      m_verticalVelocity *= -0.75f;
      recordKeyframe(world);
      return true;
    }
  }
  playBounceSound();
  m_bounced = 1;
  // Only the component along the normal is mirrored, then both are slowed: (100, 50) against a
  // side facing x becomes (-60, 30).
  if (hit.normal.x != 0.0f)
    m_secondPoint.x = -m_secondPoint.x;
  else if (hit.normal.y != 0.0f)
    m_secondPoint.y = -m_secondPoint.y;
  m_secondPoint.x *= 0.6f;
  m_secondPoint.y *= 0.6f;
  recordKeyframe(world);
  return true;
}

void Grenade::stepFlight() {
  // Damping per step, not per distance: after 100 steps about 45 percent of the speed is left.
  m_secondPoint.x *= 0.992f;
  m_secondPoint.y *= 0.992f;
  // Kept before the height changes, because the next move needs both heights to tell a landing on
  // a low wall from a hit on its side.
  m_previousHeight = m_height;
  stepThrownFlightHeight(m_height, m_verticalVelocity, m_fallStep);
}

void Grenade::tick(WorldState& world) {
  move(&world);
  stepFlight();
  m_flightTime += 32.0f;
  // The limit must be exceeded, not just reached: with 100 the times run 32, 64, 96, 128 and the
  // fourth tick sets it off. The rest of the tick still runs afterwards.
  if (m_flightTimeLimit < m_flightTime) explode(world);
  if (m_height <= kGroundHeight) {
    playBounceSound();
    m_verticalVelocity *= -0.85f;
    recordKeyframe(&world);
  }
  updateEffect(world);
  Projectile::tick(world);
}

void Grenade::explode(WorldState& world) {
  if (isPredicting()) {
    m_predictionEnded = 1;
    return;
  }
  m_spent = true;
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr) {
    // The thrower is looked up again by the id stored at launch; no pointer to it is held during
    // the flight.
    auto* owner = static_cast<Player*>(world.getUnitById(m_ownerId));
    if (Explosion* blast =
            Explosion::explode(world, m_position.x, m_position.y, m_explosionRadius, 0.0f,
                               kBlastLifetime, owner, Explosion::kKindThrown, m_bounced))
      blast->setId(manager->takeNextObjectId());
  }
  endTrail(world);
  scheduleDelete();
}

void Grenade::predictPath(const FireRequest& request, std::vector<ThrownObjectKeyframe>& recorder) {
  // Recorder and mode are set before launch, so that it leaves the world alone and its keyframe,
  // at time 0, opens the list. The mode is not reset, so this object stays a predicting one.
  m_recorder = &recorder;
  m_predictionMode = 1;
  launch(request);
  while (m_predictionEnded == 0) {
    move(request.world);
    stepFlight();
    m_flightTime += 32.0f;
    // The second test ends the loop even when the limit is huge or NaN, after at most 600000 / 32
    // = 18750 steps.
    if (m_flightTimeLimit < m_flightTime || !(m_flightTime < kMaxPredictedFlight))
      m_predictionEnded = 1;
    if (m_height <= kGroundHeight) {
      m_verticalVelocity *= -0.85f;
      recordKeyframe(request.world);
    }
  }
  // The list belongs to the caller, so the pointer must not outlast the call.
  m_recorder = nullptr;
}

void Grenade::playBounceSound() {
  VorskManager* manager = VorskManager::getInstance();
  // Silent bounces are not counted either, so they do not lower the volume of later ones.
  if (manager == nullptr || !manager->isLivePlayback() || isPredicting()) return;
  // Each bounce is quieter than the one before, at a raised pitch.
  if (qvl::Voice_c* voice = playCombatSound("GrenBounce", 1.7f))
    voice->SetVolume(0.35f * std::pow(0.75f, static_cast<float>(m_bounceCount)));
  ++m_bounceCount;
}

void Grenade::recordKeyframe(WorldState* world) {
  // The time is filled in per destination: playback time for the trail, flight time for the
  // recorder.
  ThrownObjectKeyframe keyframe{
      0.0f,     m_position.x,       m_position.y, m_secondPoint.x, m_secondPoint.y,
      m_height, m_verticalVelocity, m_fallStep};
  if (m_trailId != -1 && world != nullptr) {
    if (ThrownObjectTrail* trail = ThrownObjectTrail::findInWorld(*world, m_trailId)) {
      VorskManager* manager = VorskManager::getInstance();
      keyframe.time = manager->playbackTime;
      trail->addKeyframe(keyframe);
    }
  }
  if (m_recorder != nullptr) {
    keyframe.time = m_flightTime;
    m_recorder->push_back(keyframe);
  }
}

void Grenade::showCarriedEffect(WorldState& world) {
  if (!isPredicting() && m_model.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnThrownModel(m_model.take(), *this, *world.clock());
}

void Grenade::updateEffect(WorldState& world) {
  if (!isPredicting() && m_model.wanted(world))
    WorldEffectSink::attached()->spawnThrownModel(m_model.take(), *this, *world.clock());
  // tick calls this every step, but a stored trail id lets only one trail be made.
  if (isPredicting() || m_trailId != -1) return;
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  auto* trail = new (std::nothrow) ThrownObjectTrail;
  // The flight goes on without a trail; as the id is still -1, the next tick tries again.
  if (trail == nullptr) return;
  trail->setId(manager->takeNextObjectId());
  trail->setLaunchTime(m_launchTime);
  trail->setPosition(m_position.x, m_position.y);
  m_trailId = trail->getId();
  // Only the id is kept here, so later uses search the world and must cope with finding nothing.
  world.getObjects().push_back(trail);
}

void Grenade::endTrail(WorldState& world) {
  if (m_trailId == -1) return;
  if (ThrownObjectTrail* trail = ThrownObjectTrail::findInWorld(world, m_trailId)) {
    VorskManager* manager = VorskManager::getInstance();
    trail->end(manager->playbackTime);
  }
}

void Grenade::hashSimulationState(SimulationHasher& hasher) const {
  // The bounce count, recorder, hit buffer and model are left out, as they do not steer the
  // flight. A new field that does belongs in this list.
  Projectile::hashSimulationState(hasher);
  hasher.addBool(m_spent);
  hasher.addFloat(m_heading);
  hasher.addFloat(m_secondPoint.x);
  hasher.addFloat(m_secondPoint.y);
  hasher.addFloat(m_explosionRadius);
  hasher.addFloat(m_flightTimeLimit);
  hasher.addFloat(m_flightTime);
  hasher.addFloat(m_launchTime);
  hasher.addByte(m_predictionMode);
  hasher.addByte(m_predictionEnded);
  hasher.addByte(m_bounced);
  hasher.addFloat(m_height);
  hasher.addFloat(m_previousHeight);
  hasher.addFloat(m_verticalVelocity);
  hasher.addFloat(m_fallStep);
  hasher.addFloat(m_spin.x);
  hasher.addFloat(m_spin.y);
  hasher.addFloat(m_spin.z);
  hasher.addFloat(m_spin.w);
  hasher.addI32(m_trailId);
}
