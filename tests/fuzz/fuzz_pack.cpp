// deps: vorsk_engine_files vorsk_engine_core
// Pack files from outside: the input is split into an index file and a data
// file; loading them and opening entries never reads out of bounds nor sizes
// memory by a damaged field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/PackFile.h"

namespace {

void put(const char* path, const uint8_t* bytes, size_t size) {
  std::unique_ptr<qvl::Stream_c> stream(
      qvl::MountManager_c::GetInstance()->OpenWrite(path, false, 0));
  if (stream) stream->Write(bytes, static_cast<int32_t>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Layout: one flag byte (bit 0: load into memory), a 16-bit index length,
  // the index, then the data file.
  if (size < 3 || size > 0x7FFFFFFF) return 0;
  qvl::MountManager_c::Create();
  const bool intoMemory = data[0] & 1;
  size_t indexSize = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
  data += 3;
  size -= 3;
  if (indexSize > size) indexSize = size;
  put("memory:fuzz.pkiwin", data, indexSize);
  put("memory:fuzz.pkdwin", data + indexSize, size - indexSize);

  qvl::PackFile_c pack("memory:fuzz", intoMemory);
  // Every word of the index may be a hash; try the ones a record could hold.
  char buffer[512];
  for (size_t offset = 12; offset + 4 <= indexSize && offset < 12 + 64 * 16; offset += 4) {
    uint32_t hash;
    std::memcpy(&hash, data + offset, 4);
    std::unique_ptr<qvl::Stream_c> entry(pack.OpenEntry(hash));
    if (!entry) continue;
    entry->Seek(entry->GetSize() / 2, 0);
    while (entry->Read(buffer, sizeof(buffer)) > 0) {
    }
    entry->ReadAt(buffer, sizeof(buffer), 0);
  }
  pack.Exists("main.cs");
  return 0;
}
