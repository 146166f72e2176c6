/*
 * Stores a list of turn records as one tagged, length-prefixed block and reads it back. Writing
 * sums the record sizes first, because the length goes out ahead of the data, and then writes
 * record after record. Reading copies the block's bytes into a buffer of its own and parses them
 * there, so a bad count cannot run into whatever follows the block. The format has no field
 * markers: writer and parser agree only by handling the same fields in the same order, and the
 * sizes TurnRecord declares have to agree with both.
 */
#include "game/sim/TurnRecordBlock.h"

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"

namespace {

// The order of the writes is the file format. A field added or moved here needs the same change in
// parseRecord or parseUnit and in the sizes behind fileSize, or the block's length no longer
// matches its contents.
void writeRecord(qvl::BinaryWriter_c& writer, const TurnRecord& record) {
  writer.WriteFloat(record.time);
  writer.WriteBool(record.kept);
  writer.WriteU32(static_cast<std::uint32_t>(record.units.size()));
  for (const TurnRecordUnit& unit : record.units) {
    writer.WriteU32(static_cast<std::uint32_t>(unit.id));
    for (float value : {unit.x, unit.y, unit.heading, unit.displayValue, unit.destX, unit.destY}) {
      writer.WriteFloat(value);
    }
    for (float value : unit.displayValues) writer.WriteFloat(value);
    writer.WriteU32(static_cast<std::uint32_t>(unit.displayNumber));
    writer.WriteBool(unit.displayFlag);
    for (float value : unit.moreDisplayValues) writer.WriteFloat(value);
    writer.WriteBool(unit.stateFlag);
    writer.WriteU32(static_cast<std::uint32_t>(unit.secondDisplayNumber));
    // The animation state varies in length, so its byte count goes first; parseUnit needs it to
    // size the buffer.
    writer.WriteU32(static_cast<std::uint32_t>(unit.animationState.size()));
    writer.WriteBytes(unit.animationState.data(),
                      static_cast<std::int32_t>(unit.animationState.size()));
  }
  writer.WriteU32(static_cast<std::uint32_t>(record.trails.size()));
  for (const TurnRecordTrail& trail : record.trails) {
    writer.WriteU32(static_cast<std::uint32_t>(trail.key));
    writer.WriteU32(static_cast<std::uint32_t>(trail.points.size()));
    for (const TurnRecordTrailPoint& point : trail.points) {
      // The stored order puts the first float last.
      writer.WriteU32(static_cast<std::uint32_t>(point.tag));
      writer.WriteFloat(point.values[1]);
      writer.WriteFloat(point.values[2]);
      writer.WriteFloat(point.values[3]);
      writer.WriteFloat(point.values[0]);
    }
  }
  writer.WriteU32(static_cast<std::uint32_t>(record.spots.size()));
  for (const TurnRecordSpot& spot : record.spots) {
    writer.WriteU32(static_cast<std::uint32_t>(spot.id));
    writer.WriteFloat(spot.x);
    writer.WriteFloat(spot.y);
    writer.WriteFloat(spot.z);
  }
}

// Reads the records of one block's bytes, checking every count against the
// bytes left.
class BlockParser {
 public:
  BlockParser(const std::uint8_t* bytes, std::uint32_t size)
      : m_stream(bytes, static_cast<std::int32_t>(size), false),
        m_reader(&m_stream, qvl::kLittleEndian),
        m_size(size) {}

  // Fills records one by one and stops at the first that fails. The caller must drop the vector on
  // false, since it may already hold the records read before the failure.
  bool parse(std::vector<std::unique_ptr<TurnRecord>>& records) {
    const std::uint32_t count = m_reader.ReadU32();
    // Checked before reserve, so a corrupt count is refused instead of causing a huge allocation.
    // The other counts below are tested before their resize for the same reason.
    if (!m_reader.IsOk() || !fits(count, TurnRecord::kFixedSize)) return false;
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto record = std::make_unique<TurnRecord>();
      if (!parseRecord(*record)) return false;
      records.push_back(std::move(record));
    }
    return true;
  }

 private:
  std::uint64_t left() const { return m_size - static_cast<std::uint64_t>(m_reader.Tell()); }
  // Dividing the bytes left, not multiplying the count, rules out overflow. With 100 bytes left
  // and entries of 16 bytes, 100 / 16 gives 6, so a count of 6 passes and 7 fails. A reader that
  // has already failed fits nothing, so a count from a failed read is not used.
  bool fits(std::uint64_t count, std::uint64_t each) const {
    return m_reader.IsOk() && count <= left() / each;
  }

