/*
 * Sets up the per-unit-type datablock that the aiming code reads its tuning numbers from.
 * Construction gives the animation names and the display name defaults, field registration ties
 * members to the names scripts use, and the add step interns the datablock's name and offers it to
 * the running match. Values set from script reach units through the datablock pointer they carry,
 * so the arithmetic that uses them sits with the unit and not here.
 */
#include "game/units/PlayerData.h"

#include "game/match/VorskManager.h"
#include "game/units/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerPlayerData);

IMPLEMENT_CONSOLE_CLASS(PlayerData, SimObject);

// Left and right share one animation name for both running and crouching sideways, so a datablock
// that needs distinct sides must set both fields. These are only starting values, which a script
// can replace through the fields of the same names registered below.
PlayerData::PlayerData()
    : displayName(StringTable::empty()),
      runningAnim(StringTable::insert("runForwardRifleAnim")),
      runLeftAnim(StringTable::insert("runSideRifleAnim")),
      runRightAnim(StringTable::insert("runSideRifleAnim")),
      walkAnim(StringTable::insert("walkForwardAnim")),
      crouchLeftAnim(StringTable::insert("crouchSideAnim")),
      crouchRightAnim(StringTable::insert("crouchSideAnim")),
      crouchWalkAnim(StringTable::insert("crouchForwardAnim")),
      fireburstAnim(StringTable::insert("fireBurstAnim")),
      fireSingleAnim(StringTable::insert("fireSingleAnim")),
      idleAnim(StringTable::insert("idleRifleAnim")),
      crouchBackAnim(StringTable::insert("crouchBackAnim")),
      runBackAnim(StringTable::insert("runBackRifleAnim")) {}

