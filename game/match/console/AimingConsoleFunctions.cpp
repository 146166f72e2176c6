// The console function that tries the planner's aiming on the move: from the
// selected unit toward the aim of the selected move-aim order, it adds the
// order the planner would place there.
#include "game/ai/Charon.h"
#include "game/encounter/WorldLookups.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerAimingConsoleFunctions);

namespace {

// The point a move-aim order aims at; false for an order of another kind.
bool moveAimPoint(const Order& order, Vec2& point) {
  if (order.typeCode == MoveAimOrder2::kTypeCode) {
    const auto& aim = static_cast<const MoveAimOrder2&>(order);
    point = {aim.targetX, aim.targetY};
    return true;
  }
  if (order.typeCode == MoveAimOrder::kTypeCode) {
    const auto& aim = static_cast<const MoveAimOrder&>(order);
    float dx = 0.0f;
    float dy = 0.0f;
    aim.getAimDirection(dx, dy);
    point = {aim.placeX + dx, aim.placeY + dy};
    return true;
  }
  return false;
}

// (): a MoveAimOrder2 at the aim the planner would choose, added at the
// editor's selection.
const char* testGetGoodMoveAimTarget(int, const char** argv) {
  VorskManager* match = VorskManager::getInstance();
  PlanEditor* editor = VorskManager::getPlanEditor();
  WorldState* world = currentMatchWorld();
  if (editor == nullptr || world == nullptr || match->getCharon() == nullptr) {
    logConsoleRefusal(argv[0], "no match manager");
    return "";
  }
  Player* unit = editor->getSelectedPlayer();
  const PlanSelection& place = editor->getCurrent();
  Plan* plan = place.getPlan();
  if (unit == nullptr || plan == nullptr) {
    logConsoleRefusal(argv[0], "no player selected");
    return "";
  }
  Vec2 target;
  const Order* order = place.getOrder();
  if (order == nullptr || !moveAimPoint(*order, target)) {
    logConsoleRefusal(argv[0], "no move aim order selected");
    return "";
  }
  const Vec2 aim =
      match->getCharon()->getGoodMoveAimTarget(*unit, *world, unit->getPosition(), target);
  PlanSelection at;
  at.assign(place);
  at.time = -1.0f;
  plan->addOrder(new MoveAimOrder2(aim.x, aim.y, false), at, false);
  return "";
}

const ConsoleRow kAimingRows[] = {
    {"testGetGoodMoveAimTarget", 0, "()", &testGetGoodMoveAimTarget},
};

}  // namespace

CONSOLE_FILE_STEP(aimingRowsStep, registerConsoleRows(kAimingRows));
