// What the orders that work on their own unit do when the plan step reaches
// them: stance, aim and facing, the view cone, the reactions to sight, sound,
// lost and distant targets, the target lists and the unit's own states. Each
// looks its unit up afresh in the match's current world and does nothing
// without one. Orders without an operation here keep the base ones: nothing
// at the start, and done at once.
#include "game/campaign/TutorialManager.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/ViewOrders.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// How long CheckLocationOrder looks at its point, ms (the look ends on the
// first tick past it).
constexpr float kCheckLookMs = 300.0f;
// Added to checkTime on each continueExec: nine calls give 288, ten give 320, the first value
// above the 300 ms limit.
constexpr float kTickMs = 32.0f;
// How long a look point of CheckLocationOrder2 is watched once in view, ms.
constexpr std::int32_t kLookPointWatchMs = 250;

// May return null; callers that read the datablock test for that first.
const PlayerData* dataOf(const Player& unit) {
  return unit.getPlayerData();
}

}  // namespace

// --- Aim and facing --------------------------------------------------------------

void SimpleAimOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) {
    unit->turning = 1;
    unit->turnTarget = heading;
    // The heading replaces any aim an earlier order left on the unit.
    unit->clearAim();
  }
}

void CheckLocationOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // The timer and the saved aim live on the unit, not in the order, so the order object itself is
  // unchanged by running. Each start resets the timer.
  unit->checkTime = 0.0f;
  // The old aim has to be saved before setAim below replaces it; isDone puts it back.
  unit->savedAimMode = unit->aimMode;
  unit->savedAimX = unit->aimX;
  unit->savedAimY = unit->aimY;
  unit->setAim(Player::kAimAtPoint, targetX, targetY, false);
}

void CheckLocationOrder::continueExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->checkTime += kTickMs;
}

// Not a pure query: the call that returns true also restores the saved aim. A missing unit counts
// as done, so the plan is not held up by it.
bool CheckLocationOrder::isDone(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return true;
  // The comparison is strict, so a time of exactly 300 would still keep the look going.
  if (!(unit->checkTime > kCheckLookMs)) return false;
  // A unit that had no aim before the look goes back to having none, rather than to saved
  // coordinates with no meaning.
  if (unit->savedAimMode != Player::kNoAim) {
    unit->setAim(unit->savedAimMode, unit->savedAimX, unit->savedAimY, false);
  } else {
    unit->clearAim();
  }
  return true;
}

void AimPointOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) {
    unit->setAim(Player::kAimAtPoint, targetX, targetY, false);
  }
}

void MoveAimDirectionOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) {
    unit->setAim(Player::kAimAlongDirection, dirX, dirY, false);
    // The same value EOSOrder sets, but here it applies without looking at the datablock.
    unit->sightReaction = 1;
  }
}

void CancelMoveAimOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->clearAim();
}

void AccuracyOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->aimThreshold = accuracy;
}

void CheckLocationOrder2::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) {
    // Unlike CheckLocationOrder this does not hold the plan. The point is handed to the unit with
    // its own watch time, and the base isDone lets the plan go on at once.
    unit->addLookPoint(targetX, targetY, check ? 1 : 0, kLookPointWatchMs);
  }
}

void MoveAimOrder2::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) {
    unit->setAim(Player::kAimAtPoint, targetX, targetY, check);
    unit->sightReaction = 1;
  }
}

void MoveAimOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  float x;
  float y;
  // Goes through the accessor instead of reading aimX and aimY, so an aim still held as a point
  // gives the same direction as a converted one.
  getAimDirection(x, y);
  // For a place of (10, 20) and a direction of (60, 80), focused aim holds the point (70, 100);
  // otherwise the unit gets (60, 80) as a direction.
  if (matchRules().focusAim) {
    // Focused aim holds a point: the direction's end seen from the order's place.
    unit->setAim(Player::kAimAtPoint, placeX + x, placeY + y, check);
  } else {
    unit->setAim(Player::kAimAlongDirection, x, y, check);
  }
  unit->sightReaction = 1;
}

// --- Stance, movement and view ----------------------------------------------------

void DuckOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setStance(Player::kDucking);
}

void StandOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setStance(Player::kStanding);
}

void ProneOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setStance(Player::kProne);
}

void SetWalkingOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->walking = walking ? 1 : 0;
}

void SetSpeedOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // An exact float comparison works here because -1 has an exact binary form and survives being
  // stored and read back.
  if (speed == -1.0f) {
    // The override's value goes; whether one is used stays as it was.
    unit->speedOverride = 0.0f;
  } else {
    // The flag and the value are set together, so an override of 0 is still an override and
    // differs from having none.
    unit->useSpeedOverride = 1;
    unit->speedOverride = speed;
  }
}

void NormalFOVOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  // The normal cone comes from the datablock; without one the unit keeps its current view angle.
  if (unit != nullptr && dataOf(*unit) != nullptr) unit->setFOV(dataOf(*unit)->visAngle);
}

void FOV180Order::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setFOV(180.0f);
}

void FOV270Order::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setFOV(270.0f);
}

void FOV360Order::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->setFOV(360.0f);
}

// --- Engagement --------------------------------------------------------------------

void EOSOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  // Units with any other projectileType, or with no datablock, keep the sight reaction they had.
  if (unit != nullptr && dataOf(*unit) != nullptr && dataOf(*unit)->projectileType == 0) {
    unit->sightReaction = 1;
  }
}

void COSOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  // A unit with autoCOS set keeps both its sight reaction and its aim; this order then changes
  // nothing.
  if (unit != nullptr && dataOf(*unit) != nullptr && !dataOf(*unit)->autoCOS) {
    unit->sightReaction = 0;
    unit->clearAim();
  }
}

void PrioritiseEnemyOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Any value other than 0 takes the second branch, not just 1.
  if (next == 0) {
    unit->prioritiseUnitFirst(unitId);
  } else {
    unit->prioritiseUnit(unitId);
  }
}

void IgnoreEnemyOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->ignoreUnit(unitId);
}

void UnprioritiseEnemyOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->unprioritiseUnit(unitId);
}

void ClearPriorityListsOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->clearTargetLists();
}

void AttackEnemyOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  const Player* target = progress.findPlayer(unitId);
  // With no target nothing on the unit changes, and isDone reports true for the same reason, so
  // the plan moves on.
  if (unit == nullptr || target == nullptr) return;
  unit->clearAim();
  unit->prioritiseUnitFirst(unitId);
  const Vec2 from = unit->getPosition();
  const Vec2 to = target->getPosition();
  // The heading is worked out once, from both positions at the start, and is not updated as the
  // target moves. From (10, 20) to (40, 60) the vector is (30, 40).
  unit->turnTarget = headingFromVector(Vec2{to.x - from.x, to.y - from.y});
  unit->turning = 1;
}

bool AttackEnemyOrder::isDone(PlanProgress& progress) {
  const Player* target = progress.findPlayer(unitId);
  // A target that can no longer be found counts as dead, otherwise the order would hold the plan
  // forever.
  return target == nullptr || target->alive == 0;
}

// Works through the ignore list instead of a list of targets. If the enemy is being ignored, only
// its entry goes; otherwise the list is rebuilt to ignore the other enemies. With enemies 4, 5 and
// 6 and an empty list, an order for 5 ignores 4 and 6. A following order for 6 then removes 6 and
// leaves just 4 ignored, so successive orders add targets.
void TargetEnemyOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Done before the list work, so it takes effect on every way out below.
  if (dataOf(*unit) != nullptr && dataOf(*unit)->projectileType == 0) unit->sightReaction = 1;
  for (std::int32_t i = 0; i < unit->ignoredIds.Count(); ++i) {
    if (unit->ignoredIds[i] == unitId) {
      // Erasing shifts the later entries down, which does no harm because the loop is left
      // straight away.
      unit->ignoredIds.Erase(unit->ignoredIds.begin() + i);
      return;
    }
  }
  // Checked before the list is emptied, so the old entries survive when there is no world to
  // rebuild them from.
  const WorldState* world = progress.stepWorld();
  if (world == nullptr) return;
  unit->ignoredIds.RemoveAll();
  for (const WorldObject* other : world->getUnits()) {
    // Teammates are skipped, so the rebuilt list names units of other teams only.
    if (other->getTeam() != unit->getTeam() && other->getId() != unitId) {
      unit->ignoreUnit(other->getId());
    }
  }
}

void SetMaxTargetDistanceOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr || dataOf(*unit) == nullptr) return;
  const float maxRange = dataOf(*unit)->maxRange;
  // An order can shorten the range but not extend it. With a maxRange of 50, a distance of 30 sets
  // 30, and -1 sets 50. A distance of 60 is not cut to 50; it leaves the current range as it was.
  if (distance == -1.0f) {
    unit->maxTargetDistance = maxRange;
  } else if (distance < maxRange) {
    unit->maxTargetDistance = distance;
  }
}

void IgnoreZoneOrder::onStartExec(PlanProgress& progress) {
  // Appends without looking for the name first, so running the order twice adds two entries.
  if (Player* unit = progress.getUnit()) unit->ignoreZoneIds.PushBack(triggerName);
}

void ClearIgnoreZonesOrder::onStartExec(PlanProgress& progress) {
  // The same call ClearPriorityListsOrder makes, so the unit entries go along with the zones.
  if (Player* unit = progress.getUnit()) unit->clearTargetLists();
}

void TargetZoneOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->targetZoneIds.PushBack(triggerName);
  const TutorialManager_c* tutorial = getTutorialManager();
  // Only in the tutorial does choosing a zone also switch on engaging; elsewhere the sight
  // reaction stays as earlier orders left it.
  if (tutorial != nullptr && tutorial->IsInTutorial()) unit->sightReaction = 1;
}

void EOAOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->avoidLosingDuels = value ? 1 : 0;
}

void ResetTargetingOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // The sight reaction is not touched, so the unit keeps reacting as before with its aim and lists
  // empty.
  unit->clearAim();
  unit->clearTargetLists();
}

// --- Reactions -----------------------------------------------------------------------

void SOSOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Third value of the sight reaction, beside 0 from COSOrder and 1 from EOSOrder. The split name
  // is set with it, so mode and name match.
  unit->sightReaction = 2;
  unit->sightSplitName = splitName;
}

void OnHearSplitInvestigateOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // The hearing orders share this one field, so the last one to run wins: 0 continue, 1 engage, 2
  // split, 3 split and investigate, 4 look.
  unit->hearReaction = 3;
  unit->hearSplitName = splitName;
}

void OnHearSplitOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->hearReaction = 2;
  unit->hearSplitName = splitName;
}

void OnHearEngageOrder::onStartExec(PlanProgress& progress) {
  // The split name from an earlier order stays on the unit; only the two split orders write it.
  if (Player* unit = progress.getUnit()) unit->hearReaction = 1;
}

void OnHearContinueOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->hearReaction = 0;
}

void OnHearLookOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->hearReaction = 4;
}

void OnLoseOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // One class covers all modes here: the value is passed on as stored, with no range check, and
  // the name is set whatever the mode.
  unit->loseReaction = mode;
  unit->loseSplitName = splitName;
}

void OutOfRangeOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->outOfRangeReaction = mode;
  unit->outOfRangeSplitName = splitName;
}

void PESOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->pesSplitName = splitName;
}

// --- The unit's own states ------------------------------------------------------------

void MakeAwareOrder::onStartExec(PlanProgress& progress) {
  // The byte written is unaware, so a true value sets it and false clears it.
  if (Player* unit = progress.getUnit()) unit->unaware = value ? 1 : 0;
}

void CannotSelectOrder::onStartExec(PlanProgress& progress) {
  // The order's value is a number, and anything other than 0 becomes 1.
  if (Player* unit = progress.getUnit()) unit->cannotSelect = value != 0 ? 1 : 0;
}

void DeactivateOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->inactive = 1;
  // Cleared along with going inactive; ReactivateOrder resets only the inactive byte and does not
  // bring this one back.
  unit->revealedOnHide = 0;
}

void ReactivateOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->inactive = 0;
}

void CancelSideStatusOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->sideUnit = 0;
}

void CanGetBoxesOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->canGetBoxes = value ? 1 : 0;
}

void JoinGoActiveGroupOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  // The membership test keeps a repeated order from adding the same group twice.
  if (unit != nullptr && !unit->isInSideCancelGroup(group)) unit->addSideCancelId(group);
}

void MakeUntargetableOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->untargetable = value ? 1 : 0;
}
