/*
 * Checks that the zones of a generated map do not lie in walled-off pockets. calculate lays a grid
 * over the map, marks the wall cells through rasterise and floods from the first free cell. Walls
 * and reached cells share the value 1, so a cell still 0 afterwards is cut off, and a zone centred
 * on one clears generatedMapOk. Scripts add the zones first, then run calculate, and read the
 * verdict through IsGeneratedMapOk, which takes it from the grid kept by the match manager.
 */
#include "game/levelgen/ZoneAdjacency.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/MapCheckGrid.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/WallBlock.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerZoneAdjacency);

IMPLEMENT_CONSOLE_CLASS(ZoneAdjacency, SimObject);

namespace {

constexpr double kFactor = MapCheckGrid::kCellFactor;

// trunc(value) limited to [0, limit].
std::int64_t clampedCell(double value, std::int64_t limit) {
  const double cell = std::trunc(value);
  // Written as a negation so that NaN, too, ends up at 0.
  if (!(cell > 0)) return 0;
  return cell >= static_cast<double>(limit) ? limit : static_cast<std::int64_t>(cell);
}

// Marks every free cell 4-connected to the seed as reached, scan line by
// scan line, with the pending seeds on an explicit stack.
void floodFill(MapCheckGrid& grid, std::int64_t seedColumn, std::int64_t seedRow) {
  struct Seed {
    std::int64_t column;
    std::int64_t row;
  };
  const std::int64_t width = grid.gridWidth;
  auto cell = [&](std::int64_t c, std::int64_t r) -> std::uint8_t& {
    return grid.cells[static_cast<std::size_t>(r * width + c)];
  };
  std::vector<Seed> pending{{seedColumn, seedRow}};
  while (!pending.empty()) {
    const Seed seed = pending.back();
    pending.pop_back();
    // Another run may have reached this cell since it was pushed.
    if (grid.at(seed.column, seed.row) != 0) continue;
    // The scans have no bounds check of their own and rely on grid.at not giving 0 outside the
    // grid.
    std::int64_t start = seed.column;
    while (grid.at(start - 1, seed.row) == 0) --start;
    // One seed per run of free cells below and above the run keeps the
    // stack small; the cells reached are the same.
    bool belowOpen = false;
    bool aboveOpen = false;
    for (std::int64_t c = start; grid.at(c, seed.row) == 0; ++c) {
      cell(c, seed.row) = 1;
      const bool below = grid.at(c, seed.row + 1) == 0;
      const bool above = grid.at(c, seed.row - 1) == 0;
      // A seed goes in only where a free stretch begins: with cells 3 to 5 and 8 free in the next
      // row along this run, just 3 and 8 are pushed.
      if (below && !belowOpen) pending.push_back({c, seed.row + 1});
      if (above && !aboveOpen) pending.push_back({c, seed.row - 1});
      belowOpen = below;
      aboveOpen = above;
    }
  }
}

}  // namespace

void ZoneAdjacency::rasterise(const std::vector<RectF>& rects, MapCheckGrid& grid) {
  for (const RectF& r : rects) {
    const std::int64_t c0 = clampedCell(kFactor * r.x, grid.gridWidth);
    // The end is exclusive and works out as 1 + trunc(edge): an edge at 4.3 or exactly 4.0 cells
    // gives 5, so cell 4 is still marked.
    const std::int64_t c1 =
        clampedCell(1.0 - std::trunc(-kFactor * (r.x + r.width)), grid.gridWidth);
    const std::int64_t r0 = clampedCell(kFactor * r.y, grid.gridHeight);
    const std::int64_t r1 =
        clampedCell(1.0 - std::trunc(-kFactor * (r.y + r.height)), grid.gridHeight);
    for (std::int64_t row = r0; row < r1; ++row) {
      std::fill_n(grid.cells.begin() + static_cast<std::ptrdiff_t>(row * grid.gridWidth + c0),
                  std::max<std::int64_t>(0, c1 - c0), std::uint8_t{1});
    }
  }
}

