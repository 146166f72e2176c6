// Reads an effect image list: XML text of top-level "Image" elements, each
// with a "Name" (its FNV-1 hash is the image's key) and the "Path" of a 24-
// or 32-bit TGA file read through the mount manager.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/RgbaImage.h"

namespace qvl {

struct VfxImageEntry_s {
  std::uint32_t hash = 0;
  std::unique_ptr<RgbaImage_c> image;
};

// The images of the list named fileName, in file order. False when the text
// is not well-formed XML. An entry without "Name" or "Path", or whose file
// cannot be read as a 24- or 32-bit TGA image, is skipped; each refusal
// writes one debug-log line naming the list and the reason.
bool LoadVfxImageList(const char* fileName, const char* text, std::vector<VfxImageEntry_s>& images);

}  // namespace qvl
