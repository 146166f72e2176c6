// What the orders that fire, set off or kill do when the plan step reaches
// them: the indirect shot at a point once the unit has aimed and reloaded,
// the detonation of the unit's thrown charges, and the unit's own death.
#include <algorithm>
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/WorldState.h"
#include "game/orders/AimOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/UnitStateOrders.h"
#include "game/sim/MatchClock.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr std::int32_t kTickMs = 32;
// The suicide order's damage.
constexpr std::int32_t kSuicideDamage = 100;

const PlayerData* indirectFireData(const Player& unit) {
  const PlayerData* data = unit.getPlayerData();
  return data != nullptr && data->canIndirectFire ? data : nullptr;
}

}  // namespace

void IndirectFireOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  const PlayerData* data = indirectFireData(*unit);
  if (data == nullptr) return;
  const Vec2 at = unit->getPosition();
  unit->turning = 1;
  unit->turnTarget = headingFromVector({targetX - at.x, targetY - at.y});
  const auto aimDelay =
      static_cast<std::int32_t>(static_cast<float>(data->newTargetAdd) + unit->timeToAim);
  const auto reloadDelay =
      static_cast<std::int32_t>(static_cast<float>(data->timeBetweenRounds) - unit->timeSinceShot);
  unit->indirectFireDelay = std::max(aimDelay, reloadDelay);
}

void IndirectFireOrder::continueExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit != nullptr && indirectFireData(*unit) != nullptr) unit->indirectFireDelay -= kTickMs;
}

bool IndirectFireOrder::isDone(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr || indirectFireData(*unit) == nullptr) return true;
  if (unit->indirectFireDelay > 0) return false;
  const WorldState* world = progress.stepWorld();
  const MatchClock* clock = world != nullptr ? world->clock() : nullptr;
  // The computer opponent's scenario runs only weigh the shot.
  if (unit->alive != 0 && clock != nullptr && !clock->aiStepping) unit->fire(true, targetX, targetY);
  return true;
}

void DetonateOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Taken first: a detonation may end in the unit's own death.
  const qvl::Vector_c<std::int32_t> ids = unit->thrownObjectIds;
  unit->thrownObjectIds.RemoveAll();
  WorldState* world = progress.stepWorld();
  if (world == nullptr) return;
  for (std::int32_t id : ids) {
    auto* charge = dynamic_cast<Grenade*>(world->findObjectById(id));
    if (charge != nullptr && !charge->isSpent()) charge->explode(*world);
  }
}

void SuicideOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  WorldState* world = progress.stepWorld();
  if (unit != nullptr && world != nullptr) unit->onKilled(*world, kSuicideDamage, nullptr, nullptr);
}
