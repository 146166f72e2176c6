/*
 * Turns an encounter's zones into bid zones and picks one of them to activate. The geometry works
 * on plain lists of rectangles: obstacles are cut out of the game zone, the remains are merged and
 * tidied, and the result is sliced into cells. Triggers are created only after the whole list has
 * been built, so a refused cell size leaves the encounter unchanged. Choosing the farthest zone is
 * a separate pass over the bid zones the encounter holds at that moment, and the console entries
 * at the end lead to these two operations.
 */
#include "game/levelgen/BidGrid.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/StepsAcross.h"
#include "game/encounter/Trigger.h"
#include "game/levelgen/ConsoleRegistration.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerBidGrid);

namespace {

constexpr float kObstacleMargin = 120.0f;
constexpr float kMergeTolerance = 10.0f;
constexpr float kStripLimit = 30.0f;
constexpr float kStripGap = 6.0f;
constexpr float kStripOverhang = 5.0f;

void appendIfPositive(std::vector<RectF>& list, const RectF& r) {
  if (r.width > 0.0f && r.height > 0.0f) list.push_back(r);
}

// The free rectangles: the game zone with every obstacle cut out of it.
std::vector<RectF> freeRectangles(const RectF& gameZone, std::vector<RectF> obstacles) {
  std::vector<RectF> free{gameZone};
  for (const RectF& o : obstacles) {
    // Going backwards keeps erasing from shifting rectangles not yet visited, and the pieces
    // appended for this obstacle, which no longer overlap it, are not visited again.
    for (std::size_t i = free.size(); i-- > 0;) {
      const RectF f = free[i];
      if (!rectsOverlap(f, o)) continue;
      free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
      const float top = std::max(f.y, o.y);
      const float height = std::min(f.bottom(), o.bottom()) - top;
      // The pieces above and below keep the full width, and the side pieces only the obstacle's
      // height, so none overlap. A 20 by 20 hole at (40, 40) in a 100 by 100 zone leaves two of
      // 100 by 40 and two of 40 by 20. Where the obstacle reaches past an edge, the size is zero
      // or negative and the piece is dropped.
      appendIfPositive(free, {f.x, f.y, f.width, o.y - f.y});
      appendIfPositive(free, {o.right(), top, f.right() - o.right(), height});
      appendIfPositive(free, {f.x, o.bottom(), f.width, f.bottom() - o.bottom()});
      appendIfPositive(free, {f.x, top, o.x - f.x, height});
    }
  }
  return free;
}

// Joins rectangles stacked one on the other with nearly the same columns.
void mergeVertically(std::vector<RectF>& free) {
  for (std::size_t i = 0; i < free.size(); ++i) {
    for (std::size_t j = free.size() - 1; j > i;) {
      const bool jOnTop = free[j].y <= free[i].y;
      const RectF& t = jOnTop ? free[j] : free[i];
      const RectF& b = jOnTop ? free[i] : free[j];
      if (std::fabs(b.y - t.bottom()) < kMergeTolerance && std::fabs(b.x - t.x) < kMergeTolerance &&
          std::fabs(b.width - t.width) < kMergeTolerance) {
        free[i] = {std::max(t.x, b.x), t.y, std::min(t.width, b.width), b.bottom() - t.y};
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(j));
        // The grown rectangle may now line up with one already passed over, so the search starts
        // again from the end.
        j = free.size() - 1;
      } else {
        --j;
      }
    }
  }
}

