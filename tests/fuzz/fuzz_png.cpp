// deps: vorsk_platform_gfx
// PNG files from outside through the platform's image decoder: a damaged
// file or one beyond the size limits is refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodedImage_s image;
  std::string error;
  if (gfx::DecodeImage(data, size, image, error) &&
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    __builtin_trap();
  }
  return 0;
}
