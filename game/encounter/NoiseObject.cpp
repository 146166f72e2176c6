/*
 * Makes a noise that is heard once and then fades. makeNoise builds the object, appends it to the
 * world's list and alerts the units in the same call; later ticks only run down its life until it
 * schedules its own deletion.
 */
#include "game/encounter/NoiseObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"

IMPLEMENT_WORLD_OBJECT_CLASS(NoiseObject, WorldObject)

NoiseObject* NoiseObject::makeNoise(WorldState& world, float x, float y, float radius,
                                    float value, float life) {
  NoiseObject* noise = new (std::nothrow) NoiseObject(x, y, radius, life);
  if (noise == nullptr) return nullptr;
  world.getObjects().push_back(noise);
  noise->alertUnits(world, radius, value);
  return noise;
}

NoiseObject::NoiseObject(float x, float y, float radius, float life) : m_remainingLife(life) {
  m_visibilityTracked = true;
  m_box = RectF{0.0f, 0.0f, 2.0f * radius, 2.0f * radius};
  setPosition(x, y);
}

void NoiseObject::alertUnits(WorldState& world, float radius, float value) {
  // The unit's heard-noise byte holds the value, clamped to its range.
  const auto heard =
      static_cast<std::uint8_t>(std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 255.0f));
  for (WorldObject* object : world.getUnits()) {
    auto* unit = static_cast<Player*>(object);
    const Vec2 p = unit->getPosition();
    const float dx = p.x - m_position.x;
    const float dy = p.y - m_position.y;
    // Negated so that a NaN distance counts as out of reach; a unit exactly at the radius hears
    // nothing.
    if (!(std::sqrt(dx * dx + dy * dy) < radius)) continue;
    if (unit->hasLineOfSight(nullptr, true, false, m_position.x, m_position.y))
      unit->heardNoise = heard;
  }
}

void NoiseObject::tick(WorldState& world) {
  WorldObject::tick(world);
  // A life of 64 reaches 0 after two ticks, and deletion is scheduled on the third.
  m_remainingLife -= 32.0f;
  if (m_remainingLife < 0.0f) scheduleDelete();
}

void NoiseObject::hashSimulationState(SimulationHasher& hasher) const {
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_remainingLife);
  // Twice the radius, which no other field keeps.
  hasher.addFloat(m_box.width);
}
