/*
 * Owns a world's walls and keeps the wall list, the optional grid and the published edges in step.
 * Walls enter through addWall, which gives them their serial and list index; a cut replaces each
 * wall it meets with the pieces left over and updates the grid in place. Deleting a single wall or
 * cropping drops the grid instead, and buildGrid has to run before cells can be used again. Grid
 * and walls refer to each other by raw pointer and cell number, so both sides must change
 * together. Edges reach the attached sink only for the current world's set.
 */
#include "game/encounter/WallSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/string/NameHash.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallEdgeSink.h"
#include "game/encounter/WallGrid.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/LineOfSightCache.h"

namespace {

// Shared by every wall set in the process, not kept per world.
float g_tallWallHeight = 80.0f;
float g_lowWallHeight = 25.0f;

// The order is left, right, top, bottom, not position and size. A box at (10.5, 20) of 30 by 5
// gives 10, 40, 20, 25.
void edgesOf(const RectF& r, std::int32_t out[4]) {
  out[0] = truncToInt(r.x);
  out[1] = truncToInt(r.x + r.width);
  out[2] = truncToInt(r.y);
  out[3] = truncToInt(r.y + r.height);
}

// The conditions under which the presentation is given the walls.
bool mayPublish(const WallSet& set) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return false;
  if (manager->isPlannerRunning()) return false;
  if (manager->multiStep) return false;
  // While paused, a playback time before the turn's start blocks publishing; during play it does
  // not matter.
  if (!manager->playing && !(manager->turnStartTime <= manager->playbackTime)) return false;
  WorldState* world = manager->getCurrentWorld();
  // Sets that belong to copied worlds fail here, so their changes do not replace the walls on
  // screen.
  return world != nullptr && world->getWalls() == &set;
}

void handOver(const std::vector<WallRenderRecord>& edges) {
  VorskManager* manager = VorskManager::getInstance();
  WallEdgeSink* sink = WallEdgeSink::attached();
  if (sink == nullptr || manager == nullptr) return;
  // The sink gets the records as one flat run of integers, so a field added to the record without
  // a matching change to the sink's format must not compile.
  static_assert(sizeof(WallRenderRecord) == 16 * sizeof(std::int32_t));
  // The values belong to the caller's vector, and both callers pass a temporary, so the pointer is
  // good only during this call.
  sink->setWallEdges(reinterpret_cast<const std::int32_t*>(edges.data()),
                     static_cast<int>(edges.size()), manager->playbackTime == 0.0f);
}

}  // namespace

float getTallWallHeight() {
  return g_tallWallHeight;
}

float getLowWallHeight() {
  return g_lowWallHeight;
}

void setWallHeights(float tall, float low) {
  g_tallWallHeight = tall;
  g_lowWallHeight = low;
}

WallSet::WallSet() = default;

WallSet::WallSet(const WallSet& other) {
  copyFrom(other);
}

WallSet::~WallSet() {
  // The cell lists point at the walls, so the grid goes first.
  m_grid.reset();
  deleteWalls();
}

void WallSet::deleteWalls() {
  std::vector<WallBlock*> doomed;
  // The member list is already empty while the walls are being deleted.
  doomed.swap(m_walls);
  for (WallBlock* wall : doomed) delete wall;
  m_nextSerial = 0;
}

void WallSet::renumber(std::size_t from) {
  for (std::size_t i = from; i < m_walls.size(); ++i) m_walls[i]->setListIndex(static_cast<int>(i));
}

// The set takes ownership. A wall that already has a serial keeps it, and the counter moves past
// it: serial 7 arriving when the next is 3 makes the next 8.
void WallSet::addWall(WallBlock* wall) {
  if (wall == nullptr) return;
  if (wall->getSerial() < 0) wall->setSerial(m_nextSerial++);
  m_nextSerial = std::max(m_nextSerial, wall->getSerial() + 1);
  wall->setListIndex(static_cast<int>(m_walls.size()));
  m_walls.push_back(wall);
}

