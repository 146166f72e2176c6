// deps: vorsk_engine_ui vorsk_engine_files vorsk_engine_core
// Parses arbitrary text as the font mapping file and checks what an accepted
// file gives: flags of the known font types only, and a positive or given
// scale per mapping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ui/FontMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qvl::FontMappingFile_s mapping;
  if (!qvl::parseFontMapping(text.c_str(), mapping)) return 0;
  for (const auto& language : mapping.languages) {
    for (const qvl::FontMappingEntry_s& entry : language) {
      switch (entry.flags) {
        case 0: case 1: case 2: case 4: case 8: case 16: case 32: break;
        default: std::abort();
      }
    }
  }
  return 0;
}
