// Player::describeFields: the one list of a unit's fields. The snapshot copy
// (Player::copyStateFrom) and the state hash (PlayerHash.cpp) are derived
// from it, and a test checks that it names every field of each of the
// unit's field groups (PlayerState.h), so a field cannot be copied and not
// hashed, or the other way round, by oversight. The simulated fields come in
// the order of the hash, which crosses the groups.
//
// Each field is named once, by one of the visitor's three calls:
//   simulated(field)  copied with a snapshot and hashed: it decides how the
//                     unit plays on. These come in the order they are hashed.
//   copied(field)     copied with a snapshot, not hashed: names, view copies
//                     refreshed from the datablock, display state, settings.
//   perObject(field)  never copied: each unit makes its own (serials, model
//                     fade, attached voices, reference list).
// A visitor takes a pointer to the member (of Player or of one of its bases).
#pragma once

#include "game/units/Player.h"

template <class Visitor>
void Player::describeFields(Visitor& visit) {
  // Alive state, heading, stance, aim, plans, zone timers, health and death.
  visit.simulated(&Player::alive);
  visit.simulated(&Player::m_heading);
  visit.simulated(&Player::stance);
  visit.simulated(&Player::sightReaction);
  visit.simulated(&Player::engaged);
  visit.simulated(&Player::aimMode);
  visit.simulated(&Player::aimX);
  visit.simulated(&Player::aimY);
  visit.simulated(&Player::targetId);
  visit.simulated(&Player::timeToAim);
  visit.simulated(&Player::timeToAimFloor);
  visit.simulated(&Player::aimedTime);
  visit.simulated(&Player::aimStartTime);
  visit.simulated(&Player::checkTime);
  visit.simulated(&Player::savedAimMode);
  visit.simulated(&Player::savedAimX);
  visit.simulated(&Player::savedAimY);
  visit.simulated(&Player::pesSplitName);
  visit.simulated(&Player::cannotSelect);
  visit.simulated(&Player::shotsAtTarget);
  visit.simulated(&Player::stanceBBH);
  visit.simulated(&Player::collectedBoxIds);
  visit.simulated(&Player::plans);
  visit.simulated(&Player::chargeTime);
  visit.simulated(&Player::zoneEntryTime);
  visit.simulated(&Player::secureTime);
  visit.simulated(&Player::inZone);
  visit.simulated(&Player::wasInZone);
  visit.simulated(&Player::health);
  visit.simulated(&Player::hitUnitIds);
  visit.simulated(&Player::deathTime);
  visit.simulated(&Player::deathX);
  visit.simulated(&Player::deathY);
  visit.simulated(&Player::deathEffectId);
  visit.simulated(&Player::triggersMines);
  visit.simulated(&Player::explosionExempt);
  visit.simulated(&Player::deathKeepsSignals);
  // What the unit tick moves, turns and counts with from one tick to the next.
  visit.simulated(&Player::moving);
  visit.simulated(&Player::destX);
  visit.simulated(&Player::destY);
  visit.simulated(&Player::turning);
  visit.simulated(&Player::turnTarget);
  visit.simulated(&Player::moved);
  visit.simulated(&Player::velocityX);
  visit.simulated(&Player::velocityY);
  visit.simulated(&Player::stillTicks);
  visit.simulated(&Player::blockedTime);
  visit.simulated(&Player::hidden);
  visit.simulated(&Player::walking);
  visit.simulated(&Player::unaware);
  visit.simulated(&Player::fovAimPenalty);
  visit.simulated(&Player::fovSpeedPenalty);
  visit.simulated(&Player::useSpeedOverride);
  visit.simulated(&Player::speedOverride);
  visit.simulated(&Player::sideUnit);
  visit.simulated(&Player::canGetBoxes);
  visit.simulated(&Player::noRotationPenalty);
  visit.simulated(&Player::timeSinceStanceChange);
  visit.simulated(&Player::timeSinceShot);
  visit.simulated(&Player::timeSinceFirstSeen);
  visit.simulated(&Player::hostageFreed);
  visit.simulated(&Player::scriptEventNames);
  visit.simulated(&Player::scriptEventTimes);
  // Whom the unit engages and what it remembers of its targets, shots and noises.
  visit.simulated(&Player::targetFromShot);
  visit.simulated(&Player::mutualKill);
  visit.simulated(&Player::lastTargetId);
  visit.simulated(&Player::lastTargetX);
  visit.simulated(&Player::lastTargetY);
  visit.simulated(&Player::ownXAtSighting);
  visit.simulated(&Player::ownYAtSighting);
  visit.simulated(&Player::sightingTime);
  visit.simulated(&Player::turnHeading);
  visit.simulated(&Player::targetCover);
  visit.simulated(&Player::maxTargetDistance);
  visit.simulated(&Player::avoidLosingDuels);
  visit.simulated(&Player::pendingShot);
  visit.simulated(&Player::pendingShotTime);
  visit.simulated(&Player::pendingShotObjectId);
  visit.simulated(&Player::heardNoise);
  visit.simulated(&Player::heardX);
  visit.simulated(&Player::heardY);
  visit.simulated(&Player::heardUnitId);
  visit.simulated(&Player::noiseFromSight);
  visit.simulated(&Player::movedInEngagement);
  visit.simulated(&Player::aimedInEngagement);
  visit.simulated(&Player::hearReaction);
  visit.simulated(&Player::hearSplitName);
  visit.simulated(&Player::loseReaction);
  visit.simulated(&Player::loseSplitName);
  visit.simulated(&Player::outOfRangeReaction);
  visit.simulated(&Player::outOfRangeSplitName);
  visit.simulated(&Player::sightSplitName);
  visit.simulated(&Player::indirectFireDelay);
  visit.simulated(&Player::breachTime);
  visit.simulated(&Player::lookPoints);
  visit.simulated(&Player::reactions);
  visit.simulated(&Player::thrownObjectIds);
  visit.simulated(&Player::seenEnemyIds);
  visit.simulated(&Player::ignoredIds);
  visit.simulated(&Player::prioritisedIds);

  // Copied, not hashed.
  visit.copied(&Player::ignoreZoneIds);
  visit.copied(&Player::targetZoneIds);
  visit.copied(&Player::sideCancelIds);
  visit.copied(&Player::faceOffLog);
  visit.copied(&Player::seenEnemyTimes);
  visit.copied(&Player::aiStance);
  visit.copied(&Player::aiTargetName);
  visit.copied(&Player::serialActive);
  visit.copied(&Player::revealedOnHide);
  visit.copied(&Player::coopLocked);
  visit.copied(&Player::coopLockId);
  visit.copied(&Player::hostageFreedAtTurnStart);
  visit.copied(&Player::inactive);
  visit.copied(&Player::hidePlans);
  visit.copied(&Player::cancelSideAtTime);
  visit.copied(&Player::cancelSideTime);
  visit.copied(&Player::seesEnemy);
  visit.copied(&Player::visRangeSq);
  visit.copied(&Player::viewDirX);
  visit.copied(&Player::viewDirY);
  visit.copied(&Player::nameTag);
  visit.copied(&Player::untargetable);
  visit.copied(&Player::untargetableByUnsideUnits);
  visit.copied(&Player::invincible);
  visit.copied(&Player::friendlyAI);
  visit.copied(&Player::sideShowPlan);
  visit.copied(&Player::secondName);
  visit.copied(&Player::attributeString);
  visit.copied(&Player::runSpeedPerTick);
  visit.copied(&Player::fovAngle);
  visit.copied(&Player::fovCosSq);
  visit.copied(&Player::aimThreshold);
  visit.copied(&Player::aimBlocked);
  visit.copied(&Player::aimBlockedLow);
  visit.copied(&Player::aimChecked);
  visit.copied(&Player::modelShown);
  visit.copied(&Player::weaponClass);
  visit.copied(&Player::unitClass);
  visit.copied(&Player::iconStanding);
  visit.copied(&Player::iconContinue);
  visit.copied(&Player::iconAimSet);
  visit.copied(&Player::lastSeenStance);
  visit.copied(&Player::lastSeenSightReaction);
  visit.copied(&Player::parked);
  visit.copied(&Player::modelYawTarget);
  visit.copied(&Player::modelYaw);
  visit.copied(&Player::viewconeDistance);
  visit.copied(&Player::viewconeFadeDistance);
  visit.copied(&Player::displayX);
  visit.copied(&Player::displayY);
  visit.copied(&Player::displayHeading);
  visit.copied(&Player::mainHudFocus);
  visit.copied(&Player::actionShown);
  visit.copied(&Player::actionStartTime);
  visit.copied(&Player::playerData);
  // The base fields a snapshot unit takes over.
  visit.copied(&Player::m_position);
  visit.copied(&Player::m_previousPosition);
  visit.copied(&Player::m_type);
  visit.copied(&Player::m_id);
  visit.copied(&Player::m_secondPoint);
  visit.copied(&Player::m_team);
  visit.copied(&Player::m_visible);
  visit.copied(&Player::m_box);
  visit.copied(&Player::m_visibilityTracked);
  visit.copied(&Player::m_lastSeenPosition);
  visit.copied(&Player::m_lastSeenHeading);
  visit.copied(&Player::m_seen);
  visit.copied(&Player::m_visibleFor);
  visit.copied(&Player::m_queryExcluded);
  visit.copied(&Player::m_spent);
  visit.copied(&Player::m_lastSeenTime);
  visit.copied(&Player::m_flag7);
  visit.copied(&Player::m_flag9);
  visit.copied(&Player::m_flag15);
  visit.copied(&Player::m_flag17);

  // Never copied.
  visit.perObject(&Player::serialIds);
  visit.perObject(&Player::m_refs);
  visit.perObject(&Player::previewAimX);
  visit.perObject(&Player::previewAimY);
  visit.perObject(&Player::previewAimHeading);
  visit.perObject(&Player::previewAimActive);
  visit.perObject(&Player::m_model);
  visit.perObject(&Player::m_fade);
  visit.perObject(&Player::m_attachedSounds);
  visit.perObject(&Player::m_leftWorld);
  visit.perObject(&Player::nameTagText);
  visit.perObject(&Player::effect);
  visit.perObject(&Player::effectKind);
}
