// deps: vorsk_game_sim
// Encounter files from outside: every version's reader stays inside the
// bytes, a damaged file leaves the encounter empty, and what a file reads
// as writes back to bytes that read and write again unchanged. (A file cut
// short by a true end byte keeps a zero turn length and seed, which read
// back as their defaults, so the comparison starts after one pass.)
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
  qvl::StringStream_c pass;
  if (!readAndWrite(data, size, pass)) return 0;
  qvl::StringStream_c first;
  if (!readAndWrite(pass.GetData(), static_cast<size_t>(pass.GetSize()), first)) std::abort();
  qvl::StringStream_c second;
  if (!readAndWrite(first.GetData(), static_cast<size_t>(first.GetSize()), second)) std::abort();
  if (first.GetSize() != second.GetSize() ||
      std::memcmp(first.GetData(), second.GetData(), static_cast<size_t>(first.GetSize())) != 0) {
    std::abort();
  }
  return 0;
}
