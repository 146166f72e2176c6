// Adding a unit to the running match.
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/units/Player.h"
#include "platform/os/DebugLog.h"

// Returns null before anything is built when the type name has no data or there is no current
// world; both cases write the log line.
Player* VorskManager::addPlayerUnit(float x, float y, std::int32_t team, StringTableEntry typeName,
                                    bool /*simulateFirst*/, Plan* plan,
                                    StringTableEntry attributes) {
  PlayerData* data = findPlayerData(typeName);
  if (data == nullptr || m_currentWorld == nullptr) {
    os::debugLogLine("AddPlayer:: no playerData with that name: %s",
                     typeName != nullptr ? typeName : "");
    return nullptr;
  }
  auto* unit = new Player(data, attributes);
  unit->setTeam(team);
  m_currentWorld->addUnit(unit);
  unit->setPosition(x, y);
  unit->setId(takeNextObjectId());
  // The unit gets the caller's own plan object, not a copy made here; without one, a plan made at
  // the spawn point takes its place.
  unit->pushPlan(plan != nullptr ? plan : makePlanAt(x, y));
  return unit;
}