void WallSet::deleteWallAt(std::size_t index) {
  if (index >= m_walls.size()) return;
  // Runs while the doomed wall is still listed, so no cell list is left pointing at it.
  dropGrid();
  WallBlock* wall = m_walls[index];
  m_walls.erase(m_walls.begin() + static_cast<std::ptrdiff_t>(index));
  delete wall;
  renumber(index);
}

bool WallSet::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteU32(static_cast<std::uint32_t>(m_walls.size()));
  for (const WallBlock* wall : m_walls) {
    if (!wall->write(writer)) return false;
  }
  return writer.IsOk();
}

bool WallSet::read(qvl::BinaryReader_c& reader) {
  // The old walls are gone even if the read then fails.
  clearAndNotify();
  const std::uint32_t count = reader.ReadU32();
  if (!reader.IsOk()) return false;
  // Every record takes at least 19 bytes, so a larger count cannot be real.
  const std::int64_t left = reader.GetSize() - reader.Tell();
  // With 100 bytes left, at most 100 / 19 = 5 records can follow. The test precedes the reserve,
  // so a damaged count cannot ask for a huge allocation.
  if (left < 0 || static_cast<std::int64_t>(count) > left / kShortRecordBytes) return false;
  m_walls.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    WallBlock* wall = WallBlock::readNew(reader);
    if (wall == nullptr) {
      // A failed record also removes the walls read before it, so the set ends up empty rather
      // than partly filled.
      deleteWalls();
      return false;
    }
    addWall(wall);
  }
  publishMesh();
  return true;
}

void WallSet::clearAndNotify() {
  m_grid.reset();
  deleteWalls();
  // An empty list is handed over so that the sink can drop the walls it had.
  if (mayPublish(*this)) handOver({});
}

// Covers the boxes alone, in list order: the same boxes in another order normally give another
// hash, while the low flag and cut history have no effect.
std::uint32_t WallSet::contentHash() const {
  std::uint32_t h = qvl::kFnv1OffsetBasis;
  for (const WallBlock* wall : m_walls) {
    const RectF& b = wall->getBox();
    const float values[4] = {b.x, b.y, b.width, b.height};
    unsigned char bytes[16];
    for (int i = 0; i < 4; ++i) {
      std::uint32_t bits;
      std::memcpy(&bits, &values[i], 4);
      // The lowest byte goes first on every machine: 1.0f, with bits 3F800000, is hashed as 00 00
      // 80 3F.
      for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<unsigned char>(bits >> (8 * k));
    }
    h = qvl::hashFnv1(bytes, 16, h);
  }
  return h;
}

std::vector<WallRenderRecord> WallSet::buildEdges() const {
  std::vector<WallRenderRecord> edges;
  edges.reserve(m_walls.size());
  for (const WallBlock* wall : m_walls) {
    WallRenderRecord e{};
    const std::int32_t height = wall->isLowWall() ? 1 : 2;
    edgesOf(wall->getBox(), e.box);
    e.heightClass = height;
    // A width of zero marks a rectangle that was never set, and the wall's own box is used for it.
    edgesOf(wall->getParentRect().width != 0.0f ? wall->getParentRect() : wall->getBox(), e.parent);
    e.parentHeightClass = height;
    edgesOf(wall->getUncutRect().width != 0.0f ? wall->getUncutRect() : wall->getBox(), e.uncut);
    e.uncutHeightClass = height;
    const float cutTime = wall->getCutTime();
    // The time's bits are copied unchanged because the record travels as integers; a conversion
    // would lose the fraction.
    std::memcpy(&e.cutTimeBits, &cutTime, 4);
    edges.push_back(e);
  }
  return edges;
}

void WallSet::publishMesh() const {
  if (!mayPublish(*this)) return;
  handOver(buildEdges());
}

