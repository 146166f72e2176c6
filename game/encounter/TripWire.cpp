/*
 * Runs a tripwire from arming to blast. Construction takes the box and centre from the zone's
 * rectangle and raises the zone's shown flag. The tick tests units against that box, and the first
 * one that sets it off is recorded as a hit before detonate cuts walls, sets off the blasts and
 * schedules the wire's deletion. The zone's flag is shared state: the constructor, syncTrigger,
 * tick and detonate all write it.
 */
#include "game/encounter/TripWire.h"

#include <string>

#include "game/encounter/CombatSound.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "platform/script/Console.h"

IMPLEMENT_WORLD_OBJECT_CLASS(TripWire, Projectile)

namespace {

constexpr float kCutSide = 200.0f;
constexpr float kBlastRadius = 130.0f;
constexpr float kBlastLifetime = 1000.0f;
constexpr std::int32_t kTripEvent = 9;

}  // namespace

TripWire::TripWire(Trigger* trigger) : m_trigger(trigger) {
  m_type = kTypeTripWire;
  if (trigger != nullptr) {
    trigger->shown = true;
    m_box = trigger->rect;
    m_position = {trigger->rect.x + trigger->rect.width * 0.5f,
                  trigger->rect.y + trigger->rect.height * 0.5f};
  }
}

void TripWire::getPosition3D(float out[3]) const {
  out[0] = m_box.x + m_box.width * 0.5f;
  out[1] = 230.0f;
  out[2] = m_box.y + m_box.height * 0.5f;
}

void TripWire::syncTrigger() {
  if (m_trigger != nullptr) m_trigger->shown = m_disarmed == 0;
}

void TripWire::tick(WorldState& world) {
  VorskManager* manager = VorskManager::getInstance();
  // A wire read from a file without its zone has no place and stays inert.
  if (manager != nullptr && m_trigger != nullptr) {
    for (WorldObject* object : world.getUnits()) {
      // A wire goes off once, however many units cross it in the tick.
      if (isSpent()) break;
      auto* unit = static_cast<Player*>(object);
      if (unit->triggersMines == 0 || !rectsTouch(unit->getBox(), m_box)) continue;
      // The script hears of the trip only when playback is later than one turn length before the
      // turn's start. For a turn from 10 to 15 the limit is 2 * 10 - 15 = 5.
      if (manager->tripwireCallback &&
          manager->playbackTime > 2.0f * manager->turnStartTime - manager->turnEndTime)
        Con::executef("tripwireTripped", std::to_string(unit->getTeam()).c_str());
      if (m_trigger != nullptr) m_trigger->shown = false;
      world.recordHit(nullptr, unit, kTripEvent, 0);
      if (manager->isLivePlayback()) playCombatSound("TripWire", 1.0f);
      detonate(world);
    }
  }
  Projectile::tick(world);
}

void TripWire::detonate(WorldState& world) {
  if (m_trigger != nullptr) m_trigger->shown = false;
  // Set ahead of the cuts and blasts; tick's loop tests the spent state before its next unit.
  m_spent = true;
  VorskManager* manager = VorskManager::getInstance();
  // The ends are the box's minimum and maximum corners. A box at (100, 50) of 300 by 20 gives
  // (100, 50) and (400, 70), and the first cut then spans (0, -50) to (200, 150).
  const Vec2 ends[2] = {{m_box.x, m_box.y}, {m_box.x + m_box.width, m_box.y + m_box.height}};
  if (manager != nullptr && world.getWalls() != nullptr) {
    for (const Vec2& end : ends)
      world.getWalls()->cutRect(end.x - kCutSide * 0.5f, end.y - kCutSide * 0.5f, kCutSide,
                                kCutSide);
    manager->wallsDirty = true;
  }
  for (const Vec2& end : ends)
    Explosion::explode(world, end.x, end.y, kBlastRadius, 0.0f, kBlastLifetime, nullptr,
                       Explosion::kKindThrown, 0);
  if (m_trigger != nullptr) m_trigger->shown = false;
  scheduleDelete();
}

void TripWire::hashSimulationState(SimulationHasher& hasher) const {
  Projectile::hashSimulationState(hasher);
  hasher.addBool(m_spent);
  hasher.addByte(m_disarmed);
  // The zone is hashed by name, because a pointer's value can differ between runs that hold the
  // same state.
  hasher.addName(m_trigger != nullptr ? m_trigger->name : nullptr);
}
