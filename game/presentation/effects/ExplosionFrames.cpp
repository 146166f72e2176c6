/*
 * Works out once, for each look, which piece of which sheet makes up each frame. The run tables
 * give a frame's sheet, the frames of a sheet fill its cells in turn, and the finished record is
 * stored under the index that explosionRecordIndex gives, so readers must go through that same
 * function.
 */
#include "game/presentation/effects/ExplosionFrames.h"

#include <array>

namespace {

// The first frame of each run of frames on one sheet, and that sheet; the
// run goes on to the next entry's first frame.
struct SheetRun_s {
  std::int32_t first;
  std::int32_t sheet;
};
constexpr SheetRun_s kExplosionRuns[] = {{0, 1},  {3, 0},  {20, 1}, {23, 0},
                                         {28, 1}, {50, 0}, {51, 1}};
constexpr SheetRun_s kGrenadeRuns[] = {{0, 1}, {1, 0}, {2, 1}, {9, 0}, {10, 1}, {15, 0}};

template <std::size_t N>
std::int32_t sheetOf(const SheetRun_s (&runs)[N], std::int32_t frame) {
  std::int32_t sheet = runs[0].sheet;
  for (const SheetRun_s& run : runs) {
    // The last run that has begun wins, so the runs must be in rising order: frame 21 passes 0, 3
    // and 20 and gets sheet 1.
    if (run.first <= frame) sheet = run.sheet;
  }
  return sheet;
}

template <std::int32_t Count>
std::array<ExplosionFrame_s, Count> makeRecords(bool grenade) {
  std::array<ExplosionFrame_s, Count> records{};
  std::int32_t used[2] = {0, 0};
  constexpr float kCell = 1.0f / kExplosionSheetCells;
  constexpr float kSplit = 0.75f;
  for (std::int32_t frame = 0; frame < Count; ++frame) {
    const std::int32_t sheet = explosionFrameSheet(grenade, frame);
    // Each sheet counts its own cells: normal frames 0 to 2 take cells 0 to 2 of sheet 1, and
    // frame 20 then takes cell 3.
    const std::int32_t cell = used[sheet]++;
    const float u = static_cast<float>(cell % kExplosionSheetCells) * kCell;
    const float v = static_cast<float>(cell / kExplosionSheetCells) * kCell;
    ExplosionFrame_s& record = records[explosionRecordIndex(grenade, frame)];
    record.sheet = sheet;
    record.pieceCount = 2;
    record.pieces[0] = {u, v, kCell * kSplit, kCell, -0.5f, -0.5f, kSplit, 1.0f, false};
    record.pieces[1] = {u + kCell * kSplit, v, kCell * (1.0f - kSplit), kCell,
                        kSplit - 0.5f, -0.5f, 1.0f - kSplit, 1.0f, false};
  }
  return records;
}

}  // namespace

std::int32_t explosionFrameCount(bool grenade) {
  return grenade ? kGrenadeFrameCount : kExplosionFrameCount;
}

std::int32_t explosionFrameSheet(bool grenade, std::int32_t frame) {
  return grenade ? sheetOf(kGrenadeRuns, frame) : sheetOf(kExplosionRuns, frame);
}

std::int32_t explosionRecordIndex(bool grenade, std::int32_t frame) {
  const std::int32_t rows = explosionFrameCount(grenade) / 8;
  // Normal frame 0 is at 0 + 7 * 8 = 56 and frame 63 at 7; the grenade's frame 0 is at 24.
  return frame % 8 + (rows - 1 - frame / 8) * 8;
}

const ExplosionFrame_s* explosionFrameRecords(bool grenade) {
  static const std::array<ExplosionFrame_s, kExplosionFrameCount> normal =
      makeRecords<kExplosionFrameCount>(false);
  static const std::array<ExplosionFrame_s, kGrenadeFrameCount> thrown =
      makeRecords<kGrenadeFrameCount>(true);
  return grenade ? thrown.data() : normal.data();
}
