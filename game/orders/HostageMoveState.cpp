// How far a hostage may be planned in the current turn.
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

std::int32_t PlanEditor::getHostageMoveState(const Player* unit) {
  if (unit == nullptr || unit->getPlayerData() == nullptr || !unit->getPlayerData()->isHostage)
    return 0;
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return 0;
  if (match->turnStartTime == 0.0f) return 1;
  if (match->turnStartTime < static_cast<float>(match->getHostageCanMoveTime())) return 2;
  return 0;
}
