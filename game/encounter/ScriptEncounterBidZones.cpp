// The ScriptEncounter entries that hand the held encounter's bid zones to
// another encounter: as copies, or as the "failedBid" zones a lost bid leaves.
// The target is the encounter of the one script object named, else the live
// match's encounter; without a held encounter or a target nothing happens.
// A held encounter also drops the bid zones nobody activated.
#include <vector>

#include "game/encounter/ConsoleRegistration.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerScriptEncounterBidZones);

namespace {

Encounter* targetEncounter(int argc, const char** argv) {
  if (argc == 3) {
    ScriptEncounter* named = findScriptEncounter(argv[2]);
    if (named != nullptr && named->getEncounter() != nullptr) return named->getEncounter();
  }
  VorskManager* manager = VorskManager::getInstance();
  return manager != nullptr ? manager->getEncounter() : nullptr;
}

// The held encounter's bid zones, in order, taken before the target grows
// (the target may be the held encounter itself).
std::vector<const Trigger*> bidZonesOf(const Encounter& encounter) {
  std::vector<const Trigger*> zones;
  for (const Trigger* trigger : encounter.getTriggers()) {
    if (trigger->bidZone) zones.push_back(trigger);
  }
  return zones;
}

}  // namespace

CONSOLE_METHOD(ScriptEncounter, getBidZonesFrom, void, 2, 3, "([targetEncounter])") {
  const Encounter* source = object->getEncounter();
  Encounter* target = targetEncounter(argc, argv);
  if (source == nullptr || target == nullptr) return;
  for (const Trigger* zone : bidZonesOf(*source)) {
    auto* copy = new Trigger(*zone);
    copy->team = 0;
    target->addTrigger(copy);
  }
}

CONSOLE_METHOD(ScriptEncounter, deleteUnactivatedBidZones, void, 2, 2, "()") {
  if (Encounter* encounter = object->getEncounter()) encounter->deleteUnactivatedBidZones();
}

CONSOLE_METHOD(ScriptEncounter, getLoseBidZonesFrom, void, 2, 3, "([targetEncounter])") {
  const Encounter* source = object->getEncounter();
  Encounter* target = targetEncounter(argc, argv);
  if (source == nullptr || target == nullptr) return;
  for (const Trigger* zone : bidZonesOf(*source)) {
    auto* lost = new Trigger(StringTable::insert("failedBid"));
    lost->setRect(zone->rect);
    lost->team = 0;
    target->addTrigger(lost);
  }
}
