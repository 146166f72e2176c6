// The frame tables of the two explosion looks: 64 frames of the normal
// explosion, 32 of the grenade's. Each frame is two pieces of one of the
// look's two sprite sheets: where a piece lies in its sheet (texture
// coordinates) and where it goes in the sprite (offsets and sizes in units of
// the sprite's full size, its centre at 0). Our sheets are grids of 8 x 8
// cells; a frame's cell is its place among the frames of its sheet, and its
// two pieces split the cell at three quarters of its width. The effect reads
// the pieces from this table and vorsk-tex draws the sheets from it, so that
// the two never disagree. The records are stored row by row of eight frames,
// the last row first.
#pragma once

#include <cstdint>

struct ExplosionPiece_s {
  float u, v, du, dv;
  float x, y, width, height;
  // The piece is stored turned by a quarter in the sheet.
  bool rotated;
};

struct ExplosionFrame_s {
  std::int32_t sheet;
  std::int32_t pieceCount;
  ExplosionPiece_s pieces[2];
};

constexpr std::int32_t kExplosionFrameCount = 64;
constexpr std::int32_t kGrenadeFrameCount = 32;
constexpr std::int32_t kExplosionSheetCells = 8;

// The look's frame count (64, or 32 for a grenade).
std::int32_t explosionFrameCount(bool grenade);
// The sheet (0 or 1) of the look's frame.
std::int32_t explosionFrameSheet(bool grenade, std::int32_t frame);
// The record index of the look's frame in the stored order.
std::int32_t explosionRecordIndex(bool grenade, std::int32_t frame);
// The look's records, in the stored order.
const ExplosionFrame_s* explosionFrameRecords(bool grenade);
