/*
 * Stores a wall rectangle with its cut history and moves both to and from the binary record. A new
 * wall from a stream goes through readNew, which reads the record and then clears the history,
 * while read on its own keeps it. Both read and setRect keep the position at the box's centre.
 */
#include "game/encounter/WallBlock.h"

#include <new>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"

IMPLEMENT_WORLD_OBJECT_CLASS(WallBlock, WorldObject)

WallBlock::WallBlock(bool lowWall) : m_lowWall(lowWall) {}

WallBlock* WallBlock::readNew(qvl::BinaryReader_c& reader) {
  WallBlock* wall = new (std::nothrow) WallBlock(false);
  if (wall == nullptr) return nullptr;
  if (!wall->read(reader)) {
    delete wall;
    return nullptr;
  }
  // The cut time and uncut rectangle just read are dropped here, so a wall from a file counts as
  // never cut.
  wall->clearHistory();
  return wall;
}

bool WallBlock::write(qvl::BinaryWriter_c& writer) const {
  writer.WriteFloat(m_box.x);
  writer.WriteFloat(m_box.y);
  writer.WriteFloat(m_box.width);
  writer.WriteFloat(m_box.height);
  writer.WriteBool(m_lowWall);
  writer.WriteBool(false);  // reserved
  writer.WriteBool(false);  // end flag: a full record follows
  writer.WriteFloat(m_cutTime);
  writer.WriteFloat(m_uncutRect.x);
  writer.WriteFloat(m_uncutRect.y);
  writer.WriteFloat(m_uncutRect.width);
  writer.WriteFloat(m_uncutRect.height);
  writer.WriteBool(true);  // trailer
  return writer.IsOk();
}

bool WallBlock::read(qvl::BinaryReader_c& reader) {
  m_box.x = reader.ReadFloat();
  m_box.y = reader.ReadFloat();
  m_box.width = reader.ReadFloat();
  m_box.height = reader.ReadFloat();
  m_lowWall = reader.ReadBool();
  reader.ReadBool();  // reserved
  const bool endsHere = reader.ReadBool();
  // The short form leaves the cut fields as they were before the read.
  if (!endsHere) {
    m_cutTime = reader.ReadFloat();
    m_uncutRect.x = reader.ReadFloat();
    m_uncutRect.y = reader.ReadFloat();
    m_uncutRect.width = reader.ReadFloat();
    m_uncutRect.height = reader.ReadFloat();
    // The record has no parent rectangle, so the uncut one stands in for it.
    m_parentRect = m_uncutRect;
    reader.ReadBool();  // trailer
  }
  if (!m_box.isWellFormed()) {
    m_box = RectF{};
    return false;
  }
  m_position = {m_box.x + m_box.width * 0.5f, m_box.y + m_box.height * 0.5f};
  // Both positions are set together, so the wall does not appear to have moved.
  m_previousPosition = m_position;
  return reader.IsOk();
}

void WallBlock::copyCutHistoryFrom(const WallBlock& source) {
  // The box, protected flag, cells, list index and serial stay this wall's own.
  m_lowWall = source.m_lowWall;
  m_uncutRect = source.m_uncutRect;
  m_parentRect = source.m_parentRect;
  m_cutTime = source.m_cutTime;
}

void WallBlock::clearHistory() {
  m_protectedWall = false;
  m_uncutRect = RectF{};
  m_parentRect = RectF{};
  m_cutTime = 0.0f;
}

bool WallBlock::setRect(const RectF& rect) {
  if (!rect.isWellFormed()) return false;
  m_box = rect;
  m_position = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  m_previousPosition = m_position;
  return true;
}
