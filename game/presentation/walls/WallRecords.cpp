/*
 * Keeps the last published wall records, the starting rectangles and a counter by which a reader
 * notices a new hand-off, even one with equal content.
 */
#include "game/presentation/walls/WallRecords.h"

namespace {

std::vector<WallRenderRecord> g_records;
std::vector<WallRect_s> g_initialRects;
std::int32_t g_generation = -1;

}  // namespace

void publishWallRecords(const WallRenderRecord* records, int count, bool initial) {
  // A negative count or a null array counts as an empty hand-off, which still clears the old
  // records and raises the counter.
  if (count < 0 || (count > 0 && records == nullptr)) count = 0;
  if (initial) {
    g_initialRects.clear();
    for (int i = 0; i < count; ++i) {
      const WallRenderRecord& r = records[i];
      g_initialRects.push_back(
          {r.uncut[0], r.uncut[1], r.uncut[2], r.uncut[3], r.uncutHeightClass});
    }
  }
  g_records.assign(records, records + count);
  ++g_generation;
}

const std::vector<WallRenderRecord>& getWallRecords() {
  return g_records;
}

const std::vector<WallRect_s>& getInitialWallRects() {
  return g_initialRects;
}

std::int32_t getWallHandOffGeneration() {
  return g_generation;
}

void resetWallHandOff() {
  g_records.clear();
  g_initialRects.clear();
  g_generation = -1;
}
