// deps: vorsk_game_sim
// Encounter files from outside: every version's reader stays inside the
// bytes, a damaged file leaves the encounter empty, and a file that reads
// writes back to bytes that read and write again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"

namespace {

bool readAndWrite(const uint8_t* data, size_t size, qvl::StringStream_c& out) {
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  Encounter encounter;
  if (!encounter.read(stream, false, false, true)) {
    if (!encounter.getTriggers().empty() || !encounter.getWorldObjects().empty()) std::abort();
    return false;
  }
  qvl::BinaryWriter_c writer(&out, qvl::kLittleEndian);
  if (!encounter.write(writer)) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::StringStream_c first;
  if (!readAndWrite(data, size, first)) return 0;
  qvl::StringStream_c second;
  if (!readAndWrite(first.GetData(), static_cast<size_t>(first.GetSize()), second)) std::abort();
  if (first.GetSize() != second.GetSize() ||
      std::memcmp(first.GetData(), second.GetData(), static_cast<size_t>(first.GetSize())) != 0) {
    std::abort();
  }
  return 0;
}
