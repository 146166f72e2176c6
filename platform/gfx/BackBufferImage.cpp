/*
 * Chains read-back, PNG encoding and a file write, stopping at the first step that fails. The
 * image is complete in memory before a file is created, so the earlier failures leave nothing to
 * remove.
 */
#include "platform/gfx/BackBufferImage.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gfx/BackBufferReadBack.h"
#include "platform/gfx/ImageEncoder.h"

namespace gfx {

bool WriteBackBufferImage(Device& device, const std::string& path, std::string& error) {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
  if (!ReadBackBuffer(device, width, height, bgra)) {
    error = "the frame cannot be read back from this graphics device";
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!EncodePng(width, height, bgra.data(), png, error)) return false;
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    error = "cannot be written";
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Closing comes first in the test so that the file is closed even after a short write, and so
  // that an error in flushing buffered bytes also prevents the rename.
  if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
    error = "cannot be written";
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace gfx