// Drops narrow rectangles; a low one is first taken in by the neighbours
// just above it, or failing those by the ones just below.
void foldStrips(std::vector<RectF>& free) {
  for (std::size_t i = free.size(); i-- > 0;) {
    const RectF s = free[i];
    // A rectangle under the limit in either direction is erased at the end of the loop, whether or
    // not a neighbour took its ground.
    if (s.width >= kStripLimit && s.height >= kStripLimit) continue;
    if (s.width >= kStripLimit) {
      // A neighbour may be narrower than the strip but may stick out less than 5 at either side,
      // so growing it covers little beyond the strip. Several neighbours side by side can each
      // take their part.
      auto alignedWith = [&](const RectF& o) {
        return o.x - s.x > -kStripOverhang && o.right() - s.right() < kStripOverhang;
      };
      bool taken = false;
      for (std::size_t k = 0; k < free.size(); ++k) {
        RectF& o = free[k];
        if (k == i || !alignedWith(o) || !(std::fabs(o.bottom() - s.y) < kStripGap)) continue;
        o.height = s.bottom() - o.y;
        taken = true;
      }
      if (!taken) {
        for (std::size_t k = 0; k < free.size(); ++k) {
          RectF& o = free[k];
          if (k == i || !alignedWith(o) || !(std::fabs(s.bottom() - o.y) < kStripGap)) continue;
          // The height is worked out first because it needs the old bottom edge, which moves with
          // y.
          o.height = o.bottom() - s.y;
          o.y = s.y;
        }
      }
    }
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The starts and sizes of the cells along one side.
std::vector<std::pair<float, float>> cuts(float start, float length, float size) {
  std::vector<std::pair<float, float>> out;
  const float end = start + length;
  float at = start;
  const std::int32_t steps = stepsAcross(length, size);
  // Stopping two sizes before the end leaves no sliver: a length of 100 cut by 30 gives 30, 30 and
  // 40, and a length under 60 stays whole. The step count ends the loop even if the size is too
  // small to change a large float.
  for (std::int32_t i = 0; i < steps && at < end - 2.0f * size; ++i) {
    out.emplace_back(at, size);
    at += size;
  }
  out.emplace_back(at, end - at);
  return out;
}

}  // namespace

std::vector<RectF> splitIntoCells(const RectF& rect, float size) {
  std::vector<RectF> cells;
  for (const auto& [x, w] : cuts(rect.x, rect.width, size)) {
    for (const auto& [y, h] : cuts(rect.y, rect.height, size)) cells.push_back({x, y, w, h});
  }
  return cells;
}

bool generateGrid(const Encounter& encounter, float cellSize, std::vector<RectF>& cells,
                  std::string* error) {
  cells.clear();
  if (!(std::isfinite(cellSize) && cellSize > 0.0f)) {
    if (error) *error = "the cell size is not a positive number";
    return false;
  }
  std::vector<RectF> obstacles;
  std::vector<const Trigger*> areas;
  const Trigger* gameZone = nullptr;
  for (const Trigger* trigger : encounter.getTriggers()) {
    if (trigger->move2) obstacles.push_back(trigger->rect);
    if (trigger->area) areas.push_back(trigger);
    if (trigger->gameZone) gameZone = trigger;
  }
  for (RectF& o : obstacles) {
    o = {o.x - kObstacleMargin, o.y - kObstacleMargin, o.width + 2.0f * kObstacleMargin,
         o.height + 2.0f * kObstacleMargin};
  }
  // The obstacles are only the widened "move2" zones at this point, which is why the areas join
  // them later. An area dropped here is neither a cell nor an obstacle, so ordinary cells may
  // cover its ground.
  for (std::size_t i = areas.size(); i-- > 0;) {
    const bool nearMove2 = std::any_of(obstacles.begin(), obstacles.end(), [&](const RectF& o) {
      return rectsOverlap(areas[i]->rect, o);
    });
    if (nearMove2) areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (std::size_t i = areas.size(); i-- > 0;) obstacles.push_back(areas[i]->rect);
  if (gameZone == nullptr) return true;

  std::vector<RectF> free = freeRectangles(gameZone->rect, obstacles);
  mergeVertically(free);
  foldStrips(free);
  double count = 0.0;
  for (const RectF& f : free) {
    // Counted before any cell is made, and in double so that a tiny cell size cannot overflow an
    // integer. A side shorter than one cell still counts as one.
    count += std::max(1.0, std::floor(static_cast<double>(f.width) / cellSize)) *
             std::max(1.0, std::floor(static_cast<double>(f.height) / cellSize));
  }
  if (count > kMaxBidCells) {
    if (error) *error = "the cell size would cut more than a million cells";
    return false;
  }
  for (const RectF& f : free) {
    const std::vector<RectF> pieces = splitIntoCells(f, cellSize);
    cells.insert(cells.end(), pieces.begin(), pieces.end());
  }
  for (const Trigger* area : areas) cells.push_back(area->rect);
  return true;
}

bool generateBidGrid(Encounter& encounter, float cellSize, std::string* error) {
  std::vector<RectF> cells;
  if (!generateGrid(encounter, cellSize, cells, error)) return false;
  for (const RectF& cell : cells) {
    if (!(cell.width > 2.0f && cell.height > 2.0f)) continue;
    auto* zone = new Trigger("bidzone_");
    zone->rect = cell;
    encounter.addTrigger(zone);
  }
  return true;
}

void bidOnFarthestArea(Encounter& encounter) {
  std::vector<Trigger*> bidZones;
  std::vector<const Trigger*> move2Zones;
  for (Trigger* trigger : encounter.getTriggers()) {
    if (trigger->bidZone) {
      trigger->bidActivated = false;
      bidZones.push_back(trigger);
    } else if (trigger->move2) {
      move2Zones.push_back(trigger);
    }
  }
  // Each zone is rated by the distance from its centre to the nearest "move2" centre, and the
  // highest rating wins: 300 and 500 rate 300, and lose to 400 and 450. The first zone wins a tie,
  // so without "move2" zones, where all rate 1000000, the first bid zone is activated.
  Trigger* best = nullptr;
  float bestDistance = 0.0f;
  for (Trigger* zone : bidZones) {
    const float cx = zone->rect.x + 0.5f * zone->rect.width;
    const float cy = zone->rect.y + 0.5f * zone->rect.height;
    float distance = 1000000.0f;
    for (std::size_t k = 0; k < move2Zones.size(); ++k) {
      const RectF& m = move2Zones[k]->rect;
      const float dx = cx - (m.x + 0.5f * m.width);
      const float dy = cy - (m.y + 0.5f * m.height);
      const float d = std::sqrt(dx * dx + dy * dy);
      distance = k == 0 ? d : std::min(distance, d);
    }
    if (distance > bestDistance) {
      best = zone;
      bestDistance = distance;
    }
  }
  if (best != nullptr) best->bidActivated = true;
}

namespace {

void generateOn(Encounter* encounter, const char* cellSize) {
  if (encounter == nullptr) {
    logConsoleRefusal("generateBidGrid", "no encounter");
    return;
  }
  std::string error;
  if (!generateBidGrid(*encounter, Con::toFloat(cellSize), &error)) {
    logConsoleRefusal("generateBidGrid", std::string(cellSize) + ": " + error);
  }
}

}  // namespace

CONSOLE_FUNCTION(generateBidGrid, void, 2, 2, "generateBidGrid(cellSize)") {
  VorskManager* manager = VorskManager::getInstance();
  generateOn(manager ? manager->getEncounter() : nullptr, argv[1]);
}

CONSOLE_METHOD(ScriptEncounter, generateBidGrid, void, 3, 3, "(cellSize)") {
  generateOn(object->getEncounter(), argv[2]);
}

CONSOLE_FUNCTION(bidOnFarthestArea, void, 1, 1, "bidOnFarthestArea()") {
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr && manager->getEncounter() != nullptr)
    bidOnFarthestArea(*manager->getEncounter());
}
