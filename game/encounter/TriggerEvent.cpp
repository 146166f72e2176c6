// The actions of "event" zones: an explosion at the zone's centre, or every
// tripwire switched off.
#include <cstdlib>

#include "game/encounter/CombatSound.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

namespace {

constexpr float kEventBlastLifetime = 1000.0f;

// While a loaded turn is run through, from the start of the turn before.
bool tellsScripts(const VorskManager& manager) {
  return manager.onLoadRunThrough &&
         manager.playbackTime >
             manager.turnStartTime - (manager.turnEndTime - manager.turnStartTime);
}

void explodeAt(VorskManager& manager, float x, float y, float size) {
  // A blast of no size does nothing, walls included.
  WorldState* world = manager.getCurrentWorld();
  if (size > 0.0f && world != nullptr) {
    Explosion::explode(*world, x, y, size, size * 0.6f, kEventBlastLifetime, nullptr, 0, 0);
    if (WallSet* walls = world->getWalls()) {
      walls->cutCircle(x, y, size * 0.6f);
      manager.wallsDirty = true;
    }
  }
  if (tellsScripts(manager)) Con::executef("explodeTriggered");
}

void switchOffTripWires(VorskManager& manager) {
  if (WorldState* world = manager.getCurrentWorld()) {
    for (WorldObject* object : world->getObjects()) {
      if (object->getType() != kTypeTripWire) continue;
      auto* wire = dynamic_cast<TripWire*>(object);
      if (wire != nullptr && wire->getTrigger() != nullptr) wire->getTrigger()->shown = false;
      object->scheduleDelete();
    }
  }
  if (tellsScripts(manager)) Con::executef("turnOffTripWiresTriggered");
}

}  // namespace

void Trigger::fireEvent() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  if (manager->isLivePlayback()) playCombatSound("Trigger", 1.0f);
  // Interned texts: the action's case does not matter.
  if (eventAction != nullptr && eventAction == StringTable::insert("explode")) {
    const float size = static_cast<float>(std::atoi(eventArgument != nullptr ? eventArgument : ""));
    explodeAt(*manager, rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, size);
  } else if (eventAction != nullptr && eventAction == StringTable::insert("switchOffTripWires")) {
    switchOffTripWires(*manager);
  }
  manager->needsRedraw = true;
}
