// The unit tick: the order of its steps, the script events, the turning
// penalty, the aiming clock and its terms, and the tick's bookkeeping.
// Movement and facing are in PlayerMovement.cpp, the zones in PlayerZones.cpp.
#include <cmath>

#include "game/campaign/MissionManager.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

namespace {

// Milliseconds of playback time in one tick.
constexpr std::int32_t kTickMs = 32;
// The same step for the float clocks; it must stay equal to kTickMs or the two kinds of clock
// drift apart.
constexpr float kTickMsF = 32.0f;
// timeSinceShot stops counting here.
constexpr float kShotClockLimit = 100000.0f;
// Turns in the first ticks of playback cost nothing (units settle on their start heading).
constexpr float kNoTurnPenaltyBefore = 64.0f;
constexpr std::int32_t kCampaignMission = 1;
constexpr std::int32_t kOnlineMatch = 3;

}  // namespace

// The order matters: scripts and zones first, then the target, the shot, movement and facing, and
// last the aim clock. decideFire therefore judges the aim by the aimedTime left from earlier
// ticks, before this tick's movement is charged.
void Player::tick(WorldState& world) {
  VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return;
  const float now = match->playbackTime;

  setPosition(m_position.x, m_position.y);
  timeSinceFirstSeen += kTickMs;
  // A dead unit skips everything else, including its script events and WorldObject::tick.
  if (alive == 0) {
    refreshIconFlags();
    return;
  }

  runDueScriptEvents(now);
  updateHostage(*match, &world);
  updateZoneTimers(*match);

  // Taken after scripts and zones, so a displacement they cause does not show up as velocity.
  const Vec2 startPosition = m_position;
  Player* target = liveTarget();
  seesEnemy = 0;
  // The initial 200000 is already past the limit and stays unchanged until something resets the
  // clock.
  if (timeSinceShot < kShotClockLimit) timeSinceShot += kTickMsF;
  const float headingAtStart = m_heading;
  moved = 0;
  updateLookPoints();
  const bool hadTarget = target != nullptr;
  if (target != nullptr) takeEngagementListsAtTurnStart(*match);

  TargetChoice choice;
  // A hostage makes no choice, so the empty result makes takeOrDropTarget release any target it
  // holds.
  if (playerData != nullptr && !playerData->isHostage) {
    refreshViewCopies();
    choice = chooseTarget(world);
  }
  if (choice.best != nullptr) {
    unaware = 0;
    releaseSideGroup();
  }
  takeOrDropTarget(world, choice);
  // Read again because the step above may have changed or cleared targetId.
  target = liveTarget();
  timeSinceStanceChange += kTickMs;
  settleReactionPlans(target);
  if (target != nullptr) targetCover = coverValue(target, true);
  // With an enemy still chosen, the target was given up rather than lost, and no reaction follows.
  if (hadTarget && target == nullptr && choice.best == nullptr) reactToLostTarget();
  if (target != nullptr && target->alive != 0 &&
      (playerData == nullptr || !playerData->isHostage)) {
    keepTargetInRange(*match, *target);
  }
  if (heardNoise != 0) {
    reactToHeardNoise();
    heardNoise = 0;
  }
  if (engaged == 1 && target != nullptr && target->alive != 0) decideFire(*target);

  // An engaged unit moves only under the moveAndShoot rule and with no aim set.
  const bool mayMove = engaged == 0 || (matchRules().moveAndShoot && aimMode == kNoAim);
  if (mayMove) {
    updateMovement(*match, target);
  } else if (turning != 0) {
    // A unit that may not move completes its pending turn at once.
    m_heading = turnTarget;
  }
  updateFacing(*match);
  updateModelYaw();
  // Needs the final heading of the tick, and must precede updateAimClock, which clamps the time it
  // adds.
  applyTurningPenalty(now, headingAtStart, target);
  updateAimClock();

  velocityX = m_position.x - startPosition.x;
  velocityY = m_position.y - startPosition.y;
  // Counts consecutive ticks without movement; any displacement resets it.
  stillTicks = velocityX == 0.0f && velocityY == 0.0f ? stillTicks + 1 : 0;

  updateBoxesAndZones(*match, &world);
  WorldObject::tick(world);
  refreshIconFlags();
}

void Player::runDueScriptEvents(float now) {
  // Runs backwards so that erasing an entry does not shift those still to be visited; among due
  // events the later entries therefore run first.
  for (std::int32_t i = scriptEventTimes.Count() - 1; i >= 0; --i) {
    // A called function may change the lists.
    if (i >= scriptEventTimes.Count() || i >= scriptEventNames.Count()) continue;
    if (scriptEventTimes[i] > now) continue;
    const StringTableEntry function = scriptEventNames[i];
    // Both lists are erased at the same index before the call, so the called function finds them
    // in step and without its own entry.
    scriptEventTimes.Erase(scriptEventTimes.begin() + i);
    scriptEventNames.Erase(scriptEventNames.begin() + i);
    if (function != nullptr && *function != '\0') Con::executef(function);
  }
}

