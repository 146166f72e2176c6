// deps: vorsk_engine_graphics vorsk_engine_files vorsk_engine_core vorsk_platform_gfx
// TGA files from outside, through the texture's stream load.
#include "tests/fuzz/TextureStreamFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzTextureStream(data, size, qvl::Texture_c::kFileTga);
}
