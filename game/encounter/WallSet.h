// WallSet: the wall blocks of a map or world, in order, with an optional
// spatial grid over the game zone. Walls can be cut: the rectangle removed
// from the walls it overlaps leaves up to four pieces that replace them at the
// end of the list. The set writes and reads the wall records of encounter
// files and hands its wall edges to the presentation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/encounter/PlaneTypes.h"

namespace qvl {
class BinaryReader_c;
class BinaryWriter_c;
}  // namespace qvl

class WallBlock;
class WallGrid;
class WorldState;

// What the wall renderer is given of one wall: sixteen 32-bit values, the
// current box, the reference (parent) and base (uncut) rectangles, each with
// the height class (1 low, 2 full), and the bits of the cut time.
struct WallRenderRecord {
  std::int32_t box[4];
  std::int32_t heightClass;
  std::int32_t parent[4];
  std::int32_t parentHeightClass;
  std::int32_t uncut[4];
  std::int32_t uncutHeightClass;
  std::uint32_t cutTimeBits;
};

class WallSet {
 public:
  // The smallest record (one ending at its end flag) in bytes.
  static constexpr std::int64_t kShortRecordBytes = 19;

  WallSet();
  WallSet(const WallSet& other);
  WallSet& operator=(const WallSet&) = delete;
  ~WallSet();

  std::vector<WallBlock*>& getWalls() { return m_walls; }
  const std::vector<WallBlock*>& getWalls() const { return m_walls; }
  const WallGrid* getGrid() const { return m_grid.get(); }
  // Appends a wall (the set owns it from now on); a wall without a serial
  // gets the set's next one.
  void addWall(WallBlock* wall);
  // Deletes the wall at that place (the later walls move up one) and drops
  // the grid, which listed it.
  void deleteWallAt(std::size_t index);

  // u32 count, then every wall record.
  bool write(qvl::BinaryWriter_c& writer) const;
  // Replaces the walls by the records read. A count larger than the bytes
  // left could hold, or a failed read, leaves the set empty and answers false.
  bool read(qvl::BinaryReader_c& reader);
  // Deletes every wall and the grid; hands an empty edge list on.
  void clearAndNotify();
  // FNV-1 over the wall boxes in order.
  std::uint32_t contentHash() const;
  // Hands the wall edges to the presentation when the match shows this set.
  void publishMesh() const;
  // The edge records of every wall, in order.
  std::vector<WallRenderRecord> buildEdges() const;
  // Replaces walls and grid by copies of the source's.
  void copyFrom(const WallSet& source);
  // Builds a grid over the rectangle with the world whose walls this set is.
  // An empty or malformed rectangle builds none (and drops the old grid).
  void buildGrid(float x, float y, float width, float height, WorldState& world);
  void dropGrid();
  // Cuts the rectangle out of every wall it overlaps.
  void cutRect(float x, float y, float width, float height);
  void cutCircle(float x, float y, float radius);
  bool anyWallOverlaps(const RectF& rect) const;
  bool anyWallOverlapsExcept(const RectF& rect, const WallBlock* ignored, bool skipLowWalls) const;
  // Keeps the walls overlapping the rectangle, moved so that its centre is the
  // origin; deletes the others and drops the grid.
  void cropAndRecentre(float x, float y, float width, float height);
  // A with B removed, as up to four rectangles (top, right, bottom, left).
  static std::vector<RectF> rectMinusRect(const RectF& a, const RectF& b);

 private:
  void deleteWalls();
  void renumber(std::size_t from);

  std::vector<WallBlock*> m_walls;
  std::unique_ptr<WallGrid> m_grid;
  // The serial the next new wall gets; back to 0 when the set is emptied.
  int m_nextSerial = 0;
};

// The process-wide wall heights ("setWallHeights").
float getTallWallHeight();
float getLowWallHeight();
void setWallHeights(float tall, float low);
