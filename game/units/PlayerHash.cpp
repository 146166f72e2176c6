// The unit's part of the world's state hash: what decides how the unit plays
// on. The plans are hashed by their contents and the progress records by
// their values, never by address or by a process-wide id.
#include "game/encounter/SimulationHasher.h"
#include "game/orders/Order.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"

namespace {

void hashIds(SimulationHasher& hasher, const qvl::Vector_c<std::int32_t>& ids) {
  hasher.addCount(static_cast<std::size_t>(ids.Count()));
  for (std::int32_t id : ids) hasher.addI32(id);
}

void hashPlan(SimulationHasher& hasher, const Plan& plan) {
  hasher.addI32(plan.team);
  hasher.addByte(plan.isSplit);
  hasher.addByte(plan.returnWhenDone);
  hasher.addByte(plan.onLose);
  hasher.addByte(plan.onHear);
  hasher.addByte(plan.outOfRange);
  hasher.addI32(plan.reactionSourceId);
  hasher.addCount(static_cast<std::size_t>(plan.edges.Count()));
  for (const PlanEdge* edge : plan.edges) {
    hasher.addI32(edge->kind);
    hasher.addCount(static_cast<std::size_t>(edge->stacks.Count()));
    for (const OrderStack* stack : edge->stacks) {
      hasher.addFloat(stack->pathFraction);
      hasher.addFloat(stack->waitTime);
      hasher.addCount(static_cast<std::size_t>(stack->orders.Count()));
      for (const Order* order : stack->orders) {
        hasher.addI32(order->typeCode);
        hasher.addByte(order->waiting);
      }
    }
  }
}

// What the unit tick moves, turns and counts with from one tick to the next.
void hashTickState(SimulationHasher& hasher, const Player& unit) {
  hasher.addByte(unit.moving);
  hasher.addFloat(unit.destX);
  hasher.addFloat(unit.destY);
  hasher.addByte(unit.turning);
  hasher.addFloat(unit.turnTarget);
  hasher.addByte(unit.moved);
  hasher.addFloat(unit.velocityX);
  hasher.addFloat(unit.velocityY);
  hasher.addI32(unit.stillTicks);
  hasher.addI32(unit.blockedTime);
  hasher.addByte(unit.hidden);
  hasher.addByte(unit.walking);
  hasher.addByte(unit.unaware);
  hasher.addFloat(unit.fovAimPenalty);
  hasher.addFloat(unit.fovSpeedPenalty);
  hasher.addByte(unit.useSpeedOverride);
  hasher.addFloat(unit.speedOverride);
  hasher.addI32(unit.sideUnit);
  hasher.addByte(unit.canGetBoxes);
  hasher.addByte(unit.noRotationPenalty);
  hasher.addI32(unit.timeSinceStanceChange);
  hasher.addFloat(unit.timeSinceShot);
  hasher.addI32(unit.timeSinceFirstSeen);
  hasher.addByte(unit.hostageFreed);
  hasher.addCount(static_cast<std::size_t>(unit.scriptEventNames.Count()));
  for (StringTableEntry name : unit.scriptEventNames) hasher.addName(name);
  hasher.addCount(static_cast<std::size_t>(unit.scriptEventTimes.Count()));
  for (float time : unit.scriptEventTimes) hasher.addFloat(time);
}

// Whom the unit engages and what it remembers of its targets, shots and noises.
void hashCombatState(SimulationHasher& hasher, const Player& unit) {
  hasher.addByte(unit.targetFromShot);
  hasher.addByte(unit.mutualKill);
  hasher.addI32(unit.lastTargetId);
  hasher.addFloat(unit.lastTargetX);
  hasher.addFloat(unit.lastTargetY);
  hasher.addFloat(unit.ownXAtSighting);
  hasher.addFloat(unit.ownYAtSighting);
  hasher.addI32(unit.sightingTime);
  hasher.addFloat(unit.turnHeading);
  hasher.addFloat(unit.targetCover);
  hasher.addFloat(unit.maxTargetDistance);
  hasher.addByte(unit.avoidLosingDuels);
  hasher.addByte(unit.pendingShot);
  hasher.addI32(unit.pendingShotTime);
  hasher.addI32(unit.pendingShotObjectId);
  hasher.addByte(unit.heardNoise);
  hasher.addFloat(unit.heardX);
  hasher.addFloat(unit.heardY);
  hasher.addI32(unit.heardUnitId);
  hasher.addByte(unit.noiseFromSight);
  hasher.addByte(unit.movedInEngagement);
  hasher.addByte(unit.aimedInEngagement);
  hasher.addI32(unit.hearReaction);
  hasher.addName(unit.hearSplitName);
  hasher.addI32(unit.loseReaction);
  hasher.addName(unit.loseSplitName);
  hasher.addI32(unit.outOfRangeReaction);
  hasher.addName(unit.outOfRangeSplitName);
  hasher.addName(unit.sightSplitName);
  hasher.addI32(unit.indirectFireDelay);
  hasher.addI32(unit.breachTime);
  hasher.addCount(static_cast<std::size_t>(unit.lookPoints.Count()));
  for (const Player::LookPoint& point : unit.lookPoints) {
    hasher.addByte(point.inView);
    hasher.addFloat(point.x);
    hasher.addFloat(point.y);
    hasher.addByte(point.breachFlag);
    hasher.addI32(point.watchTime);
    hasher.addByte(point.secondHeight);
  }
  hasher.addCount(static_cast<std::size_t>(unit.reactions.Count()));
  for (const OrderReaction* reaction : unit.reactions) reaction->hash(hasher);
  hashIds(hasher, unit.thrownObjectIds);
  hashIds(hasher, unit.seenEnemyIds);
  hashIds(hasher, unit.ignoredIds);
  hashIds(hasher, unit.prioritisedIds);
}

void hashProgress(SimulationHasher& hasher, const PlanProgress& progress) {
  hasher.addI32(progress.unitId);
  hasher.addI32(progress.edgeIndex);
  hasher.addFloat(progress.time);
  hasher.addFloat(progress.fraction);
  hasher.addI32(progress.stackIndex);
  hasher.addI32(progress.orderIndex);
  hasher.addByte(progress.waiting);
  hasher.addBool(progress.waitingOrder != nullptr);
  hasher.addByte(progress.firstStep);
  hasher.addByte(progress.finished);
  hasher.addByte(progress.switchRequested);
  hasher.addByte(progress.planPushed);
  hasher.addByte(progress.stepStopped);
  hasher.addCount(static_cast<std::size_t>(progress.buffer.Count()));
  for (std::uint8_t byte : progress.buffer) hasher.addByte(byte);
}

}  // namespace

