// The zone objects a world makes for the match encounter's tripwire zones.
#include <new>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

namespace {

// The input modes during which the editor keeps the selection it has.
constexpr int kModeKeepingSelectionA = 11;
constexpr int kModeKeepingSelectionB = 8;

bool hasWireFor(const std::vector<WorldObject*>& objects, const Trigger* zone) {
  for (const WorldObject* object : objects) {
    const auto* wire = dynamic_cast<const TripWire*>(object);
    if (wire != nullptr && wire->getTrigger() == zone) return true;
  }
  return false;
}

}  // namespace

void WorldState::createZoneObjects(bool create) {
  VorskManager* manager = VorskManager::getInstance();
  if (create && manager != nullptr && manager->getEncounter() != nullptr) {
    // A zone gets one wire, however often the world is set up.
    for (Trigger* zone : manager->getEncounter()->getTriggers()) {
      if (zone == nullptr || !zone->tripWire || zone->team != 0 || hasWireFor(m_objects, zone))
        continue;
      if (auto* wire = new (std::nothrow) TripWire(zone)) m_objects.push_back(wire);
    }
  }
  const InputController_c* input = InputController_c::Instance();
  const int mode = input != nullptr ? input->GetMode() : 0;
  if (mode == kModeKeepingSelectionA || mode == kModeKeepingSelectionB) return;
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->restoreStoredSelection(this);
}
