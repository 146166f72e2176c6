// Player: the unit, one soldier, hostage or other figure in a simulated
// world; a world object of type code 1. It carries its unit-type datablock,
// its stack of plans with one progress record per plan, its target lists,
// its stance, aim and view cone, and the timers the unit tick works with. A
// world snapshot builds a fresh unit from the same datablock and attribute
// string and then copies the source unit's state into it.
#pragma once

#include <cstdint>

#include "engine/core/memory/Ref.h"
#include "engine/core/memory/Vector.h"
#include "game/encounter/WorldObject.h"
#include "game/orders/OrderStack.h"
#include "game/units/PlanList.h"
#include "platform/script/StringTable.h"

namespace qvl {
class BinaryReader_c;
class ConfigVar_c;
}  // namespace qvl
struct FireRequest;
class Order;
class OrderReaction;
class Plan;
class PlayerData;
class VorskManager;
class WorldState;

// True for the order codes 3 and 39 (the aim-direction and indirect-fire orders).
inline bool isOrderCode3Or39(std::int32_t code) {
  return code == 3 || code == 39;
}

class Player : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(Player)

 public:
  // Stances.
  static constexpr std::int32_t kStanding = 0;
  static constexpr std::int32_t kDucking = 1;
  static constexpr std::int32_t kProne = 2;
  // Aim modes.
  static constexpr std::int32_t kNoAim = 0;
  static constexpr std::int32_t kAimAtPoint = 1;
  static constexpr std::int32_t kAimAlongDirection = 2;
  static constexpr float kMinStanceSpeed = 0.1f;
  // The side of a unit's square box.
  static constexpr float kBoxSize = 10.0f;

  // A location the unit checks in turn.
  struct LookPoint {
    std::uint8_t inView = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t breachFlag = 0;
    std::int32_t watchTime = 0;
    std::uint8_t secondHeight = 0;
  };
  // A run-time serial and its float.
  struct SerialId {
    std::int32_t id = 0;
    float value = 0.0f;
  };

  // Binds the datablock and applies the attribute string.
  Player(PlayerData* data, const char* attributes);
  Player(const Player&) = delete;
  ~Player() override;

  // Makes this unit a copy of other for a world snapshot: the plans are
  // shared (one more reference each), the serials fresh, the model dropped.
  void copyStateFrom(const Player& other);

  // The unit header record: id, team and heading.
  bool write(qvl::BinaryWriter_c& writer) const override;
  // Reads the header of an encounter of that format version; the heading
  // only from version 8. A unit of team 2 is never co-op locked.
  bool readHeader(qvl::BinaryReader_c& reader, std::int32_t version);
  std::int32_t getOwnerId() const override { return m_id; }
  bool isCastExcluded() const override { return inactive != 0; }
  // The unit's simulated fields, its plan stack and its pending reactions
  // (PlayerHash.cpp). A field the simulation reads goes in here.
  void hashSimulationState(SimulationHasher& hasher) const override;

  qvl::RefList_c& refList() { return m_refs; }

  // --- Plan stack ---------------------------------------------------------
  void setBasePlan(Plan* plan);
  void pushPlan(Plan* plan);
  void popPlan(bool resume);
  void replaceTopPlan(Plan* plan);
  void pushSplitPlan(Plan* split, std::uint8_t onLose, std::uint8_t onHear,
                     std::uint8_t outOfRange);
  void pushSplitPlanTo(Plan* split, float x, float y, std::uint8_t onLose, std::uint8_t onHear,
                       std::uint8_t outOfRange);
  void pushOrderPlan(const OrderList& orders);
  // Starts the unit on its first plan (the match start, a timed spawn).
  void startPlan();

  Plan* getFirstPlan() const;
  PlanProgress* getFirstPlanProgress() const;
  PlanProgress* findPlanProgress(const Plan* plan) const;
  // The stack must not be empty.
  Plan* getCurrentPlan() const;
  PlanProgress* getCurrentPlanProgress() const;
  // The top plan when at least two are stacked, else null.
  Plan* getSplitPlan() const;
  bool hasSplitPlan() const { return plans.count() > 1; }

  // --- Aim, stance, view ----------------------------------------------------
  // Sets the aim (mode, point or direction) at the current playback time.
  bool setAim(std::int32_t mode, float x, float y, bool check);
  void clearAim() { aimMode = kNoAim; }
  void setStance(std::int32_t newStance);
  void setFOV(float degrees);
  void setPlayerData(PlayerData* data);
  void setWeaponClass();
  void applyAttributeString(const char* text);
  void resetReactionState();
  void refreshIconFlags();
  void getPlanIconFlags(std::uint8_t out[3], std::int32_t lastEdge) const;
  void faceFirstLeg();
  void rememberHostageState();
  void releaseSideGroup();
  void clearTargetLists();
  // Appends a look point watched for watchTime ms once in view; in view (at
  // either height) or not is tested now (PlayerReactions.cpp).
  void addLookPoint(float x, float y, std::uint8_t flag, std::int32_t watchTime);
  // The look-point step of the tick: the first point in view is watched
  // until its time is up; otherwise, without a target, the first point that
  // comes into view moves to the front.
  void updateLookPoints();
  void moveToWithPlan(float x, float y);

  // --- Unit lists -----------------------------------------------------------
  void prioritiseUnit(std::int32_t unitId);
  void prioritiseUnitFirst(std::int32_t unitId);
  void ignoreUnit(std::int32_t unitId);
  void unprioritiseUnit(std::int32_t unitId);
  void addSideCancelId(std::int32_t groupId);
  void rememberSeenUnit(std::int32_t unitId);
  void forgetUnit(Player& other);

  // --- Death (UnitDeath.cpp) -------------------------------------------------
  // Stores the alive state; true when it changed. A death of any cause but
  // -1 (leaving play) lays a blood pool under the unit, once.
  bool setAlive(bool isAlive, std::int32_t cause);

  // --- Queries --------------------------------------------------------------
  bool isNotOnActiveTeam() const;
  bool isOnOtherTeam(const Player* other) const;
  bool isComputerSide() const;
  bool isStateActive() const;
  bool isOutOfPlay() const;
  // Dead but still carrying a collected box: the unit left through an exit with boxes.
  bool hasEscapedWithBoxes() const { return alive == 0 && collectedBoxIds.Count() > 0; }
  bool isActiveTeamFriendlyAI() const;
  // The unit vision test: with inGameZoneOnly a target outside the game zone
  // (strict) is not seen; otherwise the sight line decides (walls, and low
  // walls by the stances).
  bool canSee(const WorldObject& target, bool inGameZoneOnly) const;
  bool isInvincibleSideUnit() const { return invincible != 0 && sideUnit != 0; }
  bool diedBetween(float from, float to) const { return from <= deathTime && deathTime < to; }
  bool stopsWhileEngaged() const;
  Vec2 getEffectivePosition() const;
  float getMoveSpeed(bool ducking, bool moveAiming) const;
  // The movement speed of the stance (world units per tick) less the view
  // cone's cost; never below kMinStanceSpeed, whatever the datablock holds.
  float getStanceSpeed() const;
  bool hasProjectileType1Or2() const;
  bool isInSideCancelGroup(std::int32_t groupId) const;
  std::int32_t getPriorityRank(const Player* unit) const;

  PlayerData* getPlayerData() const { return playerData; }

  // --- Unit tick --------------------------------------------------------------
  // One 32 ms step of the unit, run by the world step after its plan step:
  // script events, hostage rescue, game-mode zone timers, movement, facing,
  // the aiming clock, boxes, escape and event zones.
  void tick() override;
  // The aiming cost of the stance and of this tick's movement (ms); 0 while
  // the unit holds a live target.
  float stanceAimCost() const;
  // The extra aiming time of a computer-side unit (ms).
  float aimDelayBonus() const;
  // Turns the unit towards the nearest open space around it; only while the
  // computer opponent is not planning.
  void faceOpenSpace(WorldState& world);
  // Brings the model's body yaw onto the heading at once.
  void syncModelYaw();
  // --- Combat ---------------------------------------------------------------
  // The road by which a unit dies (bullets, explosions, the suicide order);
  // false when the death is refused.
  bool onKilled(std::int32_t damage, WorldObject* source, Player* killer);
  // Line of sight to the target unit, or to the point (x, y) without one,
  // between the whole-unit positions; unless skipCone the point must lie in
  // the view cone and range (PlayerSight.cpp).
  bool hasLineOfSight(const Player* target, bool skipCone, bool ignoreLowWalls, float x,
                      float y) const;
  // Within view range and half the view angle (times factor); no walls.
  bool isInViewCone(const Player* other) const;
  bool isInViewConeScaled(const Player* other, float factor) const;
  // The unit tick's sight test: the view copies and the raw positions.
  bool canSeeUnit(const Player* target) const;
  // Refreshes visRangeSq and the view direction from the datablock and heading.
  void refreshViewCopies();
  // How well walls, a prone stance and sideways running cover the target: 0 open, 1 hidden.
  float coverValue(const Player* target, bool skipCone) const;
  // Line of sight to a unit that stands inside the game zone.
  bool canSeeUnitInGameZone(Player& other);
  // The unit learns that the shooter has fired at it: an engaging unit
  // without a target takes the shooter (PlayerTargeting.cpp).
  void reactToShot(Player* shooter);
  // The unit of targetId in the current world, or null.
  Player* liveTarget() const;
  // Takes the target (null: none). The same target again changes nothing
  // unless forced; a new one costs aiming time.
  void setTarget(Player* target, bool force);
  // Lets the target go and stops engaging.
  void dropTarget();
  // Ignored by its id, as an unfreed hostage, or by the zone lists.
  bool isIgnored(const Player* unit) const;
  bool isExcludedByZones(const Player* unit) const;
  // The enemy this tick engages and its priority rank (-1 none); whether the
  // current target was among the enemies seen.
  struct TargetChoice {
    Player* best = nullptr;
    std::int32_t rank = -1;
    bool currentSeen = false;
  };
  TargetChoice chooseTarget();
  void takeOrDropTarget(const TargetChoice& choice);
  // The unit heard a noise: it is no longer unaware and, by its hearing
  // reaction, turns towards the source.
  void reactToHeardNoise();
  // Team-mates near this unit hear of the enemy it sees.
  void alertTeamMates(Player& enemy);
  // The time (ms) this unit needs to put the enemy down; facing: the enemy
  // is in this unit's view cone; out: the time before the turning term.
  float timeToKill(Player& enemy, bool& facing, float* out);
  // Rebuilds the face-off log of the selected unit against its target; the
  // log of a unit without a target empties 3 s after it had one (FaceOffLog.cpp).
  void updateFaceOffLog();
  // The unit hears a shot of the source at (x, y).
  void noticeShot(Player* source, float x, float y, bool fromSight);

  // --- Pending reactions ------------------------------------------------------
  // Takes the reaction (owned from now on) at the end of the list.
  void addReaction(OrderReaction* reaction);
  // Takes the reaction out of the list and deletes it.
  void removeReaction(OrderReaction* reaction);
  // Some pending reaction holds that order.
  bool isHeldByReaction(const Order* order) const;

  // --- Weapon fire (PlayerFire.cpp) -------------------------------------------
  // One shot, throw or launch; (aimX, aimY) is the aim point of rockets and
  // thrown objects, force allows the free bullet of projectile kind 3.
  void fire(bool force, float aimX, float aimY);

  // --- Aim time and bullets before hit (PlayerAim.cpp) ----------------------
  // The stance's bullets-before-hit value.
  std::int32_t stanceBBHValue() const;
  // The aiming time the distance to the target and its cover add (ms).
  float aimTimeModifier(const Player* target, float cover) const;
  // 1.0 when the unit has aimed long enough to fire at the target, else 0.0.
  float isReadyToFire(const Player* target, float cover) const;
  // How many shots at the target miss before one hits.
  std::int32_t bulletsBeforeHit(const Player* target, float cover) const;
  // The computer opponent's estimate of the cost of a kill.
  float estimateKillCost(bool ducking, bool aimingOnMove, bool moving) const;
  // The chance test of two units firing hitting shots at each other.
  bool rollMutualKill(const Player* other) const;

  // --- Fields ---------------------------------------------------------------
  qvl::Vector_c<std::int32_t> prioritisedIds;
  qvl::Vector_c<std::int32_t> ignoredIds;
  qvl::Vector_c<std::int32_t> collectedBoxIds;
  qvl::Vector_c<StringTableEntry> ignoreZoneIds;
  qvl::Vector_c<StringTableEntry> targetZoneIds;
  qvl::Vector_c<StringTableEntry> scriptEventNames;
  qvl::Vector_c<float> scriptEventTimes;
  qvl::Vector_c<std::int32_t> sideCancelIds;
  qvl::Vector_c<StringTableEntry> faceOffLog;
  qvl::Vector_c<std::int32_t> hitUnitIds;
  qvl::Vector_c<std::int32_t> thrownObjectIds;
  qvl::Vector_c<std::int32_t> seenEnemyIds;
  qvl::Vector_c<float> seenEnemyTimes;
  qvl::Vector_c<LookPoint> lookPoints;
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
  std::int32_t engaged = 0;
  std::int32_t aiStance = 3;
  StringTableEntry aiTargetName = nullptr;
  std::int32_t serialActive = 1;
  SerialId serialIds[3];
  std::uint8_t revealedOnHide = 1;
  std::uint8_t canGetBoxes = 0;
  std::uint8_t coopLocked = 0;
  std::int32_t coopLockId = -1;
  std::uint8_t hostageFreed = 0;
  std::uint8_t hostageFreedAtTurnStart = 0;
  std::uint8_t inactive = 0;
  std::uint8_t hidden = 0;
  std::uint8_t hidePlans = 0;
  std::uint8_t cancelSideAtTime = 0;
  std::int32_t cancelSideTime = 0;
  std::uint8_t pendingShot = 0;
  std::int32_t pendingShotTime = -1;
  std::int32_t pendingShotObjectId = -1;
  std::int32_t chargeTime = 0;
  std::int32_t zoneEntryTime = 0;
  std::int32_t secureTime = 0;
  std::uint8_t inZone = 0;
  std::uint8_t wasInZone = 0;
  std::uint8_t seesEnemy = 0;
  float visRangeSq = 0.0f;
  float viewDirX = 0.0f;
  float viewDirY = 0.0f;
  StringTableEntry nameTag = nullptr;
  std::uint8_t targetFromShot = 0;
  std::uint8_t untargetable = 0;
  // Set by an order (stored and copied; not read by the unit).
  std::uint8_t cannotSelect = 0;
  // The look at a point of CheckLocationOrder: ms looked so far, and the aim
  // it restores afterwards.
  float checkTime = 0.0f;
  std::int32_t savedAimMode = kNoAim;
  float savedAimX = 0.0f;
  float savedAimY = 0.0f;
  std::uint8_t untargetableByUnsideUnits = 0;
  std::uint8_t invincible = 0;
  std::uint8_t mutualKill = 0;
  std::int32_t stillTicks = 0;
  std::uint8_t avoidLosingDuels = 0;
  std::uint8_t useSpeedOverride = 0;
  float speedOverride = 0.0f;
  std::int32_t sideUnit = 0;
  std::uint8_t friendlyAI = 0;
  std::uint8_t sideShowPlan = 0;
  std::int32_t timeSinceFirstSeen = 0;
  std::int32_t timeSinceStanceChange = 1000;
  std::uint8_t movedInEngagement = 0;
  std::uint8_t aimedInEngagement = 0;
  StringTableEntry secondName = nullptr;
  StringTableEntry attributeString = nullptr;
  std::int32_t lastTargetId = -1;
  float lastTargetX = 0.0f;
  float lastTargetY = 0.0f;
  float ownXAtSighting = 0.0f;
  float ownYAtSighting = 0.0f;
  std::int32_t sightingTime = -10000;
  float runSpeedPerTick = 0.0f;
  float fovAimPenalty = 0.0f;
  float fovSpeedPenalty = 0.0f;
  float fovAngle = 0.0f;
  float fovCosSq = 0.0f;
  std::int32_t blockedTime = 0;
  float turnHeading = 0.0f;
  std::int32_t health = 0;
  std::int32_t stanceBBH = 0;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  std::int32_t shotsAtTarget = 0;
  float maxTargetDistance = 0.0f;
  std::uint8_t walking = 0;
  std::uint8_t unaware = 0;
  std::uint8_t noiseFromSight = 0;
  std::uint8_t alive = 1;
  // Set by a mission script: the unit's death leaves its signals standing.
  std::uint8_t deathKeepsSignals = 0;
  std::uint8_t heardNoise = 0;
  float heardX = 0.0f;
  float heardY = 0.0f;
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
  std::uint8_t noRotationPenalty = 0;
  std::int32_t heardUnitId = 0;
  std::int32_t stance = kStanding;
  std::uint8_t moved = 0;
  std::uint8_t aimBlocked = 0;
  std::uint8_t aimBlockedLow = 0;
  std::uint8_t aimChecked = 0;
  float targetCover = 0.0f;
  float timeSinceShot = 200000.0f;
  std::uint8_t moving = 0;
  float destX = 0.0f;
  float destY = 0.0f;
  std::uint8_t turning = 0;
  float turnTarget = 0.0f;
  std::uint8_t modelShown = 0;
  float deathTime = 0.0f;
  float deathX = 0.0f;
  float deathY = 0.0f;
  // The id of the blood pool under the dead unit, -1 for none.
  std::int32_t deathEffectId = -1;
  std::int32_t weaponClass = 0;
  std::int32_t unitClass = 0;
  std::uint8_t iconStanding = 0;
  std::uint8_t iconContinue = 0;
  std::uint8_t iconAimSet = 0;
  // The stance and sight reaction the viewing team last saw the unit with.
  std::int32_t lastSeenStance = kStanding;
  std::int32_t lastSeenSightReaction = 0;
  // Set when the turn-start visibility placed the unit where it was last seen
  // or parked it out of the way.
  std::uint8_t parked = 0;
  // The body yaw the model turns towards and its current body yaw (radians);
  // display only, never read by the simulation.
  float modelYawTarget = 0.0f;
  float modelYaw = 0.0f;
  // Only units with it set trip tripwires and set off mines.
  std::uint8_t triggersMines = 1;
  // Explosions pass over such units.
  std::uint8_t explosionExempt = 0;
  // The view-cone drawing lengths of the weapon class.
  qvl::ConfigVar_c* viewconeDistance = nullptr;
  qvl::ConfigVar_c* viewconeFadeDistance = nullptr;

 private:
  PlayerData* playerData = nullptr;
  qvl::RefList_c m_refs;

  void makeSerialIds();
  void addFaceOffLine(const char* line);
  // Calls "onPlayerKilled" with the victim (this), the killer and the weapon code.
  void tellScriptsOfDeath(const VorskManager& match, const Player* killer,
                          std::int32_t weaponCode) const;
  // A gun shot: hit or miss, spread, the bullet or pellets.
  void fireGun(VorskManager& match, FireRequest& request);
  // Settles a hitting shot against a hitting bullet already on its way to
  // this unit: a mutual kill, or the coin takes the hit from one of the two.
  void resolveDoubleHit(VorskManager& match, WorldState& world);
  // The fire decision of the tick: face the target's next place and shoot
  // when aimed.
  void decideFire(Player& target);
  // Notes where the target was seen; engages it while it is within range,
  // else reacts by its out-of-range setting (PlayerReactions.cpp).
  void keepTargetInRange(const VorskManager& match, const Player& target);
  // The reaction plans of the tick: a chase without a target, or a lose or
  // hear reaction with one, gives way to the plan below.
  void settleReactionPlans(const Player* target);
  // The target was lost from view: the lose setting's plan.
  void reactToLostTarget();
  // Pushes a plan from here to (x, y) with the reaction flags that returns
  // to the plan below when walked.
  Plan* pushReactionPlanTo(float x, float y, std::uint8_t onLose, std::uint8_t onHear,
                           std::uint8_t outOfRange);
  // Pops the top plan, without resuming the one below, when it is a reaction plan.
  void popReactionPlanOnTop();
  bool isLookPointInView(const LookPoint& point) const;
  // The split of that name of this unit's team, and whether the top plan is it.
  Plan* findTeamSplit(StringTableEntry name) const;
  bool isOnSplitNamed(StringTableEntry name) const;
  // The cover a target's sideways speed across the sight line adds.
  float runningCoverBonus(const Player& target, Vec2 viewer, Vec2 targetPoint) const;
  // The steps of the tick (PlayerTick.cpp, PlayerMovement.cpp, PlayerZones.cpp).
  void runDueScriptEvents(float now);
  void updateHostage(VorskManager& match, WorldState* world);
  void updateZoneTimers(VorskManager& match);
  void takeEngagementListsAtTurnStart(const VorskManager& match);
  void updateMovement(VorskManager& match, const Player* target);
  void updateFacing(VorskManager& match);
  void applyTurningPenalty(float now, float headingAtStart, const Player* target);
  void updateAimClock();
  void updateBoxesAndZones(VorskManager& match, WorldState* world);
  // Leaves play through an exit with the boxes carried, which count for the side.
  void escapeWithBoxes(VorskManager& match, WorldState* world, std::int32_t liveBoxes);
  bool isAimingOnTheMove() const;
  bool isFirstLookPointInView() const;
  // Brings the plan's first waypoint to the unit's position.
  void moveFirstWaypointHere(Plan& plan) const;
  // A copy of the split with the three reaction flags, pushed on the stack.
  Plan* pushSplitCopy(Plan* split, std::uint8_t onLose, std::uint8_t onHear,
                      std::uint8_t outOfRange);
};
