// The data of a unit (a Player), in five groups that Player is built from:
// movement, sight, combat, plan state and presentation. Each group is an
// aggregate, so that the build can count its fields and a test can check
// that the unit's field description (PlayerFields.h), from which the
// snapshot copy and the state hash are derived, names every one of them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/TextString.h"
#include "engine/graphics/VfxHandle.h"
#include "game/units/PlanList.h"
#include "platform/script/StringTable.h"

namespace qvl {
class ConfigVar_c;
}  // namespace qvl
class OrderReaction;

// How the unit stands, walks and turns: its stance, its step towards its
// destination, its speed and its turning.
struct PlayerMovement {
  // Stances.
  static constexpr std::int32_t kStanding = 0;
  static constexpr std::int32_t kDucking = 1;
  static constexpr std::int32_t kProne = 2;
  static constexpr float kMinStanceSpeed = 0.1f;
  // The side of a unit's square box.
  static constexpr float kBoxSize = 10.0f;

  std::int32_t stillTicks = 0;
  std::uint8_t useSpeedOverride = 0;
  float speedOverride = 0.0f;
  std::int32_t timeSinceStanceChange = 1000;
  float runSpeedPerTick = 0.0f;
  std::int32_t blockedTime = 0;
  float turnHeading = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  std::uint8_t walking = 0;
  std::uint8_t noRotationPenalty = 0;
  std::int32_t stance = kStanding;
  std::uint8_t moved = 0;
  std::uint8_t moving = 0;
  float destX = 0.0f;
  float destY = 0.0f;
  std::uint8_t turning = 0;
  float turnTarget = 0.0f;
};

// What the unit sees and hears, and how the viewing team last saw it: the
// view cone, the enemies seen, the look points, the noise heard.
struct PlayerSight {
  // A location the unit checks in turn.
  struct LookPoint {
    std::uint8_t inView = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t breachFlag = 0;
    std::int32_t watchTime = 0;
    std::uint8_t secondHeight = 0;

    // Every field is simulated, hashed in this order.
    template <class Visitor>
    static void describeFields(Visitor& visit) {
      visit.simulated(&LookPoint::inView);
      visit.simulated(&LookPoint::x);
      visit.simulated(&LookPoint::y);
      visit.simulated(&LookPoint::breachFlag);
      visit.simulated(&LookPoint::watchTime);
      visit.simulated(&LookPoint::secondHeight);
    }
  };

  qvl::Vector_c<std::int32_t> seenEnemyIds;
  qvl::Vector_c<float> seenEnemyTimes;
  qvl::Vector_c<LookPoint> lookPoints;
  std::uint8_t seesEnemy = 0;
  float visRangeSq = 0.0f;
  float viewDirX = 0.0f;
  float viewDirY = 0.0f;
  std::int32_t timeSinceFirstSeen = 0;
  float ownXAtSighting = 0.0f;
  float ownYAtSighting = 0.0f;
  std::int32_t sightingTime = -10000;
  float fovAimPenalty = 0.0f;
  float fovSpeedPenalty = 0.0f;
  float fovAngle = 0.0f;
  float fovCosSq = 0.0f;
  std::uint8_t unaware = 0;
  std::uint8_t noiseFromSight = 0;
  std::uint8_t heardNoise = 0;
  float heardX = 0.0f;
  float heardY = 0.0f;
  std::int32_t heardUnitId = 0;
  // The stance and sight reaction the viewing team last saw the unit with.
  std::int32_t lastSeenStance = PlayerMovement::kStanding;
  std::int32_t lastSeenSightReaction = 0;
  // Set when the turn-start visibility placed the unit where it was last seen
  // or parked it out of the way.
  std::uint8_t parked = 0;
};

// Whom the unit engages and how: its target, its aim and the aiming clock,
// its shots, its health and its death.
struct PlayerCombat {
  // Aim modes.
  static constexpr std::int32_t kNoAim = 0;
  static constexpr std::int32_t kAimAtPoint = 1;
  static constexpr std::int32_t kAimAlongDirection = 2;

  qvl::Vector_c<std::int32_t> prioritisedIds;
  qvl::Vector_c<std::int32_t> ignoredIds;
  qvl::Vector_c<std::int32_t> hitUnitIds;
  qvl::Vector_c<std::int32_t> thrownObjectIds;
  std::int32_t engaged = 0;
  std::uint8_t pendingShot = 0;
  std::int32_t pendingShotTime = -1;
  std::int32_t pendingShotObjectId = -1;
  std::uint8_t targetFromShot = 0;
  std::uint8_t untargetable = 0;
  // The look at a point of CheckLocationOrder: ms looked so far, and the aim
  // it restores afterwards.
  float checkTime = 0.0f;
  std::int32_t savedAimMode = kNoAim;
  float savedAimX = 0.0f;
  float savedAimY = 0.0f;
  std::uint8_t untargetableByUnsideUnits = 0;
  std::uint8_t invincible = 0;
  std::uint8_t mutualKill = 0;
  std::uint8_t avoidLosingDuels = 0;
  std::uint8_t movedInEngagement = 0;
  std::uint8_t aimedInEngagement = 0;
  std::int32_t lastTargetId = -1;
  float lastTargetX = 0.0f;
  float lastTargetY = 0.0f;
  std::int32_t health = 0;
  std::int32_t stanceBBH = 0;
  std::int32_t shotsAtTarget = 0;
  float maxTargetDistance = 0.0f;
  std::uint8_t alive = 1;
  // Set by a mission script: the unit's death leaves its signals standing.
  std::uint8_t deathKeepsSignals = 0;
  std::int32_t breachTime = 1000;
  // The ms an indirect-fire order still waits before its shot.
  std::int32_t indirectFireDelay = 0;
  float timeToAim = 0.0f;
  float timeToAimFloor = 0.0f;
  float aimedTime = 0.0f;
  float aimThreshold = 1.0f;
  std::int32_t targetId = 0;
  std::int32_t aimMode = kNoAim;
  float aimX = 0.0f;
  float aimY = 0.0f;
  float aimStartTime = -1.0f;
  std::uint8_t aimBlocked = 0;
  std::uint8_t aimBlockedLow = 0;
  std::uint8_t aimChecked = 0;
  float targetCover = 0.0f;
  float timeSinceShot = 200000.0f;
  float deathTime = 0.0f;
  float deathX = 0.0f;
  float deathY = 0.0f;
  // The id of the blood pool under the dead unit, -1 for none.
  std::int32_t deathEffectId = -1;
  std::int32_t weaponClass = 0;
  // Only units with it set trip tripwires and set off mines.
  std::uint8_t triggersMines = 1;
  // Explosions pass over such units.
  std::uint8_t explosionExempt = 0;
};

