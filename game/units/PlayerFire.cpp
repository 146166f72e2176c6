// One shot, throw or launch of a unit's weapon: the object it sends off by
// the type's projectile kind, and for the guns whether the shot hits, the
// spread of a miss, the coin between two hitting shots fired at each other
// within one tick, the sniper's single bullet and the shotgun's pellets; and
// the weapon's sound while the turn is watched for the first time.
#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/math/Random.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/StringFunctions.h"
#include "game/encounter/CombatSound.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/ProximityMine.h"
#include "game/encounter/ThrownObjectType6.h"
#include "game/encounter/ThrownObjectType7.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Bullet.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/ShellSoundList.h"
#include "game/units/Shot.h"
#include "platform/script/RandomGenerator.h"

namespace {

// Turns one firing order into launched objects: Player::fire fills a FireRequest, and the
// projectile kind picks the branch that completes it. Kinds without a branch reach fireGun, which
// compares the shots so far with the bullets-before-hit number, has resolveDoubleHit settle a
// duel, and then draws the spread. The duel lives in the pendingShot fields and mutualKill, so it
// must be settled before the hit is decided. Ids come from the match and spread from the game
// generator, which makes the order of launches and draws part of the simulation.
constexpr std::int32_t kRocket = 1;
constexpr std::int32_t kGrenade = 2;
constexpr std::int32_t kFreeBullet = 3;
constexpr std::int32_t kMine = 4;
constexpr std::int32_t kNoWeapon = 5;
constexpr std::int32_t kThrownType6 = 6;
constexpr std::int32_t kThrownType7 = 7;
constexpr std::int32_t kDirectional = 8;
constexpr std::int32_t kSniperShot = 9;
constexpr std::int32_t kMachineGunClass = 2;
constexpr std::int32_t kShotgunClass = 3;
constexpr std::int32_t kShotgunPellets = 8;
constexpr float kGunHeight = 10.0f;
constexpr float kThrowHeight = 40.0f;
constexpr float kPelletHitSpeed = 700.0f;
constexpr float kPelletSpeed = 800.0f;
constexpr float kSoundHeight = 30.0f;
// Two hitting shots fired at each other this close in time are one duel.
constexpr float kDoubleHitWindowMs = 32.0f;
// Spread limits (degrees).
constexpr float kLeastSpread = 10.0f;
constexpr float kShotgunSpread = 15.0f;
constexpr float kGunSpread = 30.0f;
constexpr float kMachineGunNearSpread = 45.0f;
// Squares of 150 and 300, so that the distance to the target can be compared without a root.
constexpr float kMachineGunNearSq = 22500.0f;
constexpr float kMachineGunFarSq = 90000.0f;
constexpr float kRemainingForFullSpread = 20.0f;
// A unit of this class on the active side is hit without being listed.
constexpr std::int32_t kUnlistedUnitClass = 6;

Vec2 normalised(Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // An aim point exactly on the unit gives no direction; the zero vector avoids a division by
  // zero.
  if (length == 0.0f) return {0.0f, 0.0f};
  return {v.x / length, v.y / length};
}

// One draw of the game generator as a value in [-1, 1).
float signedUnitDraw() {
  // Each call advances the simulation's generator, so an added or dropped call shifts the draws
  // that follow. A raw value of 1073741824 becomes 0.
  const auto r = static_cast<double>(Sim::gameRandom().next());
  return static_cast<float>(2.0 * (r / 2147483648.0) - 1.0);
}

// The world's bullet of that id, or null.
Bullet* findBullet(WorldState& world, std::int32_t id) {
  for (WorldObject* object : world.getObjects()) {
    if (object->getId() != id) continue;
    // The search ends at the first object with this id, so an id held by something other than a
    // bullet gives null.
    return dynamic_cast<Bullet*>(object);
  }
  return nullptr;
}

std::size_t unitIndex(const WorldState& world, const WorldObject* unit) {
  const std::vector<WorldObject*>& units = world.getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == unit) return i;
  }
  // A unit that is not listed ranks after all listed ones.
  return units.size();
}

