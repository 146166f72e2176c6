// The match start of a world, and the links it drops when the encounter goes.
#include "game/encounter/WorldState.h"

#include <algorithm>
#include "game/units/Player.h"
#include "platform/script/Console.h"

void WorldState::startGame() {
  for (std::size_t i = 0; i < m_units.size(); ++i) {
    if (auto* unit = dynamic_cast<Player*>(m_units[i])) unit->startPlan();
  }
  rebuildZoneUsesAndTimedEvents();
  Con::executef("gameModeStartGame");
}

void WorldState::forgetHackedZone(const Trigger* zone) {
  for (std::vector<Trigger*>& zones : hackedZones)
    zones.erase(std::remove(zones.begin(), zones.end(), zone), zones.end());
}

void WorldState::forgetHackedZones() {
  for (std::vector<Trigger*>& zones : hackedZones) zones.clear();
}
