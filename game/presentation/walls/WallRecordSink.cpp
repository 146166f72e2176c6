/*
 * Hands the flat integer array on as wall records; a record must measure exactly sixteen 32-bit
 * integers, which the static_assert enforces, for the cast to line up.
 */
#include "game/presentation/walls/WallRecordSink.h"

#include "game/presentation/walls/WallRecords.h"

WallRecordSink_c& WallRecordSink_c::Instance() {
  static WallRecordSink_c sink;
  return sink;
}

void WallRecordSink_c::setWallEdges(const std::int32_t* values, int edgeCount,
                                    bool atMatchStart) {
  static_assert(sizeof(WallRenderRecord) == 16 * sizeof(std::int32_t));
  publishWallRecords(reinterpret_cast<const WallRenderRecord*>(values), edgeCount, atMatchStart);
}