// The weapon sounds play only while the turn is watched for the first time,
// each at a pitch from [0.85, 1.25) of the process-wide generator: never the
// simulation's, whose draws a re-simulated turn repeats.
float firePitch() {
  return qvl::Random_c::GetGlobal().NextFloatBetween(0.85f, 1.25f);
}

void playFireSound(const VorskManager& match, Player& unit, const char* name) {
  if (match.trackFirstPlayback) unit.playAttachedSound(qvl::hashString(name), firePitch());
}

// Numbers the object and launches it; the launch places it in the world.
template <typename T>
T* sendOff(VorskManager& match, T* object, const FireRequest& request) {
  // A failed allocation stops here, before an id is used up.
  if (object == nullptr) return nullptr;
  object->setId(match.takeNextObjectId());
  object->launch(request);
  return object;
}

}  // namespace

// The aim point steers rockets and throws, while bullets follow the heading. The force flag
// matters for kind 3: with it a free-flying bullet leaves, without it the same kind drops through
// to fireGun.
void Player::fire(bool force, float aimPointX, float aimPointY) {
  VorskManager* match = VorskManager::getInstance();
  // fireGun reads playerData without testing it again and relies on this check.
  if (match == nullptr || playerData == nullptr) return;
  const std::int32_t kind = playerData->projectileType;
  if (kind == kNoWeapon) return;
  FireRequest request;
  request.world = match->getCurrentWorld();
  request.shooter = this;
  // Can be null; fireGun tests for that before it lets a shot hit.
  request.target = liveTarget();
  request.startX = m_position.x;
  request.startY = m_position.y;
  if (kind == kRocket) {
    const Vec2 dir = normalised({aimPointX - m_position.x, aimPointY - m_position.y});
    request.dirX = dir.x;
    request.dirY = dir.y;
    request.kind = kRocket;
    sendOff(*match, new (std::nothrow) Shot(stance != kStanding), request);
    // At the launch place, not attached: the shot's own flight sound plays
    // while nothing else is attached to it.
    if (match->trackFirstPlayback) {
      const float at[4] = {m_position.x, kSoundHeight, m_position.y, 0.0f};
      playCombatSound("RocketFire", firePitch(), at);
    }
  } else if (kind == kGrenade || kind == kThrownType6 || kind == kThrownType7) {
    const Vec2 to{aimPointX - m_position.x, aimPointY - m_position.y};
    // The cap shortens the throw but keeps its direction: aiming 900 away with weaponArg3 at 600
    // gives 600.
    request.distance = std::min(std::sqrt(to.x * to.x + to.y * to.y), playerData->weaponArg3);
    const Vec2 dir = normalised(to);
    request.dirX = dir.x;
    request.dirY = dir.y;
    request.kind = kind;
    Grenade* thrown = nullptr;
    if (kind == kGrenade) {
      request.startZ = kThrowHeight;
      thrown = new (std::nothrow) Grenade;
    } else if (kind == kThrownType6) {
      thrown = new (std::nothrow) ThrownObjectType6;
    } else {
      thrown = new (std::nothrow) ThrownObjectType7;
    }
    // Repeats the steps of sendOff so that the id can be noted in thrownObjectIds, which is hashed
    // state, before the launch.
    if (thrown != nullptr) {
      thrown->setId(match->takeNextObjectId());
      thrownObjectIds.PushBack(thrown->getId());
      thrown->launch(request);
    }
    if (kind == kGrenade) playFireSound(*match, *this, "GrenFire");
  } else if (kind == kFreeBullet && force) {
    const Vec2 dir = headingToVector(m_heading);
    request.dirX = dir.x;
    request.dirY = dir.y;
    request.kind = kFreeBullet;
    if (auto* bullet = new (std::nothrow) Bullet) {
      bullet->setFreeFlight(true);
      sendOff(*match, bullet, request);
    }
    playFireSound(*match, *this, "ShotFire");
  } else if (kind == kMine) {
    request.kind = kMine;
    if (auto* mine = new (std::nothrow) ProximityMine) mine->launch(request);
  } else if (kind == kDirectional) {
    const Vec2 dir = headingToVector(m_heading);
    request.dirX = dir.x;
    request.dirY = dir.y;
    request.startZ = kGunHeight;
    request.launchFlag = 1;
    request.kind = kDirectional;
    // sendOff hands back null when the allocation failed, hence the test before the firing place
    // is set.
    if (Bullet* bullet = sendOff(*match, new (std::nothrow) Bullet, request))
      bullet->setFiringPlace(m_position.x, m_position.y, stance, playerData->weaponArg2);
    playFireSound(*match, *this, "MachineFire");
  } else {
    fireGun(*match, request);
  }
  // Reached by every kind that passes the no-weapon check, even if nothing could be allocated.
  timeSinceShot = 0.0f;
}

