#include "game/orders/PlanProgress.h"

#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldObject.h"
#include "game/units/Player.h"

void PlanProgress::init(std::int32_t unit, Plan* followed) {
  plan = followed;
  unitId = unit;
  edgeIndex = 0;
  time = 0.0f;
  fraction = 0.0f;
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

Player* PlanProgress::getUnit() const {
  return findPlayerInCurrentWorld(unitId);
}

Player* findPlayerInCurrentWorld(std::int32_t id) {
  WorldObject* object = findUnitInCurrentWorld(id);
  if (object == nullptr || !qvl::isTypeOf(*object->getClassIdAddress(), Player::s_classRecord)) {
    return nullptr;
  }
  return static_cast<Player*>(object);
}
