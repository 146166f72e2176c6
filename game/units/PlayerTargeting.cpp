// Whom a unit engages: taking and dropping a target, the reaction to being
// shot at, the ignore rules, the choice of the best enemy in view each tick,
// the alert of team-mates, and the face-off time that lets a unit decline a
// duel it would lose.
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// The kill-log event of a unit taking a target; its value is the priority rank.
constexpr std::int32_t kTargetTakenEvent = 4;
// A target taken again at almost the same places soon after it was lost
// costs no new aiming time when the type's newTargetAdd is at least this.
constexpr std::int32_t kFreeReacquireAdd = 600;
// Both limits are squared distances: the target may stand up to 60 units from where it was lost,
// the unit up to 30 units from ownXAtSighting and ownYAtSighting.
constexpr float kReacquireTargetMoveSq = 3600.0f;
constexpr float kReacquireOwnMoveSq = 900.0f;
constexpr float kReacquireMs = 2500.0f;
// Focus aim: a new target this near the aim point is taken with a head start.
constexpr float kFocusRadiusSq = 900.0f;
constexpr float kFocusAimFactor = 0.3f;
// Team-mates within this squared distance are alerted; nearer than the
// second one, and seeing the unit, they count it as seen.
constexpr float kAlertRangeSq = 90000.0f;
// Squared like the range above: mates are alerted within 300 units and may count the enemy as seen
// only within 200.
constexpr float kAlertSightRangeSq = 40000.0f;
// Face-off times of the weapons that do not aim.
constexpr float kThrownFaceOff = 10000.0f;
constexpr float kNoFireFaceOff = 100000.0f;
constexpr float kOutOfRangeFaceOff = 5000.0f;
// Start value of the nearest-enemy search in chooseTarget.
constexpr float kFarAway = 1000000.0f;


bool containsId(const qvl::Vector_c<std::int32_t>& ids, std::int32_t id) {
  for (std::int32_t entry : ids) {
    if (entry == id) return true;
  }
  return false;
}

// A zone of an ignore or target list counts while it exists and its time has come.
bool zoneCounts(const VorskManager& match, StringTableEntry name) {
  const Trigger* zone = match.findTriggerByName(name);
  if (zone == nullptr || match.playbackTime < zone->startTime) return false;
  // Until ended is set, endTime has no say; afterwards the zone still counts for playback times up
  // to and including endTime.
  return !zone->ended || match.playbackTime <= zone->endTime;
}

bool insideCountingZone(const VorskManager& match, const qvl::Vector_c<StringTableEntry>& names,
                        Vec2 p) {
  for (StringTableEntry name : names) {
    if (!zoneCounts(match, name)) continue;
    // zoneCounts has just found a zone of this name, so the second lookup can be dereferenced.
    if (match.findTriggerByName(name)->rect.containsStrictly(p.x, p.y)) return true;
  }
  return false;
}

}  // namespace

Plan* Player::findTeamSplit(StringTableEntry name) const {
  VorskManager* match = VorskManager::getInstance();
  if (match == nullptr || name == nullptr) return nullptr;
  // Names are compared by pointer below, so the caller's string has to be interned first.
  const StringTableEntry interned = StringTable::insert(name);
  for (Plan* split : match->getSplits()) {
    if (split != nullptr && split->name == interned && split->team == m_team) return split;
  }
  return nullptr;
}

bool Player::isOnSplitNamed(StringTableEntry name) const {
  // hasSplitPlan comes first because getCurrentPlan is dereferenced without a test of its own.
  return hasSplitPlan() && name != nullptr && getCurrentPlan()->name == StringTable::insert(name);
}

// Looks the target up by id on each call instead of keeping a pointer; id 0 means no target.
// Whether the unit found is still alive is not tested here, so tick checks that itself.
Player* Player::liveTarget() const {
  WorldState* world = currentMatchWorld();
  if (world == nullptr || targetId == 0) return nullptr;
  return static_cast<Player*>(world->getUnitById(targetId));
}