void WallSet::copyFrom(const WallSet& source) {
  if (&source == this) return;
  m_grid.reset();
  deleteWalls();
  // The source's explosions and this world's belong to their worlds: a wall
  // copy leaves them alone.
  const WallGrid* sourceGrid = source.m_grid.get();
  if (sourceGrid != nullptr) {
    m_grid = std::make_unique<WallGrid>();
    m_grid->bounds = sourceGrid->bounds;
    m_grid->columns = sourceGrid->columns;
    m_grid->rows = sourceGrid->rows;
    m_grid->cellSize = sourceGrid->cellSize;
  }
  m_walls.reserve(source.m_walls.size());
  for (const WallBlock* wall : source.m_walls) {
    // The copy brings along the serial and cell numbers of its source; addWall then keeps the
    // serial and sets the list index.
    WallBlock* copy = new WallBlock(*wall);
    addWall(copy);
    // The copy's cell lists are built from the copied walls, so they never
    // name a wall of the source set.
    if (m_grid) {
      for (const CellRef& cell : copy->cells()) {
        if (cell.column >= 0 && cell.column < WallGrid::kMaxCells && cell.row >= 0 &&
            cell.row < WallGrid::kMaxCells)
          m_grid->cellList(cell).push_back(copy);
      }
    } else {
      // Without a grid the copied cell numbers would refer to nothing.
      copy->cells().clear();
    }
  }
  // The counter can be ahead of the highest serial still present. If the source's walls end at
  // serial 4 but its next is 9, addWall alone would leave 5 here, and later cuts would number
  // their pieces differently in the two worlds.
  m_nextSerial = source.m_nextSerial;
  publishMesh();
}

void WallSet::dropGrid() {
  m_grid.reset();
  for (WallBlock* wall : m_walls) wall->cells().clear();
}

void WallSet::buildGrid(float x, float y, float width, float height, WorldState& world) {
  dropGrid();
  const RectF zone{x, y, width, height};
  if (!zone.isWellFormed() || width <= 0.0f || height <= 0.0f) return;
  auto grid = std::make_unique<WallGrid>();
  grid->bounds = zone;
  // Cells grow to fit a large zone into 50 a side: 3000 by 1800 gives max(60, 36) = 60. A zone of
  // 1000 by 600 needs only 20 and gets the minimum of 40.
  grid->cellSize = std::max(std::ceil(std::max(width / 50.0f, height / 50.0f)), 40.0f);
  // The cell just over one cell past the far edge gives the count. For a width of 1000 and cells
  // of 40, 1041 / 40 = 26 columns; for 3000 and 60, 3061 / 60 = 51, which is then clamped to 50.
  const CellRef size =
      grid->cellOf(x + width + 1.0f + grid->cellSize, y + height + 1.0f + grid->cellSize);
  grid->columns = std::clamp(size.column, 0, WallGrid::kMaxCells);
  grid->rows = std::clamp(size.row, 0, WallGrid::kMaxCells);
  // The rectangle queries below must see every wall, not a grid half built.
  WallSet* previous = world.getWalls();
  world.setWallsLink(this);
  for (int i = 0; i < grid->columns; ++i) {
    for (int j = 0; j < grid->rows; ++j) {
      std::vector<WallBlock*>& list = grid->cellList({i, j});
      list.clear();
      const RectF cell{x + static_cast<float>(i) * grid->cellSize,
                       y + static_cast<float>(j) * grid->cellSize, grid->cellSize, grid->cellSize};
      world.collectInRect(cell, true, true);
      for (const RayHit& hit : world.getHitBuffer()) {
        // The cast is unchecked, so the hit buffer must hold nothing but walls here.
        auto* wall = static_cast<WallBlock*>(hit.object);
        // The wall records the cell and the cell records the wall; cutRect later uses the wall's
        // side to find the lists it must be removed from.
        wall->cells().push_back({i, j});
        list.push_back(wall);
      }
    }
  }
  world.setWallsLink(previous);
  // Until this point m_grid is null, as dropGrid left it.
  m_grid = std::move(grid);
}

