#include "game/sim/TurnRecordBuilder.h"

#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/units/BulletTracer.h"
#include "game/units/Player.h"

namespace {

TurnRecordUnit unitEntryOf(const Player& unit, std::int32_t activeTeam) {
  TurnRecordUnit entry;
  entry.id = unit.getId();
  const Vec2 at = unit.getPosition();
  entry.x = at.x;
  entry.y = at.y;
  entry.heading = unit.getHeading();
  // The heading the model shows; a unit without a skeleton shows its own.
  entry.displayValue = unit.getHeading();
  if (unit.getTeam() != activeTeam) {
    entry.destX = unit.destX;
    entry.destY = unit.destY;
  }
  entry.displayValues[0] = unit.modelYaw;
  entry.displayValues[1] = unit.modelYawTarget;
  // The animation values and the skeleton's state stay empty: a unit without
  // a skeleton has none to restore.
  return entry;
}

// A flash at its place, a tracer at its head (engine order: x, up, y).
TurnRecordSpot spotOf(const WorldObject& object) {
  if (object.getType() == kTypeBulletTracer) {
    const qvl::Vector3_s& head = static_cast<const BulletTracer&>(object).getHead();
    return {object.getId(), head.x, head.y, head.z};
  }
  float point[3];
  object.getPosition3D(point);
  return {object.getId(), point[0], point[1], point[2]};
}

}  // namespace

std::unique_ptr<TurnRecord> buildTurnRecordOf(const WorldState& world, float time,
                                              std::int32_t activeTeam, bool kept) {
  auto record = std::make_unique<TurnRecord>();
  record->time = time;
  record->kept = kept;
  for (const WorldObject* object : world.getUnits()) {
    record->units.push_back(unitEntryOf(static_cast<const Player&>(*object), activeTeam));
  }
  // An effect object in the world is live: its life follows simulated time.
  for (const WorldObject* object : world.getObjects()) {
    switch (object->getType()) {
      case kTypeMuzzleFlash:
      case kTypeBulletTracer:
        record->spots.push_back(spotOf(*object));
        break;
      case kTypeBloodPool:
      case kTypeUnitImpact:
        record->trails.push_back({object->getId(), {}});
        break;
      default:
        break;
    }
  }
  return record;
}
