/*
 * Starts the unit's first plan with its progress record, if any.
 */
#include "game/orders/Plan.h"
#include "game/units/Player.h"

void Player::startPlan() {
  Plan* plan = getFirstPlan();
  if (plan != nullptr) plan->start(*getFirstPlanProgress());
}