void WallSet::cutRect(float x, float y, float width, float height) {
  const RectF cut{x, y, width, height};
  if (!cut.isWellFormed()) return;
  VorskManager* manager = VorskManager::getInstance();
  const float now = manager ? manager->playbackTime : 0.0f;
  std::vector<WallBlock*> pieces;
  // Walking from the back means that an erase shifts only walls already visited. The pieces wait
  // in their own list, so this cut does not go over them again.
  for (std::size_t k = m_walls.size(); k-- > 0;) {
    WallBlock* wall = m_walls[k];
    // rectIntersect writes its result into its first argument, so it works on a copy and the full
    // cut is kept for the next wall.
    RectF overlap = cut;
    if (!rectIntersect(overlap, wall->getBox())) continue;
    for (const RectF& r : rectMinusRect(wall->getBox(), cut)) {
      // Strips of 3 units or less in either direction are dropped, so a cut can remove slightly
      // more than its rectangle.
      if (!(r.width > 3.0f && r.height > 3.0f)) continue;
      auto* piece = new WallBlock(wall->isLowWall());
      piece->setRect(r);
      // The parent is the wall cut just now, while the uncut rectangle is handed down. After a
      // second cut, a piece names the first piece as its parent but still the original wall as
      // uncut.
      piece->setParentRect(wall->getBox());
      piece->setUncutRect(wall->getUncutRect().width != 0.0f ? wall->getUncutRect()
                                                             : wall->getBox());
      piece->setCutTime(now);
      pieces.push_back(piece);
    }
    if (m_grid) {
      for (const CellRef& cell : wall->cells()) {
        if (cell.column < 0 || cell.column >= WallGrid::kMaxCells || cell.row < 0 ||
            cell.row >= WallGrid::kMaxCells)
          continue;
        std::vector<WallBlock*>& list = m_grid->cellList(cell);
        // The wall must leave the cell lists before it is deleted, or later queries would follow a
        // dead pointer.
        list.erase(std::remove(list.begin(), list.end(), wall), list.end());
      }
    }
    m_walls.erase(m_walls.begin() + static_cast<std::ptrdiff_t>(k));
    wall->cells().clear();
    // Deleted once the step is over, outside any walk of the wall list.
    if (manager != nullptr)
      wall->scheduleDelete();
    else
      delete wall;
  }
  // Closes the gaps left by the erased walls before addWall appends the pieces, so that list
  // indices match positions again for gatherWalls.
  renumber(0);
  for (WallBlock* piece : pieces) {
    piece->cells().clear();
    if (m_grid) {
      const CellRef c0 = m_grid->cellOf(piece->getBox().x, piece->getBox().y);
      const CellRef c1 = m_grid->cellOf(piece->getBox().right(), piece->getBox().bottom());
      const bool inside = c0.column >= 0 && c0.row >= 0 && c1.column < WallGrid::kMaxCells &&
                          c1.row < WallGrid::kMaxCells;
      // A piece outside the grid stays a wall; it is only left out of the cells.
      if (inside) {
        for (int c = c0.column; c <= c1.column; ++c) {
          for (int r = c0.row; r <= c1.row; ++r) {
            m_grid->cellList({c, r}).push_back(piece);
            piece->cells().push_back({c, r});
          }
        }
      }
    }
    addWall(piece);
  }
  if (manager != nullptr) {
    manager->wallsDirty = true;
    // Taken after the pieces have joined, so the hash describes the walls as they now stand.
    manager->wallHash = contentHash();
  }
  // Sight results found with the old walls no longer hold. The cache is cleared even when the cut
  // met no wall.
  LineOfSightCache::instance().clear();
}

void WallSet::cutCircle(float x, float y, float radius) {
  // The cut is the circle's bounding square, corners included: radius 60 at (100, 100) removes
  // (40, 40) to (160, 160).
  cutRect(x - radius, y - radius, 2.0f * radius, 2.0f * radius);
}

