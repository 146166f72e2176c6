/*
 * Checks the PNG signature, then lets libpng's simplified API read the header and, once the size
 * is accepted, the pixels.
 */
#include "platform/gfx/ImageDecoder.h"

#include <png.h>

#include <cstring>

namespace gfx {

bool DecodeImage(const void* data, std::size_t size, DecodedImage_s& image, std::string& error) {
  image = DecodedImage_s{};
  // The size test comes first because png_sig_cmp reads eight bytes.
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  if (png.width == 0 || png.height == 0 || png.width > kMaxImageSize ||
      png.height > kMaxImageSize) {
    error = "image size out of range";
    png_image_free(&png);
    return false;
  }
  // The file's own format must be read here, before it is replaced by the wanted output format.
  image.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    image = DecodedImage_s{};
    return false;
  }
  return true;
}

}  // namespace gfx