void Player::hashSimulationState(SimulationHasher& hasher) const {
  hasher.addByte(alive);
  hasher.addFloat(m_heading);
  hasher.addI32(stance);
  hasher.addI32(sightReaction);
  hasher.addI32(engaged);
  hasher.addI32(aimMode);
  hasher.addFloat(aimX);
  hasher.addFloat(aimY);
  hasher.addI32(targetId);
  hasher.addFloat(timeToAim);
  hasher.addFloat(timeToAimFloor);
  hasher.addFloat(aimedTime);
  hasher.addFloat(aimStartTime);
  hasher.addFloat(checkTime);
  hasher.addI32(savedAimMode);
  hasher.addFloat(savedAimX);
  hasher.addFloat(savedAimY);
  hasher.addName(pesSplitName);
  hasher.addByte(cannotSelect);
  hasher.addI32(shotsAtTarget);
  hasher.addI32(stanceBBH);
  hashIds(hasher, collectedBoxIds);
  hasher.addCount(static_cast<std::size_t>(plans.count()));
  for (std::int32_t i = 0; i < plans.count(); ++i) {
    hashPlan(hasher, *plans.planAt(i));
    hashProgress(hasher, *plans.progressAt(i));
  }
  hasher.addI32(chargeTime);
  hasher.addI32(zoneEntryTime);
  hasher.addI32(secureTime);
  hasher.addByte(inZone);
  hasher.addByte(wasInZone);
  hasher.addI32(health);
  hashIds(hasher, hitUnitIds);
  hasher.addFloat(deathTime);
  hasher.addFloat(deathX);
  hasher.addFloat(deathY);
  hasher.addI32(deathEffectId);
  hasher.addByte(triggersMines);
  hasher.addByte(explosionExempt);
  hasher.addByte(deathKeepsSignals);
  hashTickState(hasher, *this);
  hashCombatState(hasher, *this);
}
