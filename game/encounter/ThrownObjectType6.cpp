/*
 * A grenade variant whose launch stores a noise value from the shooter's data and whose explode
 * passes it to NoiseObject::makeNoise with the explosion radius, then ends the trail and schedules
 * its own deletion.
 */
#include "game/encounter/ThrownObjectType6.h"

#include "game/encounter/NoiseObject.h"
#include "game/encounter/SimulationHasher.h"
#include "game/units/FireRequest.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ThrownObjectType6, Grenade)

namespace {

constexpr float kNoiseLife = 300.0f;

}  // namespace

ThrownObjectType6::ThrownObjectType6() {
  m_type = kTypeThrownObjectType6;
}

bool ThrownObjectType6::launch(const FireRequest& request) {
  if (request.shooter != nullptr && request.shooter->getPlayerData() != nullptr)
    m_noiseValue = request.shooter->getPlayerData()->weaponArg4;
  return Grenade::launch(request);
}

void ThrownObjectType6::explode(WorldState& world) {
  // Prediction returns before the noise, the end of the trail and the deletion, so none of them
  // happens for a predicted throw.
  if (isPredicting()) {
    m_predictionEnded = 1;
    return;
  }
  NoiseObject::makeNoise(world, m_position.x, m_position.y, m_explosionRadius, m_noiseValue,
                         kNoiseLife);
  endTrail(world);
  scheduleDelete();
}

void ThrownObjectType6::hashSimulationState(SimulationHasher& hasher) const {
  Grenade::hashSimulationState(hasher);
  hasher.addFloat(m_noiseValue);
}
