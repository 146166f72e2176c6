// The hand-off of the current world's walls to the wall renderer: the wall
// set publishes its records whenever it changes, and the renderer takes
// them from here once a frame. Process-wide state, owned by the renderer's
// module.
#pragma once

#include <cstdint>
#include <vector>

#include "game/encounter/WallSet.h"

// A rectangle {minX, maxX, minY, maxY} with its height class.
struct WallRect_s {
  std::int32_t minX;
  std::int32_t maxX;
  std::int32_t minY;
  std::int32_t maxY;
  std::int32_t heightClass;
};

// Replaces the wall records by a copy of the given ones and counts one more
// hand-off; with initial (the match time is 0) the initial rectangles become
// the records' base rectangles, in record order.
void publishWallRecords(const WallRenderRecord* records, int count, bool initial);

const std::vector<WallRenderRecord>& getWallRecords();
const std::vector<WallRect_s>& getInitialWallRects();
// Raised by every hand-off; -1 after a reset.
std::int32_t getWallHandOffGeneration();
// Empties the records and the initial rectangles; the generation becomes -1.
void resetWallHandOff();