// Settles a duel with a hitting bullet already on its way to this unit. Clearing pendingShot lets
// this unit's shot hit, setting mutualKill lets both hit, and any other return leaves pendingShot
// set, which makes fireGun turn this shot into a miss.
void Player::resolveDoubleHit(VorskManager& match, WorldState& world) {
  const float now = match.playbackTime;
  const float sinceFlagged = now - static_cast<float>(pendingShotTime);
  // Flagged at 1000, a shot at 1020 is still a duel and one at 1040 is not; exactly 32 apart goes
  // on to the list order test below.
  if (pendingShot == 0 || sinceFlagged > kDoubleHitWindowMs) return;
  Bullet* incoming = findBullet(world, pendingShotObjectId);
  if (incoming == nullptr) return;
  auto* other = static_cast<Player*>(world.getUnitById(incoming->getOwnerId()));
  if (other == nullptr || other->alive == 0) return;
  // Fired a whole tick apart, the unit later in the list decides.
  if (sinceFlagged == kDoubleHitWindowMs && unitIndex(world, this) < unitIndex(world, other))
    return;
  // Rolled before the coin: pendingShot stays set, and mutualKill is what lets the hit through in
  // fireGun.
  if (rollMutualKill(other)) {
    mutualKill = 1;
    return;
  }
  const std::int32_t turn = match.getPlaybackTurnIndex();
  // Built from both ids and the turn, not from a random draw, so it comes out the same whichever
  // of the two fires second. Ids 7 and 12 in turn 3 sum to 23 with the added 1, giving team 2. The
  // second remainder keeps negative sums at 1 or 2.
  const std::int32_t coin = ((other->getId() + m_id + turn + 1) % 2 + 2) % 2 + 1;
  if (coin == m_team) {
    pendingShot = 0;
    pendingShotTime = -1;
    pendingShotObjectId = -1;
    incoming->loseHit();
    return;
  }
}