// What the unit does next and for whom: its plan stack, its pending
// reactions and reaction settings, its side and team role, its boxes, its
// zone timers and its script events.
struct PlayerPlanState {
  // A run-time serial and its float.
  struct SerialId {
    std::int32_t id = 0;
    float value = 0.0f;
  };

  qvl::Vector_c<std::int32_t> collectedBoxIds;
  qvl::Vector_c<StringTableEntry> ignoreZoneIds;
  qvl::Vector_c<StringTableEntry> targetZoneIds;
  qvl::Vector_c<StringTableEntry> scriptEventNames;
  qvl::Vector_c<float> scriptEventTimes;
  qvl::Vector_c<std::int32_t> sideCancelIds;
  // The events the unit waits for on behalf of its orders, in the order made (owned).
  qvl::Vector_c<OrderReaction*> reactions;
  std::int32_t sightReaction = 0;
  StringTableEntry sightSplitName = nullptr;
  std::int32_t hearReaction = 0;
  StringTableEntry hearSplitName = nullptr;
  std::int32_t loseReaction = 0;
  StringTableEntry loseSplitName = nullptr;
  std::int32_t outOfRangeReaction = 0;
  StringTableEntry outOfRangeSplitName = nullptr;
  // The post-engagement split (stored and copied; not read by the unit).
  StringTableEntry pesSplitName = nullptr;
  PlanList plans;
  std::int32_t aiStance = 3;
  StringTableEntry aiTargetName = nullptr;
  std::int32_t serialActive = 1;
  std::array<SerialId, 3> serialIds;
  std::uint8_t revealedOnHide = 1;
  std::uint8_t canGetBoxes = 0;
  std::uint8_t coopLocked = 0;
  std::int32_t coopLockId = -1;
  std::uint8_t hostageFreed = 0;
  std::uint8_t hostageFreedAtTurnStart = 0;
  std::uint8_t inactive = 0;
  std::uint8_t hidden = 0;
  std::uint8_t cancelSideAtTime = 0;
  std::int32_t cancelSideTime = 0;
  std::int32_t chargeTime = 0;
  std::int32_t zoneEntryTime = 0;
  std::int32_t secureTime = 0;
  std::uint8_t inZone = 0;
  std::uint8_t wasInZone = 0;
  std::int32_t sideUnit = 0;
  std::uint8_t friendlyAI = 0;
  StringTableEntry secondName = nullptr;
  StringTableEntry attributeString = nullptr;
  std::int32_t unitClass = 0;
};

// What only the screen shows of the unit: its name tag, face-off log, model,
// plan icons, plan display and view-cone drawing.
struct PlayerPresentation {
  qvl::Vector_c<StringTableEntry> faceOffLog;
  std::uint8_t hidePlans = 0;
  StringTableEntry nameTag = nullptr;
  // Set by an order: the unit's plans may not be edited while it is set
  // (the plan edit gate reads it; the unit itself never does).
  std::uint8_t cannotSelect = 0;
  std::uint8_t sideShowPlan = 0;
  std::uint8_t modelShown = 0;
  std::uint8_t iconStanding = 0;
  std::uint8_t iconContinue = 0;
  std::uint8_t iconAimSet = 0;
  // The body yaw the model turns towards and its current body yaw (radians);
  // display only, never read by the simulation.
  float modelYawTarget = 0.0f;
  float modelYaw = 0.0f;
  // The aim the plan overlay previews under the pointer: the point, the
  // heading (degrees) and whether it shows; the overlay clears the flag
  // every frame before it sets it again.
  float previewAimX = 0.0f;
  float previewAimY = 0.0f;
  float previewAimHeading = 0.0f;
  std::uint8_t previewAimActive = 0;
  // The view-cone drawing lengths of the weapon class.
  qvl::ConfigVar_c* viewconeDistance = nullptr;
  qvl::ConfigVar_c* viewconeFadeDistance = nullptr;
  // Where the model is drawn and which way its body faces (radians): the
  // live values while the unit is seen, the last-seen ones once it is not.
  float displayX = 0.0f;
  float displayY = 0.0f;
  float displayHeading = 0.0f;
  // The expanded main HUD shows this unit's alternate view cone.
  std::uint8_t mainHudFocus = 0;
  // An action is shown over the unit since actionStartTime (ms; -100 when
  // its time is not counted).
  std::uint8_t actionShown = 0;
  float actionStartTime = -100.0f;
  // The name tag's text as drawn, written every frame.
  qvl::TextString_c nameTagText;
  // The one view cone the unit shows and its kind (Player::kNormalCone,
  // kAlternateCone or kAimCone); the handle empties when the cone ends.
  qvl::VfxHandle_c effect;
  std::int32_t effectKind = 0;
};
