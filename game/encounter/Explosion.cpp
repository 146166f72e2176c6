/*
 * Resolves a blast in one go and then plays out its growth. explode() builds the object, has
 * actOnWorld() kill the units in reach and set off the touched tripwires, and only then adds it to
 * the world's list. Reach is measured with the maximum radius from the start, so the growing
 * radius that tick() computes has no part in the kills. Deaths do not depend on whether the match
 * is being shown, while the kill count, the trophy and the sound do.
 */
#include "game/encounter/Explosion.h"

#include <cmath>
#include <new>

#include "game/campaign/GameAwardSystem.h"
#include "game/encounter/CombatSound.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/SimulationHasher.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

IMPLEMENT_WORLD_OBJECT_CLASS(Explosion, WorldObject)

namespace {

constexpr std::int32_t kExplosionDamage = 200;
// The trophy of one explosion that kills three or more.
constexpr int kMultiKillTrophy = 24;
constexpr std::int32_t kMultiKillCount = 3;
// The colour class of an own unit in play.
constexpr std::int32_t kOwnUnitInPlay = 1;

}  // namespace

Explosion* Explosion::explode(WorldState& world, float x, float y, float radius,
                              float innerRadius, float lifetime, Player* owner, std::int32_t kind,
                              std::int32_t value) {
  // Written as a negation so that a NaN radius is refused as well. The manager test matters to
  // actOnWorld() and killUnitsInReach(), which use the manager without checking it again.
  if (!(radius > 0.0f) || VorskManager::getInstance() == nullptr) return nullptr;
  Explosion* explosion = new (std::nothrow) Explosion(x, y, radius, lifetime, owner, kind, value);
  if (explosion == nullptr) return nullptr;
  explosion->actOnWorld(world, innerRadius, owner);
  world.getExplosions().push_back(explosion);
  return explosion;
}

// The growth rate is one over the number of 32-unit ticks in the lifetime, 0.03125 being 1/32: a
// lifetime of 640 spans 20 ticks and gives 0.05 a tick. A lifetime of 0 or less gives rate 0,
// which avoids the division.
Explosion::Explosion(float x, float y, float radius, float lifetime, Player* owner,
                     std::int32_t kind, std::int32_t value)
    : m_remainingLife(lifetime),
      m_maxRadius(radius),
      m_growthRate(lifetime > 0.0f ? 1.0f / (lifetime * 0.03125f) : 0.0f),
      m_origin{x, y},
      m_kind(kind),
      m_value(value) {
  m_type = kTypeExplosion;
  m_visibleFor = 100000000;
  // Without an owner the team stays as the base class set it.
  if (owner != nullptr) m_team = owner->getTeam();
  m_box = RectF{0.0f, 0.0f, 2.0f, 2.0f};
  m_visibilityTracked = true;
  setPosition(x, y);
  if (VorskManager* manager = VorskManager::getInstance()) m_startTime = manager->playbackTime;
}

Explosion::~Explosion() {
  if (m_remainingLife < 0.0f) m_effect.letRunOut();
}

void Explosion::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world))
    WorldEffectSink::attached()->spawnExplosion(m_effect.take(), *this, *world.clock());
}

void Explosion::actOnWorld(WorldState& world, float innerRadius, Player* owner) {
  VorskManager* manager = VorskManager::getInstance();
  // Has to come first, as the record and the trophy below read the m_killCount it fills.
  killUnitsInReach(world, innerRadius, owner);
  if (m_killCount > manager->largestExplosionKillCount)
    manager->largestExplosionKillCount = m_killCount;
  // Awarded only the first time the turn is watched, never in a replay, and
  // only for the player's own unit.
  if (m_killCount >= kMultiKillCount && manager->isPastTurnFirstPlayback() &&
      !manager->playingReplay && !manager->playingReplayTheatre && owner != nullptr &&
      manager->getUnitColourClass(*owner) == kOwnUnitInPlay) {
    if (GameAwardSystem_c* awards = getGameAwardSystem()) awards->UnlockTrophy(kMultiKillTrophy);
  }
  detonateTouchedTripWires(world);
  if (manager->isLivePlayback())
    playCombatSound(m_kind == kKindThrown ? "GrenadeExplosion" : "Explosion", 1.0f);
}

