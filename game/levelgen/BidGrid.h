// The bid grid of a generated level: the game zone, less the surroundings of
// the "move2" zones and less the "area" zones, cut into free rectangles that
// are tidied (nearly aligned neighbours merged, thin strips folded into a
// neighbour or dropped) and cut into cells; the area zones that keep clear of
// the "move2" zones are cells of their own. Each cell becomes a "bidzone_".
#pragma once

#include <string>
#include <vector>

#include "game/encounter/PlaneTypes.h"

class Encounter;

// The rectangle in cells about `size` wide and high, column by column; the
// last column and row take the rest.
std::vector<RectF> splitIntoCells(const RectF& rect, float size);
// The encounter's bid cells (empty without a game zone). False, with the
// reason, for a cell size that is not a positive number or that would cut
// more than kMaxBidCells cells.
bool generateGrid(const Encounter& encounter, float cellSize, std::vector<RectF>& cells,
                  std::string* error);
// Adds a "bidzone_" zone for every cell wider and higher than 2.
bool generateBidGrid(Encounter& encounter, float cellSize, std::string* error);
// Activates the bid zone farthest from the nearest "move2" zone.
void bidOnFarthestArea(Encounter& encounter);

inline constexpr double kMaxBidCells = 1000000.0;