bool ZoneAdjacency::calculate(float w, float h, const Encounter& encounter, MapCheckGrid& grid,
                              std::string* error) {
  if (!(std::isfinite(w) && std::isfinite(h) && w >= 0.0f && h >= 0.0f)) {
    if (error) *error = "the map size is not a finite non-negative number";
    return false;
  }
  // Kept as doubles until the limit is checked, so that neither the product nor the later casts
  // can overflow. A size of 0 still gives one column or row.
  const double columns = 1.0 - std::trunc(-kFactor * w);
  const double rows = 1.0 - std::trunc(-kFactor * h);
  if (columns * rows > static_cast<double>(kMaxCells)) {
    if (error) *error = "the map needs more than 64 M cells";
    return false;
  }
  // Only this call's walls count: a retry on the same object judges the new map.
  wallRects.clear();
  for (const WallBlock* wall : encounter.getWalls().getWalls()) wallRects.push_back(wall->getBox());

  grid.gridWidth = static_cast<std::int32_t>(columns);
  grid.gridHeight = static_cast<std::int32_t>(rows);
  grid.cells.assign(static_cast<std::size_t>(grid.gridWidth) * grid.gridHeight, 0);
  rasterise(wallRects, grid);
  const auto firstFree = std::find(grid.cells.begin(), grid.cells.end(), std::uint8_t{0});
  if (firstFree != grid.cells.end()) {
    const std::int64_t index = firstFree - grid.cells.begin();
    // Cells are stored row by row: with width 50, index 120 is column 20 of row 2.
    floodFill(grid, index % grid.gridWidth, index / grid.gridWidth);
  }
  grid.generatedMapOk = true;
  for (const RectF& zone : zones) {
    // The zone is judged by its centre cell alone. A centre on a wall or outside the grid does not
    // fail the map.
    const double column = std::trunc((zone.x + 0.5f * zone.width) * kFactor);
    const double row = std::trunc((zone.y + 0.5f * zone.height) * kFactor);
    const bool inside = column >= 0 && row >= 0 && column < grid.gridWidth && row < grid.gridHeight;
    if (inside && grid.at(static_cast<std::int64_t>(column), static_cast<std::int64_t>(row)) == 0)
      grid.generatedMapOk = false;
  }
  // True means that the check ran; whether the map is good stands in generatedMapOk.
  return true;
}

CONSOLE_METHOD(ZoneAdjacency, addZone, void, 7, 7, "(id, x, y, width, height)") {
  object->addZone(
      {Con::toFloat(argv[3]), Con::toFloat(argv[4]), Con::toFloat(argv[5]), Con::toFloat(argv[6])});
}

CONSOLE_METHOD(ZoneAdjacency, addEdge, void, 7, 7, "(a, b, c, d, e)") {}

CONSOLE_METHOD(ZoneAdjacency, calculate, void, 7, 7, "(x, y, width, height, encounter)") {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) {
    logConsoleRefusal("calculate", "no match manager to keep the result");
    return;
  }
  // Match type 1 skips the check, and IsGeneratedMapOk answers true for it without reading the
  // grid.
  if (manager->getMatchType() == 1) return;
  const ScriptEncounter* holder = findScriptEncounter(argv[6]);
  if (holder == nullptr || holder->getEncounter() == nullptr) {
    logConsoleRefusal("calculate", std::string(argv[6]) + ": no encounter of a ScriptEncounter");
    return;
  }
  std::string error;
  // A refused size returns before the grid is written, so the previous verdict stands.
  if (!object->calculate(Con::toFloat(argv[4]), Con::toFloat(argv[5]), *holder->getEncounter(),
                         manager->getMapCheck(), &error)) {
    logConsoleRefusal("calculate", error);
  }
}

CONSOLE_FUNCTION(IsGeneratedMapOk, bool, 1, 1, "IsGeneratedMapOk()") {
  const VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return false;
  return manager->getMatchType() == 1 || manager->getMapCheck().generatedMapOk;
}
