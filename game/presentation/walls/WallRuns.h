// The runs of the level's walls: built once from the initial wall
// rectangles, they are the rows that wall panels are laid along. Crossing
// rectangles are trimmed against each other so that they no longer overlap
// (the best of every order of an overlapping group wins), and a rectangle
// that lies inside another becomes a child of that one's run and draws
// nothing of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "game/presentation/walls/WallRecords.h"

// One run: the parent run's index (its own for a root), the base rectangle
// and the rectangle it resolved to after trimming.
struct WallRun {
  std::int32_t parent;
  WallRect_s base;
  WallRect_s resolved;
};

// The four coordinates of both are the same (the class is not compared).
bool sameWallRect(const WallRect_s& a, const WallRect_s& b);
// Width times depth, in 64 bits.
std::int64_t wallRectArea(const WallRect_s& r);
// Whether the open rectangles share an area.
bool wallRectsOverlap(const WallRect_s& a, const WallRect_s& b);
// r clipped to the bounds: the larger minimum and the smaller maximum on
// each axis, the minimum lowered to the maximum where it passes it.
WallRect_s clipWallRect(const WallRect_s& r, const WallRect_s& bounds);
// Trims a against b along the axis whose extent of a lies within b's (one
// unit of slack); false when no end of a can be moved off b.
bool trimWallRect(WallRect_s& a, const WallRect_s& b);

// The largest group whose every order is tried; a larger one is trimmed
// pair by pair in member order.
constexpr int kFullTrimmingGroup = 8;

// The best trimming of the rectangles of one overlapping group, written
// back in place.
void trimOverlappingGroup(std::vector<WallRect_s>& group);

// The runs of the initial rectangles (each classified first), index-aligned
// with them.
std::vector<WallRun> buildWallRuns(const std::vector<WallRect_s>& initial);