// Takes a target, or lets go of the current one when given null. Without force, naming the current
// target again returns early and leaves its shot count and aiming clock running; with force
// everything restarts.
void Player::setTarget(Player* target, bool force) {
  targetFromShot = 0;
  Player* current = liveTarget();
  if (!force && target == current) return;
  if (target != current) mutualKill = 0;
  timeSinceFirstSeen = 0;
  if (target != nullptr) {
    // Saved before the unit turns to face the target, because letting go restores m_heading from
    // it.
    turnHeading = m_heading;
    targetId = target->getId();
    if (alive != 0) {
      const Vec2 to = target->getPosition();
      m_heading = headingFromXY(to.x - m_position.x, to.y - m_position.y);
    }
  } else {
    if (force) {
      // A forced release also forgets the last target, so that taking the same enemy again costs
      // the full new-target time.
      lastTargetId = -1;
    } else if (current != nullptr) {
      lastTargetId = current->getId();
      lastTargetX = current->getPosition().x;
      lastTargetY = current->getPosition().y;
    }
    targetId = 0;
    if (alive != 0) m_heading = turnHeading;
  }
  shotsAtTarget = 0;
  aimedTime = 0.0f;
  // The rest prices the aim at a new target, which needs the type's data.
  if (target == nullptr || playerData == nullptr) return;
  stanceBBH = stanceBBHValue();
  const VorskManager* match = VorskManager::getInstance();
  const float now = match != nullptr ? match->playbackTime : 0.0f;
  // All five conditions must hold. A target lost at (100, 100) and found at (140, 130) has moved
  // 1600 + 900 = 2500 squared, within 3600, so it is free if the others hold too. The initial
  // sightingTime of -10000 keeps a first sighting at time 0 from passing.
  const bool reacquired =
      playerData->newTargetAdd >= kFreeReacquireAdd && target->getId() == lastTargetId &&
      distanceSquared(target->getPosition(), {lastTargetX, lastTargetY}) <=
          kReacquireTargetMoveSq &&
      distanceSquared(m_position, {ownXAtSighting, ownYAtSighting}) <= kReacquireOwnMoveSq &&
      now - static_cast<float>(sightingTime) <= kReacquireMs;
  // Added to whatever aiming time is still left, not set in its place.
  if (!reacquired) timeToAim += static_cast<float>(playerData->newTargetAdd);
  // A maxAimTime of -1 means no cap. The cap comes before the focus factor, so a time capped at
  // 1000 can still shrink to 300.
  if (playerData->maxAimTime != -1)
    timeToAim = std::min(timeToAim, static_cast<float>(playerData->maxAimTime));
  if (matchRules().focusAim && aimMode == kAimAtPoint &&
      distanceSquared(target->getPosition(), {aimX, aimY}) < kFocusRadiusSq) {
    // shotsAtTarget was zeroed above, so a focused target starts at two.
    shotsAtTarget += 2;
    timeToAim *= kFocusAimFactor;
  }
  movedInEngagement = moved;
  aimedInEngagement = aimMode != kNoAim ? 1 : 0;
}

// Unlike setTarget with null, this also clears engaged, which lets tick move the unit again.
void Player::dropTarget() {
  targetFromShot = 0;
  engaged = 0;
  // With nothing held there is nothing to let go: the heading and the aim
  // clock of a unit without a target stay as they are.
  if (targetId == 0) return;
  Player* current = liveTarget();
  mutualKill = 0;
  timeSinceFirstSeen = 0;
  if (current != nullptr) {
    // Remembered for the reacquisition test in setTarget; if the id no longer resolves to a unit,
    // the earlier record stays.
    lastTargetId = current->getId();
    lastTargetX = current->getPosition().x;
    lastTargetY = current->getPosition().y;
  }
  targetId = 0;
  if (alive != 0) m_heading = turnHeading;
  shotsAtTarget = 0;
  aimedTime = 0.0f;
}

void Player::reactToShot(Player* shooter) {
  if (sightReaction == 1 && liveTarget() == nullptr && shooter != nullptr && !isIgnored(shooter)) {
    setTarget(shooter, false);
    // Must follow setTarget, which clears the flag. While it is set, chooseTarget holds this
    // target to maxTargetDistance like any other enemy.
    targetFromShot = 1;
  }
  // Runs even when the shooter was not taken as a target.
  releaseSideGroup();
}

