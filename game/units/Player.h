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
#include "game/units/PlayerState.h"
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
struct ViewConeShape;
class WorldState;

// True for the order codes 3 and 39 (the aim-direction and indirect-fire orders).
inline bool isOrderCode3Or39(std::int32_t code) {
  return code == 3 || code == 39;
}

class Player : public WorldObject,
               public PlayerMovement,
               public PlayerSight,
               public PlayerCombat,
               public PlayerPlanState,
               public PlayerPresentation {
  DECLARE_WORLD_OBJECT_CLASS(Player)

 public:
  // Binds the datablock and applies the attribute string.
  Player(PlayerData* data, const char* attributes);
  Player(const Player&) = delete;
  ~Player() override;

  // Makes this unit a copy of other for a world snapshot that plays on as
  // other would: every simulated field is kept, the plans are shared (one
  // more reference each), the serials fresh, the model dropped.
  void copyStateFrom(const Player& other);
  // Calls visit.simulated, visit.copied or visit.perObject with a pointer to
  // each field of the unit, its base's included (PlayerFields.h).
  template <class Visitor>
  static void describeFields(Visitor& visit);

  // The unit header record: id, team and heading.
  bool write(qvl::BinaryWriter_c& writer) const override;
  // Reads the header of an encounter of that format version; the heading
  // only from version 8. A unit of team 2 is never co-op locked.
  bool readHeader(qvl::BinaryReader_c& reader, std::int32_t version);
  std::int32_t getOwnerId() const override { return m_id; }
  bool isCastExcluded() const override { return inactive != 0; }
  // The unit's simulated fields, its plan stack and its pending reactions
  // (PlayerHash.cpp), as the field description names them.
  void hashSimulationState(SimulationHasher& hasher) const override;

  qvl::RefList_c& refList() { return m_refs; }
  // The unit's model on screen (a scene object of the presentation), or
  // nothing; a snapshot unit has none.
  qvl::Ref_c& modelRef() { return m_model; }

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
  // -1 (leaving play) lays a blood pool under the unit in the world, once,
  // when the world has the match's object ids.
  bool setAlive(bool isAlive, std::int32_t cause, WorldState* world);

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
  // Whether the player may edit the unit's plans: not once a cannot-select
  // order has locked it (until one with a zero value frees it again).
  bool isPlannable() const { return cannotSelect == 0; }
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
  void tick(WorldState& world) override;
  // The aiming cost of the stance and of this tick's movement (ms); 0 while
  // the unit holds a live target.
  float stanceAimCost() const;
  // The extra aiming time of a computer-side unit (ms).
  float aimDelayBonus() const;
  // Turns the unit towards the nearest open space around it; only while the
  // computer opponent is not planning.
  void faceOpenSpace(WorldState& world);
  // Brings the model's body yaw onto the heading at once, and sets the
  // position again so that the model follows.
  void syncModelYaw();
  // The same without touching the position.
  void alignModelYaw();
  // Once a tick while the match plays: the body yaw turns towards the
  // heading by at most 15 degrees (12 while aiming).
  void updateModelYaw();
  // --- Combat ---------------------------------------------------------------
  // The road by which a unit dies (bullets, explosions, the suicide order);
  // false when the death is refused. The world is the one the unit dies in.
  bool onKilled(WorldState& world, std::int32_t damage, WorldObject* source, Player* killer);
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
  TargetChoice chooseTarget(WorldState& world);
  void takeOrDropTarget(WorldState& world, const TargetChoice& choice);
  // The unit heard a noise: it is no longer unaware and, by its hearing
  // reaction, turns towards the source.
  void reactToHeardNoise();
  // Team-mates near this unit hear of the enemy it sees.
  void alertTeamMates(const WorldState& world, Player& enemy);
  // The time (ms) this unit needs to put the enemy down; facing: the enemy
  // is in this unit's view cone; out: the time before the turning term.
  float timeToKill(Player& enemy, bool& facing, float* out);
  // Rebuilds the face-off log of the selected unit against its target; the
  // log of a unit without a target empties 3 s after it had one (FaceOffLog.cpp).
  void updateFaceOffLog();

  // --- What the screen shows of the unit (PlayerDisplay.cpp) -------------------
  // Once per presented frame: the model's place and facing, the name tag
  // and the face-off log; nothing for an inactive unit, nor for a team-mate
  // of the selected unit while the other plans are hidden.
  void updatePresentation();
  // Before the match plays the model faces as the unit does; the model is
  // drawn at the live place and facing while the unit is seen (and turns
  // while it fades), else at the last-seen ones.
  void syncDisplayState();
  // The name tag's text of a live, seen unit: its name, or the shown
  // action's text with the seconds it has run.
  void updateNameTag();
  // The view cone from the position at the angle (degrees); dimmed: in the
  // unit's colour at 0.4 and alpha 0.1, else white.
  void getViewConeShape(ViewConeShape& out, Vec2 position, float angleDegrees, bool dimmed) const;
  // The view cones' kinds.
  static constexpr std::int32_t kNormalCone = 0;
  static constexpr std::int32_t kAlternateCone = 1;
  static constexpr std::int32_t kAimCone = 2;
  // Each presented frame: starts, moves and lets go of the unit's view cone
  // as the selection, the pointer, the input mode and the camera ask
  // (PlayerViewCones.cpp).
  void updateViewCones();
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

 private:
  PlayerData* playerData = nullptr;
  qvl::RefList_c m_refs;
  qvl::Ref_c m_model;

  void makeSerialIds();
  // Starts a cone of the kind through the view-cone hooks.
  void spawnViewCone(std::int32_t kind, float x, float y, float headingDegrees);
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
