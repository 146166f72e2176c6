// Placing an encounter's new units into their sides' zones, one 30 x 30 cell
// each: in order for the sequential game type, at random otherwise.
#include <string>
#include <string_view>

#include "game/encounter/Encounter.h"
#include "game/encounter/StepsAcross.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallWiseSpots.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/match/GameTypes.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "platform/script/RandomGenerator.h"

namespace {

constexpr float kCell = 30.0f;

struct ZoneCell {
  RectF rect;
  bool used = false;
};

struct SideCells {
  std::vector<ZoneCell> cells;
  std::size_t counter = 0;
};

bool matchesAny(const char* name, const std::vector<std::string>& prefixes) {
  for (const std::string& prefix : prefixes) {
    if (hasPrefixNoCase(name, prefix.c_str())) return true;
  }
  return false;
}

void tile(const RectF& r, SideCells& side) {
  const std::int32_t columns = stepsAcross(r.width, kCell);
  const std::int32_t rows = stepsAcross(r.height, kCell);
  float x = r.x;
  for (std::int32_t i = 0; i < columns && x < r.x + r.width - 29.0f; ++i, x += kCell) {
    float y = r.y;
    for (std::int32_t j = 0; j < rows && y < r.y + r.height - 29.0f; ++j, y += kCell)
      side.cells.push_back({{x, y, kCell, kCell}, false});
  }
}

// The game type of the stored game-mode command: its first word, a type
// number or a mode name.
bool isSequentialGameType() {
  const VorskManager* manager = VorskManager::getInstance();
  const char* command = manager != nullptr ? manager->findGameModeCommand() : nullptr;
  if (command == nullptr) return false;
  const std::string_view text(command);
  const std::string_view word = text.substr(0, text.find_first_of(" ;"));
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos)
    return word == "1";
  return gameTypeIndexFromName(word) == 1;
}

// The cell index for the next unit of a side, or the cell count when every
// cell is taken.
std::size_t chooseCell(SideCells& side, WorldState& world, bool sequential) {
  std::vector<ZoneCell>& cells = side.cells;
  const std::size_t last = cells.size() - 1;
  auto blocked = [&](std::size_t i) { return world.collectInRect(cells[i].rect, true, false); };
  if (sequential) {
    std::size_t i = side.counter;
    while (blocked(i) && i < last) ++i;
    side.counter = i;
    return i;
  }
  // Random draws, bounded: after four draws per cell the first free cell.
  std::size_t i =
      static_cast<std::size_t>(Platform::random().nextInRange(0, static_cast<int>(last)));
  for (std::size_t draws = 0; draws < 4 * cells.size(); ++draws) {
    if (!cells[i].used && (!blocked(i) || side.counter >= last)) return i;
    i = static_cast<std::size_t>(Platform::random().nextInRange(0, static_cast<int>(last)));
    if (!cells[i].used) ++side.counter;
  }
  for (std::size_t j = 0; j < cells.size(); ++j) {
    if (!cells[j].used) return j;
  }
  return cells.size();
}

}  // namespace

void Encounter::putUnitsInZones(const std::vector<std::string>& team1Prefixes,
                                const std::vector<std::string>& team2Prefixes) {
  WorldState world;
  borrowWalls(world, m_walls);

  SideCells sides[2];
  for (std::size_t t = m_triggers.size(); t-- > 0;) {
    const Trigger* trigger = m_triggers[t];
    if (matchesAny(trigger->name, team1Prefixes))
      tile(trigger->rect, sides[0]);
    else if (matchesAny(trigger->name, team2Prefixes))
      tile(trigger->rect, sides[1]);
  }
  const bool sequential = isSequentialGameType();
  for (std::size_t e = static_cast<std::size_t>(std::max(placedUnitCount, 0));
       e < m_playerEntries.size(); ++e) {
    Player* unit = m_playerEntries[e]->unit;
    const std::int32_t team = unit->getTeam();
    if (team != 1 && team != 2) continue;
    SideCells& side = sides[team - 1];
    if (side.cells.empty()) continue;
    // Once every cell of a side is taken, its other units stay where they are.
    const std::size_t index = chooseCell(side, world, sequential);
    if (index >= side.cells.size() || side.cells[index].used) continue;
    ZoneCell& cell = side.cells[index];
    cell.used = true;
    if (side.counter < side.cells.size() - 1) ++side.counter;
    const float cx = cell.rect.x + 15.0f;
    const float cy = cell.rect.y + 15.0f;
    unit->setPosition(cx, cy);
    Plan* plan = m_playerEntries[e]->plan;
    if (plan != nullptr && plan->edges.Count() > 0) {
      Waypoint& start = plan->edges[0]->getStartWaypoint();
      start.x = cx;
      start.y = cy;
      start.changed = 1;
    }
  }
  placedUnitCount = static_cast<std::int32_t>(m_playerEntries.size());
  world.setWallsLink(nullptr);
}