// chooseTarget makes the same three tests inline, in the same order, so a change to one belongs in
// the other.
bool Player::isIgnored(const Player* unit) const {
  if (unit == nullptr) return false;
  if (containsId(ignoredIds, unit->getId())) return true;
  if (unit->playerData != nullptr && unit->playerData->isHostage && unit->hostageFreed == 0)
    return true;
  return isExcludedByZones(unit);
}

bool Player::isExcludedByZones(const Player* unit) const {
  const VorskManager* match = VorskManager::getInstance();
  if (unit == nullptr || match == nullptr) return false;
  const Vec2 p = unit->getPosition();
  // A non-empty target list admits only units inside one of its counting zones; while none of them
  // counts yet, everybody is excluded. The ignore list is tested afterwards and excludes even a
  // unit inside a target zone.
  if (!targetZoneIds.IsEmpty() && !insideCountingZone(*match, targetZoneIds, p)) return true;
  return insideCountingZone(*match, ignoreZoneIds, p);
}

// One pass over the world's units picks the prioritised enemy of lowest rank, or failing that the
// nearest acceptable one. It also has side effects: enemies in view are remembered, reported to
// team-mates and set seesEnemy.
Player::TargetChoice Player::chooseTarget(WorldState& world) {
  TargetChoice choice;
  if (inactive != 0) return choice;
  const Player* current = liveTarget();
  float bestDistance = kFarAway;
  const std::vector<WorldObject*>& units = world.getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto* u = static_cast<Player*>(units[i]);
    if (u == this || u->getTeam() == m_team || u->alive == 0 || u->inactive != 0 ||
        u->untargetable != 0 || (u->untargetableByUnsideUnits != 0 && sideUnit == 0))
      continue;
    if (!canSeeUnit(u)) continue;
    // These three steps come before the ignore tests, so an ignored enemy still counts as seen and
    // still alerts the team.
    rememberSeenUnit(u->getId());
    alertTeamMates(world, *u);
    seesEnemy = 1;
    if (containsId(ignoredIds, u->getId())) continue;
    if (u->playerData != nullptr && u->playerData->isHostage && u->hostageFreed == 0) continue;
    if (isExcludedByZones(u)) continue;
    // Set only past the ignore tests: a current target that has become ignored does not count as
    // seen, and takeOrDropTarget will not hold on to it.
    if (u == current) choice.currentSeen = true;
    // Among prioritised enemies the lower rank wins, the first of equals stays.
    const std::int32_t rank = getPriorityRank(u);
    if (rank != -1 && (choice.rank == -1 || rank < choice.rank)) {
      choice.best = u;
      choice.rank = rank;
    }
    // Once a ranked enemy is found, the duel and distance rules are closed to all others. A plain
    // enemy at 50 units loses to a ranked one at 400, whichever comes first in the list.
    if (choice.rank != -1) continue;
    // A duel is weighed only against an enemy that is free or already targets this unit.
    if (avoidLosingDuels != 0 && (u->targetId == 0 || u->targetId == m_id)) {
      bool facing = false;
      const float mine = timeToKill(*u, facing, nullptr);
      bool theirFacing = false;
      float theirs = u->timeToKill(*this, theirFacing, nullptr);
      // An enemy without a target must still take one, so its time grows. With mine 900 and theirs
      // 600, an add of 200 gives 800 and the duel is declined; an add of 400 gives 1000 and it is
      // accepted.
      if (u->targetId == 0 && u->playerData != nullptr)
        theirs += static_cast<float>(u->playerData->newTargetAdd);
      if (u->sightReaction != 0 && theirs < mine && u->isInViewCone(this)) continue;
    }
    const float d = std::sqrt(distanceSquared(u->getPosition(), m_position));
    // The current target stays a candidate beyond maxTargetDistance, unless it was taken because
    // of a shot.
    if ((u == current && targetFromShot == 0) || d < maxTargetDistance) {
      targetFromShot = 0;
      if (d < bestDistance) {
        bestDistance = d;
        choice.best = u;
      }
    }
  }
  return choice;
}

