// The number a unit has within its side, as the scripts and the player see it.
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"

std::int32_t VorskManager::getUnitNumberInTeam(const Player& unit, std::int32_t* index) const {
  if (index != nullptr) *index = -1;
  std::int32_t number = 1;
  if (m_currentWorld == nullptr) return number;
  const std::vector<WorldObject*>& units = m_currentWorld->getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Player* other = static_cast<const Player*>(units[i]);
    if (other == &unit) {
      if (index != nullptr) *index = static_cast<std::int32_t>(i);
      break;
    }
    if (other->getTeam() != unit.getTeam()) continue;
    if (other->getTeam() == activeTeam && (other->sideUnit != 0 || other->friendlyAI != 0))
      continue;
    ++number;
  }
  return number;
}