void Player::fireGun(VorskManager& match, FireRequest& request) {
  WorldState* world = request.world;
  Player* target = request.target;
  // Can only raise the stored value: moving to a stance with a lower one does not bring it down
  // here.
  stanceBBH = std::max(stanceBBH, stanceBBHValue());
  const std::int32_t n = bulletsBeforeHit(target, targetCover);
  // With n at 3, the shots fired at counts 0, 1 and 2 miss and the fourth may hit.
  const bool miss = shotsAtTarget < n;
  const std::int32_t remaining = n - shotsAtTarget;
  bool hits = false;
  if (!miss && target != nullptr && world != nullptr) {
    resolveDoubleHit(match, *world);
    // Must follow resolveDoubleHit, which changes both fields. A target that already has a pending
    // shot against it is not hit a second time.
    hits = !(pendingShot != 0 && mutualKill == 0) && target->pendingShot == 0;
    // Listed at firing, not at impact; onKilled counts this list for its trophies.
    if (hits && !(m_team == match.activeTeam && target->unitClass == kUnlistedUnitClass))
      hitUnitIds.PushBack(target->getId());
  }
  shotsAtTarget += 1;

  float offset = 0.0f;
  if (!hits) {
    float widest = kGunSpread;
    if (weaponClass == kShotgunClass) {
      widest = kShotgunSpread;
    } else if (weaponClass == kMachineGunClass && target != nullptr) {
      const float dx = target->getPosition().x - m_position.x;
      const float dy = target->getPosition().y - m_position.y;
      const float t = linearRamp(dx * dx + dy * dy, kMachineGunNearSq, kMachineGunFarSq);
      // Wider when near: t of 0 gives 45 degrees, 0.5 gives 37.5 and 1 gives 30.
      widest = kMachineGunNearSpread + (kGunSpread - kMachineGunNearSpread) * t;
    }
    float limit = widest;
    if (miss) {
      // The spread narrows as the hit comes closer. With widest at 30, 20 or more shots remaining
      // give 30 degrees, 5 give 15 and 1 gives 11.
      const float share = std::min(static_cast<float>(remaining), kRemainingForFullSpread) /
                          kRemainingForFullSpread;
      limit = kLeastSpread + (widest - kLeastSpread) * std::max(share, 0.0f);
    } else if (isReadyToFire(target, targetCover) >= aimThreshold) {
      // For a shot that was due but denied, by a lost duel or a missing target for instance: a
      // unit that has aimed long enough still fires close to its heading.
      limit = kLeastSpread;
    }
    // A hitting shot skips this draw and leaves exactly along the heading.
    offset = signedUnitDraw() * limit;
  }
  const Vec2 dir = headingToVector(m_heading + offset);
  request.dirX = dir.x;
  request.dirY = dir.y;
  request.startZ = kGunHeight;
  request.isHit = hits ? 1 : 0;

  const char* weapon = playerData->weaponType != nullptr ? playerData->weaponType : "";
  if (qvl::stringCompareNoCase(weapon, "sniper") == 0) {
    request.kind = kSniperShot;
    sendOff(match, new (std::nothrow) Bullet, request);
    playFireSound(match, *this, "SniperFire");
  } else if (weaponClass == kShotgunClass) {
    for (std::int32_t i = 0; i < kShotgunPellets; ++i) {
      FireRequest pellet = request;
      // Shifts each pellet on its own by -0.05 to 0.049 per axis, on top of the spread that the
      // whole shell shares.
      pellet.dirX += static_cast<float>(Sim::gameRandom().next() % 100) * 0.001f - 0.05f;
      pellet.dirY += static_cast<float>(Sim::gameRandom().next() % 100) * 0.001f - 0.05f;
      pellet.distance = playerData->maxRange;
      // Only the first pellet may carry the hit, so one shell marks at most one.
      if (i > 0) pellet.isHit = 0;
      pellet.kind = Bullet::kShotgunPellet;
      auto* bullet = new (std::nothrow) Bullet;
      if (bullet == nullptr) continue;
      bullet->setHitSpeed(kPelletHitSpeed);
      // Gives speeds from 601 to 800, so the pellets string out in flight; set before the launch,
      // like the hit speed.
      bullet->setSpeed(kPelletSpeed - static_cast<float>(Sim::gameRandom().next() % 200));
      sendOff(match, bullet, pellet);
    }
    // Tested here as well as in playFireSound because the shell sound must also wait for a first
    // playback.
    if (match.trackFirstPlayback) {
      playFireSound(match, *this, "ShotFire");
      ShellSoundList::instance().add(*this);
    }
  } else {
    request.kind = 0;
    sendOff(match, new (std::nothrow) Bullet, request);
    playFireSound(match, *this, "MachineFire");
  }
}
