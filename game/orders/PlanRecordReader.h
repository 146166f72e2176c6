// PlanRecordReader: the reading side of a plan record. It wraps the binary
// reader with the encounter's format version and stops a record at the first
// failure: a read that fell short, a count that cannot fit the bytes left, or
// a kind or type code that names no class. The first failure is kept as a
// message naming the record and what was wrong.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/io/BinaryReader.h"
#include "platform/script/StringTable.h"

class PlanRecordReader {
 public:
  // Version gates of the plan record.
  static constexpr std::int32_t kWaypointStateVersion = 7;  // waypoint state, autoAdded
  static constexpr std::int32_t kHiddenFlagVersion = 11;
  static constexpr std::int32_t kSerialVersion = 18;

  PlanRecordReader(qvl::BinaryReader_c& reader, std::int32_t version)
      : m_reader(reader), m_version(version) {}

  qvl::BinaryReader_c& reader() { return m_reader; }
  std::int32_t version() const { return m_version; }
  bool hasWaypointState() const { return m_version >= kWaypointStateVersion; }
  bool hasHiddenFlag() const { return m_version >= kHiddenFlagVersion; }
  bool hasSerials() const { return m_version >= kSerialVersion; }

  // The smallest records at this version, for checking counts.
  std::int64_t minEdgeSize() const;
  std::int64_t minOrderSize() const;
  static constexpr std::int64_t kMinStackSize = 12;

  // False, and the failure noted, when the reads so far fell short.
  bool readsOk(const char* what);
  // False, and the failure noted, when count records of at least minSize
  // bytes cannot fit the bytes left in the stream.
  bool countFits(std::uint32_t count, std::int64_t minSize, const char* what);
  // Name the part of the record being read, for the failure message; each
  // level clears the ones below it.
  void atEdge(std::uint32_t index) {
    m_edge = static_cast<std::int64_t>(index);
    m_stack = m_order = -1;
  }
  void atStack(std::uint32_t index) {
    m_stack = static_cast<std::int64_t>(index);
    m_order = -1;
  }
  void atOrder(std::uint32_t index) { m_order = static_cast<std::int64_t>(index); }
  // Notes a failure (only the first one is kept) and returns false.
  bool fail(const std::string& message);

  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }

  // A str8, interned.
  StringTableEntry readName();

 private:
  qvl::BinaryReader_c& m_reader;
  std::int32_t m_version;
  std::int64_t m_edge = -1;
  std::int64_t m_stack = -1;
  std::int64_t m_order = -1;
  std::string m_error;
};