void Player::takeOrDropTarget(WorldState& world, const TargetChoice& choice) {
  if (alive == 0 || health <= 0) {
    dropTarget();
    return;
  }
  if (choice.best == nullptr) {
    dropTarget();
    return;
  }
  // A prioritised enemy is engaged under any sight reaction but 2, even under 0.
  if (choice.rank != -1 && sightReaction != 2) {
    setTarget(choice.best, false);
    engaged = 1;
    world.recordHit(this, choice.best, kTargetTakenEvent, choice.rank);
    return;
  }
  if (sightReaction == 1) {
    // A current target still in view is kept although another enemy may now be nearer.
    if (choice.currentSeen) return;
    setTarget(choice.best, false);
    engaged = 1;
    world.recordHit(this, choice.best, kTargetTakenEvent, 0);
    return;
  }
  if (sightReaction == 2) {
    // Reaction 2 switches plans instead of engaging. Clearing sightReaction after the push keeps
    // the split from being pushed again next tick.
    if (!isOnSplitNamed(sightSplitName)) {
      if (Plan* split = findTeamSplit(sightSplitName)) {
        pushSplitPlan(split, 0, 0, 0);
        sightReaction = 0;
      }
      return;
    }
  }
  dropTarget();
}

void Player::alertTeamMates(const WorldState& world, Player& enemy) {
  const std::vector<WorldObject*>& units = world.getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto* q = static_cast<Player*>(units[i]);
    if (q == this || q == &enemy || q->getTeam() != m_team) continue;
    const float dSq = distanceSquared(q->getPosition(), m_position);
    if (dSq >= kAlertRangeSq) continue;
    // The sight test asks whether the mate sees this unit, not the enemy. At 250 units (62500
    // squared) a mate is alerted, but never with fromSight.
    const bool fromSight = dSq < kAlertSightRangeSq && q->canSeeUnitInGameZone(*this);
    q->noticeShot(&enemy, enemy.getPosition().x, enemy.getPosition().y, fromSight);
  }
}

// Estimates the ms this unit needs to kill the enemy, or -1 without type data or line of sight. On
// the early returns facing is false and *out is left unwritten.
float Player::timeToKill(Player& enemy, bool& facing, float* out) {
  facing = false;
  if (playerData == nullptr) return -1.0f;
  const std::int32_t kind = playerData->projectileType;
  if (kind == 1 || kind == 2) return kThrownFaceOff;
  if (kind == 5) return kNoFireFaceOff;
  if (!hasLineOfSight(&enemy, true, false, 0.0f, 0.0f)) return -1.0f;
  const float d = std::sqrt(distanceSquared(enemy.getPosition(), m_position));
  if (d > playerData->maxRange) return kOutOfRangeFaceOff;
  const float cover = coverValue(&enemy, true);
  const float aim = aimTimeModifier(&enemy, cover);
  const std::int32_t n = bulletsBeforeHit(&enemy, cover);
  // The slower of the two delays sets the pace. With delays of 100 and 250, three bullets, an aim
  // term of 400 and newTargetAdd 200, the time is 750 + 400 + 200 = 1350.
  const float perShot =
      static_cast<float>(std::max(playerData->timeBetweenRounds, playerData->fireAdd));
  float time = perShot * static_cast<float>(n) + aim + static_cast<float>(playerData->newTargetAdd);
  facing = isInViewCone(&enemy);
  // Written before the surcharge for not facing the enemy, so *out can be less than the returned
  // time.
  if (out != nullptr) *out = time;
  if (!facing) {
    const float theirCover = enemy.coverValue(this, true);
    time += enemy.aimTimeModifier(this, theirCover) + static_cast<float>(playerData->newTargetAdd);
  }
  return time;
}

void Player::decideFire(Player& target) {
  if (playerData == nullptr) return;
  const Vec2 to = target.getPosition();
  // Velocity is the movement of one tick, so the heading leads the target by three ticks: at 2
  // units a tick, 6 units ahead. The shot below goes to the present position.
  const Vec2 ahead{to.x + 3.0f * target.velocityX, to.y + 3.0f * target.velocityY};
  m_heading = headingFromXY(ahead.x - m_position.x, ahead.y - m_position.y);
  const float aimOk = isReadyToFire(&target, targetCover);
  if (aimOk >= aimThreshold && timeSinceShot > static_cast<float>(playerData->timeBetweenRounds) &&
      targetCover < playerData->maxCover) {
    fire(false, to.x, to.y);
    // Each shot adds aiming time, which updateAimClock works off again tick by tick.
    timeToAim += static_cast<float>(playerData->fireAdd);
  }
}