// Binds script-visible names to members. The quoted names are the interface to datablock scripts,
// so renaming a string breaks scripts that set it even though the C++ still compiles. The parent
// goes first so that inherited fields are registered too.
void PlayerData::initPersistFields() {
  Parent::initPersistFields();
  ConsoleClass::addField<&PlayerData::name>("name");
  ConsoleClass::addField<&PlayerData::playerType>("playerType");
  ConsoleClass::addField<&PlayerData::displayName>("displayName");
  ConsoleClass::addField<&PlayerData::multiplayerCost>("multiplayerCost");
  ConsoleClass::addField<&PlayerData::unawareAdd>("unawareAdd");
  ConsoleClass::addField<&PlayerData::newTargetAdd>("newTargetAdd");
  // The kill-cost estimate adds a stance time to the matching bullets-before-hit value times the
  // round time: a ducking, still unit with an add of 200, a value of 2 and a round time of 100
  // costs 200 + 2 * 100 = 400.
  ConsoleClass::addField<&PlayerData::stanceStandingMovedAdd>("stanceStandingMovedAdd");
  ConsoleClass::addField<&PlayerData::stanceStandingStillAdd>("stanceStandingStillAdd");
  ConsoleClass::addField<&PlayerData::stanceStandingWalkingAdd>("stanceStandingWalkingAdd");
  ConsoleClass::addField<&PlayerData::stanceDuckingMovedAdd>("stanceDuckingMovedAdd");
  ConsoleClass::addField<&PlayerData::stanceDuckingStillAdd>("stanceDuckingStillAdd");
  ConsoleClass::addField<&PlayerData::stanceProneMovedAdd>("stanceProneMovedAdd");
  ConsoleClass::addField<&PlayerData::stanceProneStillAdd>("stanceProneStillAdd");
  // The stance value is picked by stance and movement, then truncated to a whole number, so 1.9
  // counts as 1. The walking variant applies only to a standing unit that has moved.
  ConsoleClass::addField<&PlayerData::stanceStandingMovedBBH>("stanceStandingMovedBBH");
  ConsoleClass::addField<&PlayerData::stanceStandingStillBBH>("stanceStandingStillBBH");
  ConsoleClass::addField<&PlayerData::stanceStandingWalkingBBH>("stanceStandingWalkingBBH");
  ConsoleClass::addField<&PlayerData::stanceDuckingMovedBBH>("stanceDuckingMovedBBH");
  ConsoleClass::addField<&PlayerData::stanceDuckingStillBBH>("stanceDuckingStillBBH");
  ConsoleClass::addField<&PlayerData::stanceProneMovedBBH>("stanceProneMovedBBH");
  ConsoleClass::addField<&PlayerData::stanceProneStillBBH>("stanceProneStillBBH");
  ConsoleClass::addField<&PlayerData::innerViewCone>("innerViewCone");
  ConsoleClass::addField<&PlayerData::rotTTAAdd>("rotTTAAdd");
  ConsoleClass::addField<&PlayerData::smallRotTTAAdd>("smallRotTTAAdd");
  ConsoleClass::addField<&PlayerData::maxTTA>("maxTTA");
  // Caps the miss count twice: on the base plus stance sum, and on the final result. With a cap of
  // 8, a base sum of 10 becomes 8; distance adding 4 makes 12, aiming on the move halves it to 6,
  // and 6 is returned.
  ConsoleClass::addField<&PlayerData::maxBBH>("maxBBH");
  // The kill-cost estimate takes the larger of this and fireAdd as the time per round, so 250 here
  // and 300 there give 300. Raising the smaller one changes nothing in that estimate.
  ConsoleClass::addField<&PlayerData::timeBetweenRounds>("timeBetweenRounds");
  ConsoleClass::addField<&PlayerData::fireAdd>("fireAdd");
  ConsoleClass::addField<&PlayerData::bulletsBeforeHit>("bulletsBeforeHit");
  ConsoleClass::addField<&PlayerData::maxRange>("maxRange");
  // One start and end serve both the aiming time and the miss count. The comparison is strict: at
  // exactly the start distance nothing is added, while just beyond it the whole bonus applies at
  // once, plus the ramp times the multiplier.
  ConsoleClass::addField<&PlayerData::distanceRangeStart>("distanceRangeStart");
  ConsoleClass::addField<&PlayerData::distanceRangeEnd>("distanceRangeEnd");
  ConsoleClass::addField<&PlayerData::distanceTTABonus>("distanceTTABonus");
  ConsoleClass::addField<&PlayerData::distanceTTAMult>("distanceTTAMult");
  ConsoleClass::addField<&PlayerData::distanceBBHBonus>("distanceBBHBonus");
  ConsoleClass::addField<&PlayerData::distanceBBHMult>("distanceBBHMult");
  ConsoleClass::addField<&PlayerData::maxCover>("maxCover");
  // Works like the distance range but on the cover value. Without a target the aiming time
  // modifier is 0, whereas the miss count still takes cover into account.
  ConsoleClass::addField<&PlayerData::coverRangeStart>("coverRangeStart");
  ConsoleClass::addField<&PlayerData::coverRangeEnd>("coverRangeEnd");
  ConsoleClass::addField<&PlayerData::coverTTABonus>("coverTTABonus");
  ConsoleClass::addField<&PlayerData::coverTTAMult>("coverTTAMult");
  ConsoleClass::addField<&PlayerData::coverBBHBonus>("coverBBHBonus");
  ConsoleClass::addField<&PlayerData::coverBBHMult>("coverBBHMult");
  ConsoleClass::addField<&PlayerData::projectileType>("projectileType");
  ConsoleClass::addField<&PlayerData::weaponType>("weaponType");
  ConsoleClass::addField<&PlayerData::canIndirectFire>("canIndirectFire");
  ConsoleClass::addField<&PlayerData::standRunSpeed>("standRunSpeed");
  ConsoleClass::addField<&PlayerData::standWalkSpeed>("standWalkSpeed");
  ConsoleClass::addField<&PlayerData::duckRunSpeed>("duckRunSpeed");
  ConsoleClass::addField<&PlayerData::proneMoveSpeed>("proneMoveSpeed");
  ConsoleClass::addField<&PlayerData::maxVisRange>("maxVisRange");
  ConsoleClass::addField<&PlayerData::visAngle>("visAngle");
  ConsoleClass::addField<&PlayerData::changeStanceTTA>("changeStanceTTA");
  ConsoleClass::addField<&PlayerData::focusTTABonus>("focusTTABonus");
  ConsoleClass::addField<&PlayerData::focusBBHBonus>("focusBBHBonus");
  ConsoleClass::addField<&PlayerData::focusTTAPenalty>("focusTTAPenalty");
  ConsoleClass::addField<&PlayerData::focusBBHPenalty>("focusBBHBonus");
  ConsoleClass::addField<&PlayerData::postBreachTTAPenalty>("postBreachTTAPenalty");
  ConsoleClass::addField<&PlayerData::autoCOS>("autoCOS");
  ConsoleClass::addField<&PlayerData::weaponArg1>("weaponArg1");
  ConsoleClass::addField<&PlayerData::weaponArg2>("weaponArg2");
  ConsoleClass::addField<&PlayerData::weaponArg3>("weaponArg3");
  ConsoleClass::addField<&PlayerData::weaponArg4>("weaponArg4");
  ConsoleClass::addField<&PlayerData::weaponArg5>("weaponArg5");
  ConsoleClass::addField<&PlayerData::makeOppMissPercent>("makeOppMissPercent");
  ConsoleClass::addField<&PlayerData::health>("health");
  ConsoleClass::addField<&PlayerData::runningAnim>("runningAnim");
  ConsoleClass::addField<&PlayerData::runLeftAnim>("runLeftAnim");
  ConsoleClass::addField<&PlayerData::runRightAnim>("runRightAnim");
  ConsoleClass::addField<&PlayerData::walkAnim>("walkAnim");
  ConsoleClass::addField<&PlayerData::crouchLeftAnim>("crouchLeftAnim");
  ConsoleClass::addField<&PlayerData::crouchRightAnim>("crouchRightAnim");
  ConsoleClass::addField<&PlayerData::crouchWalkAnim>("crouchWalkAnim");
  ConsoleClass::addField<&PlayerData::fireburstAnim>("fireburstAnim");
  ConsoleClass::addField<&PlayerData::fireSingleAnim>("fireSingleAnim");
  ConsoleClass::addField<&PlayerData::idleAnim>("idleAnim");
  ConsoleClass::addField<&PlayerData::runBackAnim>("runBackAnim");
  ConsoleClass::addField<&PlayerData::crouchBackAnim>("crouchBackAnim");
  ConsoleClass::addField<&PlayerData::timeBetweenBreachChecks>("timeBetweenBreachChecks");
  // Scales only the stance time in the kill-cost estimate, and only when the unit both moves and
  // aims on the move: an add of 400 at 0.5 with 2 misses of 100 gives 200 + 200 = 400.
  ConsoleClass::addField<&PlayerData::moveAimingTTAMult>("moveAimingTTAMult");
  ConsoleClass::addField<&PlayerData::isHostage>("isHostage");
  ConsoleClass::addField<&PlayerData::spawnAtDistance>("spawnAtDistance");
  ConsoleClass::addField<&PlayerData::friendlyAI>("friendlyAI");
  ConsoleClass::addField<&PlayerData::iconOverload>("iconOverload");
  ConsoleClass::addField<&PlayerData::showDistTravelled>("showDistTravelled");
  ConsoleClass::addField<&PlayerData::moveAimSlowdown>("moveAimSlowdown");
  ConsoleClass::addField<&PlayerData::icon>("icon");
  ConsoleClass::addField<&PlayerData::maxAimTime>("maxAimTime");
}

// Runs the match step before the base class step, so the datablock has already been offered to the
// match even if the base step then returns false. Without a match that step is skipped, and
// nothing here repeats it later.
bool PlayerData::onAdd() {
  // A null name becomes the empty string, so the match is handed a datablock whose name is an
  // interned, non-null entry.
  name = StringTable::insert(name != nullptr ? name : "");
  // A repeated name is refused by the match; the datablock itself still registers.
  if (VorskManager* match = VorskManager::getInstance()) match->addPlayerData(this);
  return SimObject::onAdd();
}
