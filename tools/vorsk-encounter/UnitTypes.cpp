/*
 * Creates a unit type for each squad kind, registers it and returns those that registered.
 */
#include "tools/vorsk-encounter/UnitTypes.h"

#include "game/units/PlayerData.h"

std::vector<PlayerData*> registerSquadUnitTypes() {
  std::vector<PlayerData*> types;
  for (const char* name : {"MachineGunner", "ShotGunner", "Sniper", "RocketMan", "Grenadier"}) {
    auto* type = new PlayerData;
    type->name = StringTable::insert(name);
    // Registering adds the type to the manager's list.
    if (!type->registerObject()) {
      // A refused type is not returned, so it is freed here.
      delete type;
      continue;
    }
    types.push_back(type);
  }
  return types;
}