void Player::applyTurningPenalty(float now, float headingAtStart, const Player* target) {
  if (noRotationPenalty != 0 || target != nullptr || now <= kNoTurnPenaltyBefore ||
      playerData == nullptr) {
    // The waiver lasts for one tick: it is used up here even if the unit did not turn.
    noRotationPenalty = 0;
    return;
  }
  const float turned = std::fabs(m_heading - headingAtStart);
  // The wider limit is tested first so that one turn pays one penalty. With visAngle 90 and
  // innerViewCone 20, a turn of 50 costs rotTTAAdd, 30 costs smallRotTTAAdd and 15 nothing.
  if (turned > playerData->visAngle * 0.5f) {
    timeToAim += static_cast<float>(playerData->rotTTAAdd);
  } else if (turned > playerData->innerViewCone) {
    timeToAim += static_cast<float>(playerData->smallRotTTAAdd);
  }
}

// Brings timeToAim down to a floor by one tick's length, and only at the floor does aimedTime
// grow. With a floor of 200, a time of 260 goes to 228, then to 200 because less than a full step
// is left, and aimedTime becomes 32.
void Player::updateAimClock() {
  float floor = stanceAimCost() + fovAimPenalty + aimDelayBonus();
  if (unaware != 0 && playerData != nullptr) floor += static_cast<float>(playerData->unawareAdd);
  timeToAimFloor = floor;
  // Without type data the maximum equals the floor, so timeToAim goes straight to it.
  const float maxAim = playerData != nullptr ? static_cast<float>(playerData->maxTTA) : floor;
  if (timeToAim < floor) {
    timeToAim = floor;
  } else if (timeToAim > maxAim) {
    timeToAim = maxAim;
  } else if (timeToAim - floor >= kTickMsF) {
    timeToAim -= kTickMsF;
  } else {
    timeToAim = floor;
  }
  // The exact comparison works because the branches above assign floor itself.
  aimedTime = timeToAim == floor ? aimedTime + kTickMsF : 0.0f;
}

bool Player::isAimingOnTheMove() const {
  if (moved == 0 || stance == kProne) return false;
  if (aimMode != kNoAim) return true;
  const VorskManager* match = VorskManager::getInstance();
  // In single player a list of prioritised enemies counts as aiming even without an aim mode.
  return match != nullptr && match->isSinglePlayer() && !prioritisedIds.IsEmpty();
}

bool Player::isFirstLookPointInView() const {
  return !lookPoints.IsEmpty() && lookPoints[0].inView != 0;
}

float Player::stanceAimCost() const {
  if (playerData == nullptr) return 0.0f;
  const VorskManager* match = VorskManager::getInstance();
  if (targetId != 0 && match != nullptr) {
    const Player* target = static_cast<const Player*>(match->getUnitById(targetId));
    // With a live target the stance adds nothing to the floor; the cost applies only while the
    // unit has none.
    if (target != nullptr && target->alive != 0) return 0.0f;
  }
  const PlayerData& data = *playerData;
  std::int32_t cost = 0;
  if (stance == kStanding) {
    cost = moved == 0
               ? data.stanceStandingStillAdd
               : (walking != 0 ? data.stanceStandingWalkingAdd : data.stanceStandingMovedAdd);
  } else if (stance == kDucking) {
    cost = moved != 0 ? data.stanceDuckingMovedAdd : data.stanceDuckingStillAdd;
  } else if (stance == kProne) {
    cost = moved != 0 ? data.stanceProneMovedAdd : data.stanceProneStillAdd;
  }
  float result = static_cast<float>(cost);
  // The multiplier affects moving units only: a cost of 400 with a factor of 1.5 becomes 600.
  if (moved != 0 && (isAimingOnTheMove() || isFirstLookPointInView())) {
    result *= data.moveAimingTTAMult;
  }
  return result;
}

float Player::aimDelayBonus() const {
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr || playerData == nullptr) return 0.0f;
  if (match->getMatchType() == kCampaignMission) {
    const MissionManager_c* mission = MissionManager_c::GetInstance();
    if (mission == nullptr) return 0.0f;
    for (const HJMission::Tweak_s& tweak : mission->GetUnitDelays()) {
      // The first matching tweak wins; its value is in seconds and is returned in ms.
      if (tweak.unitId == m_id && tweak.type == 0) return tweak.value * 1000.0f;
    }
    return 0.0f;
  }
  if (match->getMatchType() == kOnlineMatch || !match->isSinglePlayer() || m_team != 2) {
    return 0.0f;
  }
  const MatchSettings* settings = match->getMatchSettings();
  // Missing settings count as difficulty 0.
  const std::int32_t difficulty = settings != nullptr ? settings->options.aiDifficulty : 0;
  // Integer division drops the fraction: a value of 250 gives 125 at difficulty 0 and 62 at
  // difficulty 1.
  if (difficulty == 0) return static_cast<float>(playerData->stanceStandingWalkingAdd / 2);
  if (difficulty == 1) return static_cast<float>(playerData->stanceStandingWalkingAdd / 4);
  return 0.0f;
}
