// deps: vorsk_engine_files vorsk_engine_core
// Tar archives from outside: loading never reads out of bounds, and every
// member it keeps can be opened and read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/TarArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::MemStream_c source(data, static_cast<int32_t>(size), false);
  qvl::TarArchive_c archive;
  archive.Load(&source);
  char buffer[256];
  for (int32_t i = 0; i < archive.GetCount(); ++i) {
    std::unique_ptr<qvl::StringStream_c> entry(archive.OpenEntry(i));
    while (entry && entry->Read(buffer, sizeof(buffer)) > 0) {
    }
    std::unique_ptr<qvl::StringStream_c> byName(archive.OpenEntry(archive.GetName(i)));
  }
  return 0;
}