bool WallSet::anyWallOverlaps(const RectF& rect) const {
  return anyWallOverlapsExcept(rect, nullptr, false);
}

bool WallSet::anyWallOverlapsExcept(const RectF& rect, const WallBlock* ignored,
                                    bool skipLowWalls) const {
  // Walks the whole list and not the cells, so it also works while there is no grid.
  for (const WallBlock* wall : m_walls) {
    if (wall == ignored || (skipLowWalls && wall->isLowWall())) continue;
    RectF overlap = wall->getBox();
    if (rectIntersect(overlap, rect)) return true;
  }
  return false;
}

void WallSet::cropAndRecentre(float x, float y, float width, float height) {
  const RectF keep{x, y, width, height};
  dropGrid();
  std::vector<WallBlock*> kept;
  for (WallBlock* wall : m_walls) {
    RectF overlap = wall->getBox();
    // A wall that only partly overlaps the kept area stays whole; it is not trimmed to the edge.
    if (rectIntersect(overlap, keep))
      kept.push_back(wall);
    else
      delete wall;
  }
  // Up to here the list still holds pointers to the walls just deleted. The survivors rejoin
  // through addWall with new list indices and their old serials.
  m_walls.clear();
  // Moves the area's centre to the origin. For an area at (100, 200) of 400 by 300 the shift is
  // (-300, -350), so a wall at (120, 210) goes to (-180, -140).
  const float dx = -(x + width * 0.5f);
  const float dy = -(y + height * 0.5f);
  for (WallBlock* wall : kept) {
    RectF box = wall->getBox();
    box.x += dx;
    box.y += dy;
    wall->setRect(box);
    addWall(wall);
  }
}

// An edge of B takes part when it touches A, its end points on A's edges
// included: a cut whose edges run along the wall's edges (a door through the
// wall's full depth) keeps the wall on both sides of it.
std::vector<RectF> WallSet::rectMinusRect(const RectF& a, const RectF& b) {
  // No pieces come back when B covers A, but also when B misses A entirely, so callers must test
  // for an overlap first, as cutRect does.
  std::vector<RectF> pieces;
  const Vec2 p1{b.x, b.y};
  const Vec2 p2{b.x + b.width, b.y};
  const Vec2 p3{b.x, b.y + b.height};
  const Vec2 p4{b.x + b.width, b.y + b.height};
  const float aRight = a.x + a.width;
  const float aBottom = a.y + a.height;
  const float bRight = b.x + b.width;
  const float bBottom = b.y + b.height;
  // Side pieces span only the height A and B share, while those above and below take A's full
  // width, so pieces never overlap. Cutting (30, 40) of 20 by 10 from a 100 by 100 square at the
  // origin leaves 100 by 40 above, 50 by 10 right, 100 by 50 below and 30 by 10 left: 9800 of
  // 10000, with the 200 of the cut gone.
  const float sideTop = std::max(a.y, b.y);
  const float sideHeight = std::min(aBottom, bBottom) - sideTop;
  if (segmentTouchesRect(p1, p2, a, true) && a.width > 0.0f && b.y - a.y > 0.0f)
    pieces.push_back({a.x, a.y, a.width, b.y - a.y});
  if (segmentTouchesRect(p2, p4, a, true) && aRight - bRight > 0.0f && sideHeight > 0.0f)
    pieces.push_back({bRight, sideTop, aRight - bRight, sideHeight});
  if (segmentTouchesRect(p3, p4, a, true) && a.width > 0.0f && aBottom - bBottom > 0.0f)
    pieces.push_back({a.x, bBottom, a.width, aBottom - bBottom});
  if (segmentTouchesRect(p1, p3, a, true) && b.x - a.x > 0.0f && sideHeight > 0.0f)
    pieces.push_back({a.x, sideTop, b.x - a.x, sideHeight});
  return pieces;
}