  bool parseRecord(TurnRecord& record) {
    record.time = m_reader.ReadFloat();
    record.kept = m_reader.ReadBool();
    const std::uint32_t units = m_reader.ReadU32();
    if (!fits(units, TurnRecord::kUnitSize)) return false;
    record.units.resize(units);
    for (TurnRecordUnit& unit : record.units) {
      if (!parseUnit(unit)) return false;
    }
    const std::uint32_t trails = m_reader.ReadU32();
    if (!fits(trails, TurnRecord::kTrailSize)) return false;
    record.trails.resize(trails);
    for (TurnRecordTrail& trail : record.trails) {
      trail.key = static_cast<std::int32_t>(m_reader.ReadU32());
      const std::uint32_t points = m_reader.ReadU32();
      if (!fits(points, TurnRecord::kTrailPointSize)) return false;
      trail.points.resize(points);
      for (TurnRecordTrailPoint& point : trail.points) {
        point.tag = static_cast<std::int32_t>(m_reader.ReadU32());
        point.values[1] = m_reader.ReadFloat();
        point.values[2] = m_reader.ReadFloat();
        point.values[3] = m_reader.ReadFloat();
        point.values[0] = m_reader.ReadFloat();
      }
    }
    const std::uint32_t spots = m_reader.ReadU32();
    if (!fits(spots, TurnRecord::kSpotSize)) return false;
    record.spots.resize(spots);
    for (TurnRecordSpot& spot : record.spots) {
      spot.id = static_cast<std::int32_t>(m_reader.ReadU32());
      spot.x = m_reader.ReadFloat();
      spot.y = m_reader.ReadFloat();
      spot.z = m_reader.ReadFloat();
    }
    // The plain fields are read without a check of their own; a failed read shows up at the next
    // count or, for the last fields, here.
    return m_reader.IsOk();
  }

  bool parseUnit(TurnRecordUnit& unit) {
    unit.id = static_cast<std::int32_t>(m_reader.ReadU32());
    for (float* value :
         {&unit.x, &unit.y, &unit.heading, &unit.displayValue, &unit.destX, &unit.destY}) {
      *value = m_reader.ReadFloat();
    }
    for (float& value : unit.displayValues) value = m_reader.ReadFloat();
    unit.displayNumber = static_cast<std::int32_t>(m_reader.ReadU32());
    unit.displayFlag = m_reader.ReadBool();
    for (float& value : unit.moreDisplayValues) value = m_reader.ReadFloat();
    unit.stateFlag = m_reader.ReadBool();
    unit.secondDisplayNumber = static_cast<std::int32_t>(m_reader.ReadU32());
    const std::uint32_t length = m_reader.ReadU32();
    // The length is in bytes, hence an entry size of 1.
    if (!fits(length, 1)) return false;
    unit.animationState.resize(length);
    // An empty state is done without a read, as the data pointer of an empty vector may be null.
    return length == 0 ||
           m_reader.ReadBytes(unit.animationState.data(), static_cast<std::int32_t>(length));
  }

  // The reader holds the stream's address, so the stream has to be declared, and thereby
  // constructed, before it.
  qvl::MemStream_c m_stream;
  qvl::BinaryReader_c m_reader;
  std::uint64_t m_size;
};

}  // namespace

bool writeTurnRecordBlock(qvl::BinaryWriter_c& writer, const TurnRecordList* records,
                          bool writeEmpty) {
  const bool empty = writeEmpty || !records;
  // The length covers the count field and the records but not the tag or itself. Two records of
  // 100 and 60 bytes give 4 + 160 = 164; an empty block gives 4.
  std::uint64_t size = 4;
  if (!empty) {
    for (std::size_t i = 0; i < records->count(); ++i) size += records->at(i)->fileSize();
  }
  // Tested before the first write, so a list that is too large leaves nothing half written in the
  // stream.
  if (size > std::numeric_limits<std::uint32_t>::max()) return false;
  writer.WriteU32(kTurnRecordBlockTag);
  writer.WriteU32(static_cast<std::uint32_t>(size));
  writer.WriteU32(empty ? 0 : static_cast<std::uint32_t>(records->count()));
  if (!empty) {
    for (std::size_t i = 0; i < records->count(); ++i) writeRecord(writer, *records->at(i));
  }
  return writer.IsOk();
}

bool readTurnRecordBlock(qvl::BinaryReader_c& reader, TurnRecordList* records, bool keep) {
  const std::uint32_t tag = reader.ReadU32();
  const std::uint32_t size = reader.ReadU32();
  if (!reader.IsOk()) return false;
  const std::int64_t left = reader.GetSize() - reader.Tell();
  // The size must lie within the bytes left in the stream before the buffer is allocated, and
  // within a signed 32-bit value because the read calls and the memory stream take their length as
  // one.
  if (left < 0 || size > static_cast<std::uint64_t>(left) ||
      size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  // A block of another kind counts as success if it can be skipped; the list stays as it was.
  if (tag != kTurnRecordBlockTag) return reader.Skip(static_cast<std::int64_t>(size));
  std::vector<std::uint8_t> bytes(size);
  if (size > 0 && !reader.ReadBytes(bytes.data(), static_cast<std::int32_t>(size))) return false;
  // Records gather in a local vector and reach the list only after the whole block has parsed.
  // Parsing also happens when keep is false, so a damaged block is reported either way.
  std::vector<std::unique_ptr<TurnRecord>> read;
  if (!BlockParser(bytes.data(), size).parse(read)) return false;
  if (keep && records && !read.empty()) records->replaceAll(std::move(read));
  return true;
}
