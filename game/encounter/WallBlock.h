// WallBlock: one axis-aligned wall rectangle of the map (its world-object box),
// full height or low (cover, windows). A piece made by a cut remembers the
// rectangle it was cut from, the uncut wall it descends from and the time of
// the cut; the grid cells that list it are kept in `cells`.
#pragma once

#include <vector>

#include "game/encounter/WorldObject.h"

class WallBlock : public WorldObject {
  DECLARE_WORLD_OBJECT_CLASS(WallBlock)

 public:
  explicit WallBlock(bool lowWall = false);
  WallBlock(const WallBlock& other) = default;

  // Reads one wall record; the cut history and the protected flag start
  // clear. Null when the record is cut short or its box is not usable.
  static WallBlock* readNew(qvl::BinaryReader_c& reader);

  // The wall record (little-endian): box, low flag, reserved, end flag, cut
  // time, uncut rectangle, trailer; 40 bytes, or 19 when the end flag is 1.
  // A record whose box is not a usable rectangle is refused.
  bool write(qvl::BinaryWriter_c& writer) const override;
  bool read(qvl::BinaryReader_c& reader) override;

  // Copies the low flag and the cut history of another wall.
  void copyCutHistoryFrom(const WallBlock& source);

  bool isLowWall() const { return m_lowWall; }
  void setLowWall(bool low) { m_lowWall = low; }
  bool isProtected() const { return m_protectedWall; }
  void setProtected(bool value) { m_protectedWall = value; }
  const RectF& getUncutRect() const { return m_uncutRect; }
  void setUncutRect(const RectF& rect) { m_uncutRect = rect; }
  const RectF& getParentRect() const { return m_parentRect; }
  void setParentRect(const RectF& rect) { m_parentRect = rect; }
  float getCutTime() const { return m_cutTime; }
  void setCutTime(float time) { m_cutTime = time; }
  std::vector<CellRef>& cells() { return m_cells; }
  const std::vector<CellRef>& cells() const { return m_cells; }
  // The wall's place in its wall set's list (kept by the set).
  int getListIndex() const { return m_listIndex; }
  void setListIndex(int index) { m_listIndex = index; }
  // The wall's number in its wall set, given when it joins the set and kept
  // while cuts renumber the list (a copy keeps it); -1 before it joins.
  int getSerial() const { return m_serial; }
  void setSerial(int serial) { m_serial = serial; }
  // Sets the box and centres the position on it; a rectangle with NaN,
  // infinite or negative values is refused (false, nothing changes).
  bool setRect(const RectF& rect);
  // Clears the cut history and the protected flag (a wall read from a file).
  void clearHistory();

 private:
  bool m_lowWall = false;
  bool m_protectedWall = false;
  RectF m_uncutRect;
  RectF m_parentRect;
  std::vector<CellRef> m_cells;
  float m_cutTime = 0.0f;
  int m_listIndex = 0;
  int m_serial = -1;
};
