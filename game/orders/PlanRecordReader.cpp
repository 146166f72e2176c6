#include "game/orders/PlanRecordReader.h"

std::int64_t PlanRecordReader::minEdgeSize() const {
  // Kind, then the smaller body (a waypoint edge: time, x, y, the optional
  // state and serial) and an empty stack block.
  return 4 + 12 + (hasWaypointState() ? 4 : 0) + (hasSerials() ? 4 : 0) + 4;
}

std::int64_t PlanRecordReader::minOrderSize() const {
  return 4 + (hasWaypointState() ? 1 : 0) + (hasHiddenFlag() ? 1 : 0);
}

bool PlanRecordReader::readsOk(const char* what) {
  if (failed()) return false;
  if (m_reader.IsOk()) return true;
  return fail(std::string(what) + " is cut short");
}

bool PlanRecordReader::countFits(std::uint32_t count, std::int64_t minSize, const char* what) {
  if (failed()) return false;
  const std::int64_t size = m_reader.GetSize();
  // A stream of unknown size is read record by record and stops where it ends.
  if (size < 0) return true;
  const std::int64_t left = size - m_reader.Tell();
  if (static_cast<std::int64_t>(count) * minSize <= left) return true;
  return fail(std::string(what) + " count " + std::to_string(count) + " exceeds the " +
              std::to_string(left) + " bytes left");
}

bool PlanRecordReader::fail(const std::string& message) {
  if (!m_error.empty()) return false;
  m_error = "plan record: ";
  if (m_edge >= 0) m_error += "edge " + std::to_string(m_edge) + ": ";
  if (m_stack >= 0) m_error += "stack " + std::to_string(m_stack) + ": ";
  if (m_order >= 0) m_error += "order " + std::to_string(m_order) + ": ";
  m_error += message;
  return false;
}

StringTableEntry PlanRecordReader::readName() {
  char buffer[256];
  m_reader.ReadShortString(buffer);
  return StringTable::insert(buffer);
}
