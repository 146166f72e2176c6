// The unit's alive state and the blood pool its death leaves.
#include <new>

#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"
#include "game/units/BloodPool.h"
#include "game/units/Player.h"

namespace {

// The cause of a unit that left play (an escape), which leaves no body.
constexpr std::int32_t kLeftPlay = -1;

}  // namespace

bool Player::setAlive(bool isAlive, std::int32_t cause, WorldState* world) {
  const std::uint8_t state = isAlive ? 1 : 0;
  if (alive == state) return false;
  alive = state;
  if (isAlive || cause == kLeftPlay || deathEffectId != -1) return true;
  if (world == nullptr || !world->hasObjectIds() || world->clock() == nullptr) return true;
  if (auto* pool = new (std::nothrow) BloodPool) {
    pool->start(*world, m_id, world->clock()->playbackTime);
    deathEffectId = pool->getId();
  }
  return true;
}
