// PlayerData: the datablock of one kind of unit: names, cost, speeds and view,
// the aim-time ("TTA") and bullets-before-hit ("BBH") terms, the weapon and
// the animation names. Scripts make them with "new PlayerData(...)"; each
// registers with the match under its interned name, and units keep a plain
// pointer to theirs, which outlives them.
#pragma once

#include <cstdint>

#include "platform/script/SimObject.h"

// Holds the tuning values that units of one kind share. The defaults below stand for whatever a
// script leaves unset, and onAdd then makes the type known to the match. Firing code picks the
// launched object by projectileType and shapes it with weaponType and the weapon arguments, while
// the death report reads name, weaponType and friendlyAI. A change here reaches the units that
// read the field directly, but Player also keeps copies of some view values.
class PlayerData : public SimObject {
  DECLARE_CONSOLE_CLASS(PlayerData, SimObject)

 public:
  static void initPersistFields();

  PlayerData();
  // Interns the name and joins the match's list of unit types.
  bool onAdd() override;

  // May stay null: the death report then passes an empty type name to the scripts.
  StringTableEntry name = nullptr;
  std::int32_t playerType = 0;
  StringTableEntry displayName;
  std::int32_t multiplayerCost = 1;
  std::int32_t unawareAdd = 2;
  std::int32_t newTargetAdd = 0;
  std::int32_t stanceStandingMovedAdd = 2000;
  std::int32_t stanceStandingStillAdd = 400;
  std::int32_t stanceStandingWalkingAdd = 1500;
  std::int32_t stanceDuckingMovedAdd = 1000;
  std::int32_t stanceDuckingStillAdd = 250;
  std::int32_t stanceProneMovedAdd = 1500;
  std::int32_t stanceProneStillAdd = 500;
  float stanceStandingMovedBBH = 0.0f;
  float stanceStandingStillBBH = 0.0f;
  float stanceStandingWalkingBBH = 0.0f;
  float stanceDuckingMovedBBH = 0.0f;
  float stanceDuckingStillBBH = 0.0f;
  float stanceProneMovedBBH = 0.0f;
  float stanceProneStillBBH = 0.0f;
  float innerViewCone = 2.0f;
  std::int32_t rotTTAAdd = 0;
  std::int32_t smallRotTTAAdd = 0;
  std::int32_t maxTTA = 10000;
  std::int32_t maxBBH = 20;
  std::int32_t timeBetweenRounds = 300;
  std::int32_t fireAdd = 0;
  std::int32_t bulletsBeforeHit = 0;
  // Also sets the length of both view cone edges and the distance given to each shotgun pellet, so
  // a change alters the display as well as the fire.
  float maxRange = 1000.0f;
  float distanceRangeStart = 0.0f;
  float distanceRangeEnd = 0.0f;
  std::int32_t distanceTTABonus = 0;
  std::int32_t distanceTTAMult = 0;
  float distanceBBHBonus = 0.0f;
  float distanceBBHMult = 0.0f;
  float maxCover = 2.0f;
  float coverRangeStart = 2.0f;
  float coverRangeEnd = 2.0f;
  std::int32_t coverTTABonus = 0;
  std::int32_t coverTTAMult = 0;
  float coverBBHBonus = 2.0f;
  float coverBBHMult = 2.0f;
  // Player::fire branches on this: 5 fires nothing, 1 launches a Shot, and the default 0 has no
  // branch of its own and goes to fireGun.
  std::int32_t projectileType = 0;
  // Must be an interned string, because the kill log compares it by pointer; fireGun compares the
  // text instead, ignoring case, and takes null as empty.
  StringTableEntry weaponType = nullptr;
  bool canIndirectFire = false;
  float standRunSpeed = 3.0f;
  float standWalkSpeed = 0.8f;
  float duckRunSpeed = 0.0f;
  float proneMoveSpeed = 0.5f;
  float maxVisRange = 5000.0f;
  float visAngle = 70.0f;
  std::int32_t changeStanceTTA = 500;
  std::int32_t focusTTABonus = 500;
  std::int32_t focusBBHBonus = 0;
  std::int32_t focusTTAPenalty = 500;
  std::int32_t focusBBHPenalty = 0;
  std::int32_t postBreachTTAPenalty = 300;
  bool autoCOS = false;
  float weaponArg1 = 2.0f;
  float weaponArg2 = 2.0f;
  // Caps the throw distance of projectile kinds 2, 6 and 7: with the default, an aim point 50 away
  // still gives 2.
  float weaponArg3 = 2.0f;
  float weaponArg4 = 2.0f;
  float weaponArg5 = 2.0f;
  float makeOppMissPercent = 2.0f;
  std::int32_t health = 100;
  StringTableEntry runningAnim;
  StringTableEntry runLeftAnim;
  StringTableEntry runRightAnim;
  StringTableEntry walkAnim;
  StringTableEntry crouchLeftAnim;
  StringTableEntry crouchRightAnim;
  StringTableEntry crouchWalkAnim;
  StringTableEntry fireburstAnim;
  StringTableEntry fireSingleAnim;
  StringTableEntry idleAnim;
  StringTableEntry crouchBackAnim;
  StringTableEntry runBackAnim;
  std::int32_t timeBetweenBreachChecks = 1000;
  float moveAimingTTAMult = 0.7f;
  bool isHostage = false;
  StringTableEntry icon = nullptr;
  bool spawnAtDistance = false;
  std::int32_t maxAimTime = -1;
  // Enough by itself to flag a unit as friendly in the death report, even with sideUnit at 0.
  bool friendlyAI = false;
  std::int32_t iconOverload = -1;
  bool showDistTravelled = false;
  float moveAimSlowdown = 0.5f;
};