void Explosion::killUnitsInReach(WorldState& world, float innerRadius, Player* owner) {
  VorskManager* manager = VorskManager::getInstance();
  const Trigger* gameZone = manager->getGameZone();
  const float turnStart = manager->turnStartTime;
  // One turn length before the turn's start: a turn from 10000 to 15000 gives 5000, so kills count
  // from 5000 up to but not including 10000.
  const float countFrom = 2.0f * turnStart - manager->turnEndTime;
  // By index: a death may add effect objects, never units.
  std::vector<WorldObject*>& units = world.getUnits();
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto* unit = static_cast<Player*>(units[i]);
    if (unit->alive == 0 || unit->explosionExempt != 0) continue;
    const Vec2 p = unit->getPosition();
    // Units on the zone's border or beyond it are spared; with no game zone the position is not
    // checked.
    if (gameZone != nullptr && !gameZone->rect.containsStrictly(p.x, p.y)) continue;
    const float dx = p.x - m_position.x;
    const float dy = p.y - m_position.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!(d < m_maxRadius)) continue;
    // Inside innerRadius walls give no cover. With a maximum of 100 and an inner radius of 30, a
    // unit at 20 is hit without a sight test, one at 50 needs a clear line to the centre, and one
    // at 100 is out of reach.
    if (d >= innerRadius && !unit->hasLineOfSight(nullptr, true, false, m_position.x, m_position.y))
      continue;
    const PlayerData* data = unit->getPlayerData();
    // A hostage not yet freed is spared when the blast's owner is on another team; a blast without
    // an owner, or one from the hostage's own team, still kills.
    if (data != nullptr && data->isHostage && unit->hostageFreed == 0 && owner != nullptr &&
        owner->getTeam() != unit->getTeam())
      continue;
    // onKilled must stay the first operand: it does the killing, and the tests after it only
    // decide whether the death is counted. Placed later, it would be skipped whenever the match is
    // not shown live.
    if (unit->onKilled(world, kExplosionDamage, this, owner) &&
        unit->getTeam() != manager->activeTeam && manager->isLivePlayback() &&
        manager->playbackTime >= countFrom && manager->playbackTime < turnStart)
      ++m_killCount;
    // Hits on the other team are noted whatever onKilled returned, and outside live playback too.
    if (owner != nullptr && unit->getTeam() != owner->getTeam())
      owner->hitUnitIds.PushBack(unit->getId());
  }
}

void Explosion::detonateTouchedTripWires(WorldState& world) {
  // The square's side equals the maximum radius, so at radius 100 it extends 50 each way from the
  // centre, less far than the kill test.
  const float half = m_maxRadius * 0.5f;
  const RectF square{m_position.x - half, m_position.y - half, m_maxRadius, m_maxRadius};
  // By index: a detonation sets off further explosions, which may reach
  // further wires of this list.
  std::vector<WorldObject*>& objects = world.getObjects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    WorldObject* object = objects[i];
    if (object->isSpent() || object->getType() != kTypeTripWire) continue;
    auto* wire = dynamic_cast<TripWire*>(object);
    if (wire != nullptr && wire->getTrigger() != nullptr && rectsTouch(wire->getBox(), square))
      wire->detonate(world);
  }
}

void Explosion::tick(WorldState& world) {
  if (m_effect.wanted(world)) showCarriedEffect(world);
  m_remainingLife -= 32.0f;
  if (m_remainingLife >= 0.0f) {
    // With a rate of 0.05 the phase reaches 1 on the twentieth tick, where the sine of 1.57, about
    // a quarter turn, is almost 1 and the radius almost the maximum. The life left is then exactly
    // 0; the next tick takes it below 0, stops the growth and schedules the removal.
    m_growthPhase += m_growthRate;
    m_currentRadius = std::sin(m_growthPhase * 1.57f) * m_maxRadius;
  }
  m_box = RectF{0.0f, 0.0f, 2.0f * m_currentRadius, 2.0f * m_currentRadius};
  // Removed by simulated time, live or silent alike.
  if (m_remainingLife < 0.0f) scheduleDelete();
  WorldObject::tick(world);
}

// The carried effect is left out too, since it belongs to the display and would differ between
// shown and silent worlds.
void Explosion::hashSimulationState(SimulationHasher& hasher) const {
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_remainingLife);
  hasher.addFloat(m_maxRadius);
  hasher.addFloat(m_currentRadius);
  hasher.addFloat(m_growthRate);
  hasher.addFloat(m_growthPhase);
  hasher.addFloat(m_origin.x);
  hasher.addFloat(m_origin.y);
  hasher.addFloat(m_startTime);
  hasher.addI32(m_kind);
  hasher.addI32(m_value);
}
