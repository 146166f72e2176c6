// The manager's rules about where a side may start and what kind of match is
// set: start zones, a unit's own zone, dark mode and base spawning, and the
// lookups of units by second name and triggers by prefix.
#include <string>

#include "engine/core/string/StringFunctions.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/MatchSettings.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// Skirmishes set up from the menu (match type 0) read their kind from the
// information texts.
constexpr std::int32_t kSkirmishMatch = 0;

bool isMoveZoneOf(const Trigger& trigger, std::int32_t side) {
  return side == 1 ? trigger.move1 : side == 2 && trigger.move2;
}

}  // namespace

Player* VorskManager::findUnitBySecondName(const char* text, bool aliveOnly) const {
  if (m_currentWorld == nullptr || text == nullptr) return nullptr;
  for (WorldObject* object : m_currentWorld->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (aliveOnly && unit->alive == 0) continue;
    if (unit->secondName != nullptr && qvl::stringCompareNoCase(unit->secondName, text) == 0)
      return unit;
  }
  return nullptr;
}

std::int32_t VorskManager::countTriggersWithPrefix(const char* prefix) const {
  std::int32_t count = 0;
  if (m_encounter == nullptr) return count;
  for (const Trigger* trigger : m_encounter->getTriggers()) {
    if (hasPrefixNoCase(trigger->name, prefix)) ++count;
  }
  return count;
}

bool VorskManager::sideHasStartZone(std::int32_t side) const {
  if (m_encounter == nullptr) return false;
  const bool bidsCount = side == bidWinner && canDeployInBid;
  for (const Trigger* trigger : m_encounter->getTriggers()) {
    if (isMoveZoneOf(*trigger, side) || (bidsCount && trigger->bidZone)) return true;
  }
  return false;
}

bool VorskManager::isUnitInOwnZone(const Player& unit) const {
  if (m_encounter == nullptr) return false;
  const PlayerData* data = unit.getPlayerData();
  const bool hostage = data != nullptr && data->isHostage;
  const std::int32_t side = unit.getTeam();
  const bool bidsCount = side == bidWinner && canDeployInBid;
  const Vec2 at = unit.getPosition();
  for (const Trigger* trigger : m_encounter->getTriggers()) {
    const bool counts = hostage ? trigger->hostage
                                : isMoveZoneOf(*trigger, side) || (bidsCount && trigger->bidZone);
    if (counts && trigger->rect.containsStrictly(at.x, at.y)) return true;
  }
  return false;
}

bool VorskManager::isDarkMode() const {
  if (m_matchType != kSkirmishMatch)
    return m_matchSettings != nullptr && m_matchSettings->options.darkMode;
  return m_matchInfoTexts[1].find("Dark") != std::string::npos;
}

bool VorskManager::isBaseSpawning() const {
  if (m_matchType != kSkirmishMatch)
    return m_matchSettings != nullptr && m_matchSettings->options.spawnType == 1;
  return m_matchInfoTexts[0].find("Situation") == std::string::npos;
}
