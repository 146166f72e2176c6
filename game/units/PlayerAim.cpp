// How long a unit aims before it fires and how many of its shots at a target
// miss before one hits: terms of the stance and movement, of the distance to
// the target and of the target's cover, all from the unit's datablock.
#include <algorithm>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"

namespace {

// The datablock's bullets-before-hit value of the unit's stance and movement
// (walking counts only for a standing unit that moved).
float stanceBBHField(const Player& unit, const PlayerData& data) {
  const bool moved = unit.moved != 0;
  switch (unit.stance) {
    case Player::kStanding:
      if (!moved) return data.stanceStandingStillBBH;
      return unit.walking != 0 ? data.stanceStandingWalkingBBH : data.stanceStandingMovedBBH;
    case Player::kDucking:
      return moved ? data.stanceDuckingMovedBBH : data.stanceDuckingStillBBH;
    case Player::kProne:
      return moved ? data.stanceProneMovedBBH : data.stanceProneStillBBH;
    default:
      return 0.0f;
  }
}

// The chance that two units firing hitting shots at each other both hit,
// by their weapon classes (2 machine gun, 3 shotgun, 4 sniper).
float mutualKillChance(std::int32_t a, std::int32_t b) {
  if (a > b) std::swap(a, b);
  if (a == 2 && b == 2) return 0.7f;
  if (a == 3 && b == 3) return 0.15f;
  if (a == 2 && b == 3) return 0.5f;
  if (a == 4 && b == 4) return 0.9f;
  if (a == 2 && b == 4) return 0.8f;
  if (a == 3 && b == 4) return 0.5f;
  return 0.0f;
}

}  // namespace

std::int32_t Player::stanceBBHValue() const {
  const PlayerData* data = getPlayerData();
  return data != nullptr ? static_cast<std::int32_t>(stanceBBHField(*this, *data)) : 0;
}

float Player::aimTimeModifier(const Player* target, float cover) const {
  const PlayerData* data = getPlayerData();
  if (data == nullptr || target == nullptr) return 0.0f;
  const float d = distanceBetween(getPosition(), target->getPosition());
  float m = 0.0f;
  if (d > data->distanceRangeStart)
    m = static_cast<float>(data->distanceTTABonus) +
        linearRamp(d, data->distanceRangeStart, data->distanceRangeEnd) *
            static_cast<float>(data->distanceTTAMult);
  if (cover > data->coverRangeStart)
    m += static_cast<float>(data->coverTTABonus) +
         linearRamp(cover, data->coverRangeStart, data->coverRangeEnd) *
             static_cast<float>(data->coverTTAMult);
  return m;
}

float Player::isReadyToFire(const Player* target, float cover) const {
  if (timeToAim > timeToAimFloor) return 0.0f;
  return aimTimeModifier(target, cover) < aimedTime || shotsAtTarget > 0 ? 1.0f : 0.0f;
}

std::int32_t Player::bulletsBeforeHit(const Player* target, float cover) const {
  const PlayerData* data = getPlayerData();
  if (data == nullptr) return 0;
  const float cap = static_cast<float>(data->maxBBH);
  float b = std::min(static_cast<float>(data->bulletsBeforeHit + stanceBBH), cap);
  if (target != nullptr) {
    const float d = distanceBetween(getPosition(), target->getPosition());
    if (d > data->distanceRangeStart)
      b += data->distanceBBHBonus +
           linearRamp(d, data->distanceRangeStart, data->distanceRangeEnd) * data->distanceBBHMult;
  }
  if (cover > data->coverRangeStart)
    b += data->coverBBHBonus +
         linearRamp(cover, data->coverRangeStart, data->coverRangeEnd) * data->coverBBHMult;
  if (isAimingOnTheMove()) b *= 0.5f;
  return static_cast<std::int32_t>(std::min(b, cap));
}

float Player::estimateKillCost(bool ducking, bool aimingOnMove, bool isMoving) const {
  const PlayerData* data = getPlayerData();
  if (data == nullptr) return 0.0f;
  const float mult = aimingOnMove && isMoving ? data->moveAimingTTAMult : 1.0f;
  const auto rounds = static_cast<float>(std::max(data->fireAdd, data->timeBetweenRounds));
  if (ducking) {
    return isMoving ? static_cast<float>(data->stanceDuckingMovedAdd) * mult +
                          data->stanceDuckingMovedBBH * rounds
                    : static_cast<float>(data->stanceDuckingStillAdd) * mult +
                          data->stanceDuckingStillBBH * rounds;
  }
  return isMoving ? static_cast<float>(data->stanceStandingMovedAdd) * mult +
                        data->stanceStandingMovedBBH * rounds
                  : static_cast<float>(data->stanceStandingStillAdd) * mult +
                        data->stanceStandingStillBBH * rounds;
}

bool Player::rollMutualKill(const Player* other) const {
  if (other == nullptr) return false;
  const float chance = mutualKillChance(weaponClass, other->weaponClass);
  // Always one draw, so that the generator's sequence never depends on the
  // chance.
  return chance > Sim::gameRandom().nextUnit();
}
