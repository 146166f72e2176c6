/*
 * Resets a unit's progress record and resolves unit ids to players, either in the world that last
 * stepped the record or in the match's current one; an id that names no player yields null.
 */
#include "game/orders/PlanProgress.h"

#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"

namespace {

Player* asPlayer(WorldObject* object) {
  if (object == nullptr || !qvl::isTypeOf(*object->getClassIdAddress(), Player::s_classRecord)) {
    return nullptr;
  }
  return static_cast<Player*>(object);
}

}  // namespace

void PlanProgress::init(std::int32_t unit, Plan* followed) {
  plan = followed;
  unitId = unit;
  edgeIndex = 0;
  time = 0.0f;
  fraction = 0.0f;
  // -1 means nothing has finished yet, so the stack and order due next, one past these, are at
  // index 0.
  stackIndex = -1;
  orderIndex = -1;
  waiting = 0;
  waitingOrder = nullptr;
  firstStep = 1;
  finished = 0;
  switchRequested = 0;
  switchTarget = nullptr;
  planPushed = 0;
  stepStopped = 0;
  buffer.Clear();
}

WorldState* PlanProgress::stepWorld() const {
  return world != nullptr ? world : currentMatchWorld();
}

Player* PlanProgress::findPlayer(std::int32_t id) const {
  const WorldState* in = stepWorld();
  return in != nullptr && id != 0 ? asPlayer(in->getUnitById(id)) : nullptr;
}

Player* findPlayerInCurrentWorld(std::int32_t id) {
  return asPlayer(findUnitInCurrentWorld(id));
}
