/*
 * Adds up a record's size in the file and finds an effect's point by a linear search, the first
 * match winning.
 */
#include "game/sim/TurnRecord.h"

std::uint64_t TurnRecord::fileSize() const {
  // One unit with 10 state bytes and one trail of 2 points give 17 + 108 + 48 = 173.
  std::uint64_t size = kFixedSize;
  for (const TurnRecordUnit& unit : units) size += kUnitSize + unit.animationState.size();
  for (const TurnRecordTrail& trail : trails) {
    size += kTrailSize + std::uint64_t{kTrailPointSize} * trail.points.size();
  }
  size += std::uint64_t{kSpotSize} * spots.size();
  return size;
}

const TurnRecordSpot* TurnRecord::findSpot(std::int32_t id) const {
  for (const TurnRecordSpot& spot : spots) {
    if (spot.id == id) return &spot;
  }
  return nullptr;
}
