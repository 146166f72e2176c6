/*
 * Writes a PNG into memory through libpng in two passes, one for the size and one for the bytes.
 */
#include "platform/gfx/ImageEncoder.h"

#include <png.h>

namespace gfx {

bool EncodePng(int width, int height, const std::uint8_t* bgra, std::vector<std::uint8_t>& file,
               std::string& error) {
  file.clear();
  if (width <= 0 || height <= 0 || !bgra) {
    error = "the image is empty";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no output buffer libpng only reports in size how many bytes the file needs.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, bgra, 0, nullptr)) {
    file.resize(size);
    if (png_image_write_to_memory(&image, file.data(), &size, 0, bgra, 0, nullptr)) {
      // The second call sets size to the bytes it wrote.
      file.resize(size);
      return true;
    }
  }
  error = image.message[0] ? image.message : "libpng refused the image";
  png_image_free(&image);
  file.clear();
  return false;
}

}  // namespace gfx
