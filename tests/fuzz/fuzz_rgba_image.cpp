// deps: vorsk_engine_graphics vorsk_engine_core
// TGA files read into an RGBA image: a damaged or short file leaves the image
// empty without reading past the data or sizing memory by a damaged field.
#include <cstddef>
#include <cstdint>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/RgbaImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  qvl::MemStream_c stream(data, static_cast<int32_t>(size), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  qvl::RgbaImage_c image;
  if (image.Read(reader) && image.GetPixelCount() != image.GetWidth() * image.GetHeight()) {
    __builtin_trap();
  }
  return 0;
}
