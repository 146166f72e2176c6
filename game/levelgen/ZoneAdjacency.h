// ZoneAdjacency: the check that a generated map is usable. The scripts add
// the zones that must be reachable, then calculate rasterises the walls of
// an encounter into 8-unit cells, flood-fills the free cells from the first
// free one and accepts the map when every zone's centre was reached (or lies
// on a wall or off the grid). The result goes to the match manager.
#pragma once

#include <string>
#include <vector>

#include "game/encounter/PlaneTypes.h"
#include "platform/script/SimObject.h"

class Encounter;
struct MapCheckGrid;

class ZoneAdjacency : public SimObject {
  DECLARE_CONSOLE_CLASS(ZoneAdjacency, SimObject)

 public:
  // The largest grid a check builds.
  static constexpr std::int64_t kMaxCells = std::int64_t{64} * 1024 * 1024;

  void addZone(const RectF& zone) { zones.push_back(zone); }
  // Runs the check over the encounter's walls on a grid covering (0, 0, w, h)
  // and stores the grid and the verdict in `grid`. False, with the reason,
  // when the size is not a finite non-negative number or the grid would
  // exceed kMaxCells; the grid is then left as it was.
  bool calculate(float w, float h, const Encounter& encounter, MapCheckGrid& grid,
                 std::string* error);

  // Marks the cells the rectangles cover (a cell their far edge touches
  // included) in the grid, whose size is set.
  static void rasterise(const std::vector<RectF>& rects, MapCheckGrid& grid);

  std::vector<RectF> wallRects;
  std::vector<RectF> zones;
};
