// deps: vorsk_game_match
// The turn-record block of an encounter file: every count is bounded by the
// block, and records that were read write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/sim/TurnRecordBlock.h"

namespace {

void write(const TurnRecordList& records, qvl::StringStream_c& out) {
  qvl::BinaryWriter_c writer(&out, qvl::kLittleEndian);
  if (!writeTurnRecordBlock(writer, &records, false)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  TurnRecordList records;
  if (!readTurnRecordBlock(reader, &records, true) || records.count() == 0) return 0;
  qvl::StringStream_c first;
  write(records, first);
  qvl::MemStream_c again(first.GetData(), static_cast<int32_t>(first.GetSize()), false);
  qvl::BinaryReader_c rereader(&again, qvl::kLittleEndian);
  TurnRecordList back;
  if (!readTurnRecordBlock(rereader, &back, true) || rereader.Tell() != first.GetSize())
    std::abort();
  qvl::StringStream_c second;
  write(back, second);
  if (second.GetSize() != first.GetSize() ||
      std::memcmp(first.GetData(), second.GetData(), static_cast<size_t>(first.GetSize())) != 0) {
    std::abort();
  }
  return 0;
}
