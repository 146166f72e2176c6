#include "tools/vorsk-tex/Fixtures.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "game/presentation/effects/ExplosionFrames.h"
#include "tools/vorsk-tex/DxtEncoder.h"

namespace vorsk_tex {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes Pattern(int width, int height, int seed = 0) {
  Bytes pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      PatternPixel(x + seed, y, pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4);
    }
  }
  return pixels;
}

// ---- DDS ----------------------------------------------------------------

struct DdsHeader_s {
  std::uint32_t flags = 0x1007;  // caps, height, width, pixel format
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t mipMaps = 0;
  std::uint32_t pixelFlags = 0;
  std::uint32_t fourCc = 0;
  std::uint32_t rgbBits = 0;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
  std::uint32_t caps = 0x1000;
  std::uint32_t caps2 = 0;
};

// The header of an uncompressed 32-bit ARGB image of the size.
DdsHeader_s Argb32Header(std::uint32_t width, std::uint32_t height) {
  DdsHeader_s h;
  h.width = width;
  h.height = height;
  h.pixelFlags = 0x41;
  h.rgbBits = 32;
  h.masks[0] = 0xFF0000;
  h.masks[3] = 0xFF000000;
  return h;
}

Bytes DdsFile(const DdsHeader_s& h, const Bytes& data) {
  Bytes out = {'D', 'D', 'S', ' '};
  Put32(out, 124);
  Put32(out, h.flags | (h.mipMaps ? 0x20000u : 0u));
  Put32(out, h.height);
  Put32(out, h.width);
  Put32(out, 0);  // pitch or linear size
  Put32(out, 0);  // depth
  Put32(out, h.mipMaps);
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  Put32(out, h.pixelFlags);
  Put32(out, h.fourCc);
  Put32(out, h.rgbBits);
  for (std::uint32_t mask : h.masks) Put32(out, mask);
  Put32(out, h.caps);
  Put32(out, h.caps2);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

constexpr std::uint32_t FourCc(const char* code) {
  return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
         static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

// The pattern of one level packed by bytes per pixel from its BGRA bytes
// (1: the green byte; 2: two bytes of a 16-bit pixel; 3: blue, green, red;
// 4: all four).
Bytes Packed(int width, int height, int bytesPerPixel, int seed = 0) {
  const Bytes pixels = Pattern(width, height, seed);
  Bytes out;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    for (int b = 0; b < bytesPerPixel; ++b) {
      out.push_back(bytesPerPixel == 1 ? pixels[i + 1] : pixels[i + static_cast<std::size_t>(b)]);
    }
  }
  return out;
}

// An uncompressed DDS of one level with the flags, bits and masks.
Bytes UncompressedDds(std::uint32_t pixelFlags, std::uint32_t bits, std::uint32_t red,
                      std::uint32_t alpha) {
  DdsHeader_s h;
  h.width = 4;
  h.height = 4;
  h.pixelFlags = pixelFlags;
  h.rgbBits = bits;
  h.masks[0] = red;
  h.masks[3] = alpha;
  return DdsFile(h, Packed(4, 4, static_cast<int>(bits ? bits / 8 : 1)));
}

// A DXT file of a mip chain down to 1 x 1.
Bytes DxtDds(int variant, int size) {
  DdsHeader_s h;
  h.width = static_cast<std::uint32_t>(size);
  h.height = static_cast<std::uint32_t>(size);
  h.pixelFlags = 0x4;
  const char code[5] = {'D', 'X', 'T', static_cast<char>('0' + variant), 0};
  h.fourCc = FourCc(code);
  h.caps |= 0x400008;  // mip map, complex
  Bytes data;
  int levels = 0;
  for (int s = size; s >= 1; s /= 2, ++levels) {
    const Bytes level = EncodeDxt(Pattern(s, s, levels), s, s, variant);
    data.insert(data.end(), level.begin(), level.end());
  }
  h.mipMaps = static_cast<std::uint32_t>(levels);
  return DdsFile(h, data);
}

// A 32-bit cube of 4 x 4 faces with two levels; each face shows the
// pattern moved by its number.
Bytes CubeDds(std::uint32_t faceBits) {
  DdsHeader_s h = Argb32Header(4, 4);
  h.caps |= 0x400008;
  h.caps2 = 0x200 | faceBits;
  h.mipMaps = 2;
  Bytes data;
  for (int face = 0; face < 6; ++face) {
    for (int s = 4; s >= 2; s /= 2) {
      const Bytes level = Packed(s, s, 4, face * 16);
      data.insert(data.end(), level.begin(), level.end());
    }
  }
  return DdsFile(h, data);
}

Bytes VolumeDds() {
  DdsHeader_s h = Argb32Header(4, 4);
  h.caps |= 0x8;
  h.caps2 = 0x200000;
  return DdsFile(h, Packed(4, 4, 4));
}

// A 24-bit DDS with three levels.
Bytes Rgb24Dds() {
  DdsHeader_s h;
  h.width = 4;
  h.height = 4;
  h.pixelFlags = 0x40;
  h.rgbBits = 24;
  h.masks[0] = 0xFF0000;
  h.mipMaps = 3;
  Bytes data;
  for (int s = 4; s >= 1; s /= 2) {
    const Bytes level = Packed(s, s, 3, s);
    data.insert(data.end(), level.begin(), level.end());
  }
  return DdsFile(h, data);
}

// ---- TGA ----------------------------------------------------------------

struct TgaHeader_s {
  int mapType = 0;
  int imageType = 2;
  int mapLength = 0;
  int mapBits = 0;
  int width = 4;
  int height = 4;
  int bits = 32;
  int descriptor = 0x20;
};

Bytes TgaFile(const TgaHeader_s& h, const Bytes& map, const Bytes& pixels) {
  Bytes out;
  out.push_back(0);  // no id field
  out.push_back(static_cast<std::uint8_t>(h.mapType));
  out.push_back(static_cast<std::uint8_t>(h.imageType));
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(h.mapLength));
  out.push_back(static_cast<std::uint8_t>(h.mapBits));
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(h.width));
  Put16(out, static_cast<std::uint32_t>(h.height));
  out.push_back(static_cast<std::uint8_t>(h.bits));
  out.push_back(static_cast<std::uint8_t>(h.descriptor));
  out.insert(out.end(), map.begin(), map.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// The pattern in file order: bottom row first unless the descriptor sets
// the top-left origin.
Bytes TgaPixels(int width, int height, int bytesPerPixel, int descriptor) {
  const Bytes top = Packed(width, height, bytesPerPixel);
  if (descriptor & 0x20) return top;
  Bytes out;
  const std::size_t row = static_cast<std::size_t>(width) * bytesPerPixel;
  for (int y = height - 1; y >= 0; --y) {
    out.insert(out.end(), top.begin() + static_cast<std::ptrdiff_t>(row * y),
               top.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
  }
  return out;
}

// A colour map of entries from the pattern's first row (entry i is the
// pattern at (i, 0)), and the indices i = (x + 4y) mod entries.
Bytes ColourMap(int entries, int entryBytes) {
  return Packed(entries, 1, entryBytes);
}

Bytes MappedTga(int indexBits, int imageType) {
  TgaHeader_s h;
  h.mapType = 1;
  h.imageType = imageType;
  h.mapLength = indexBits == 4 ? 16 : 256;
  h.mapBits = 24;
  h.bits = indexBits;
  Bytes indices;
  for (int i = 0; i < 16; ++i) {
    const int index = (i * 5) % h.mapLength;
    if (indexBits == 8) {
      indices.push_back(static_cast<std::uint8_t>(index));
    } else if (i % 2 == 0) {
      indices.push_back(static_cast<std::uint8_t>(index));
    } else {
      indices.back() = static_cast<std::uint8_t>(indices.back() | index << 4);
    }
  }
  if (imageType == 9) {
    // One literal packet of all sixteen indices.
    indices.insert(indices.begin(), 15);
  }
  return TgaFile(h, ColourMap(h.mapLength, 3), indices);
}

// Run-length true colour: a run of four, then literals, then a run that
// overruns the image when overrun is set.
Bytes RunLengthTga(bool overrun) {
  TgaHeader_s h;
  h.imageType = 10;
  const Bytes pixels = Packed(4, 4, 4);
  Bytes data;
  data.push_back(0x83);  // four times the first pixel
  data.insert(data.end(), pixels.begin(), pixels.begin() + 4);
  data.push_back(overrun ? 7 : 11);  // literals
  const int literals = overrun ? 8 : 12;
  data.insert(data.end(), pixels.begin() + 16, pixels.begin() + 16 + literals * 4);
  if (overrun) {
    data.push_back(0xFF);  // 128 repeats, of which four fit
    data.insert(data.end(), pixels.begin() + 48, pixels.begin() + 52);
  }
  return TgaFile(h, {}, data);
}

// ---- PNG ----------------------------------------------------------------

Bytes PngFile(int width, int height, bool alpha) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  const Bytes pixels = Packed(width, height, alpha ? 4 : 3);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

Bytes Truncated(Bytes bytes, std::size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

Bytes WithWord(Bytes bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// A size x size image in file order (top row first) of the soft round spot
// the effects draw with: strength 1 at the centre falling to 0 at the edge.
Bytes SpotPixels(int size, int bytesPerPixel) {
  Bytes out;
  const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) - centre) / (centre + 1.0f);
      const float dy = (static_cast<float>(y) - centre) / (centre + 1.0f);
      const float edge = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      const auto strength = static_cast<std::uint8_t>(std::lround(edge * edge * 255.0f));
      if (bytesPerPixel == 4) {
        out.insert(out.end(), {0xFF, 0xFF, 0xFF, strength});
      } else {
        out.insert(out.end(), {strength, strength, strength});
      }
    }
  }
  return out;
}

// ---- Material sheet -------------------------------------------------------

// A colour of 0..1 components for a point of a texture or a direction.
using Colour = std::array<float, 4>;

// One size x size level in BGRA order from the colour at each texel centre.
Bytes LevelOf(int size, const std::function<Colour(float, float)>& colour) {
  Bytes out;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Colour c = colour((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      for (int channel : {2, 1, 0, 3}) {
        out.push_back(static_cast<std::uint8_t>(
            std::lround(std::clamp(c[static_cast<std::size_t>(channel)], 0.0f, 1.0f) * 255.0f)));
      }
    }
  }
  return out;
}

// The level below: each texel the mean of the four above it.
Bytes HalfLevel(const Bytes& level, int size) {
  const int half = size / 2;
  Bytes out;
  for (int y = 0; y < half; ++y) {
    for (int x = 0; x < half; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            sum += level[(static_cast<std::size_t>(2 * y + dy) * size + 2 * x + dx) * 4 +
                         static_cast<std::size_t>(channel)];
          }
        }
        out.push_back(static_cast<std::uint8_t>((sum + 2) / 4));
      }
    }
  }
  return out;
}

// Every level from size down to 1 x 1, appended to data; the level count.
std::uint32_t AppendMipChain(Bytes& data, int size,
                             const std::function<Colour(float, float)>& colour) {
  Bytes level = LevelOf(size, colour);
  std::uint32_t levels = 0;
  for (int s = size; s >= 1; s /= 2, ++levels) {
    data.insert(data.end(), level.begin(), level.end());
    if (s > 1) level = HalfLevel(level, s);
  }
  return levels;
}

Bytes MipMappedDds(int size, const std::function<Colour(float, float)>& colour) {
  DdsHeader_s h = Argb32Header(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size));
  h.caps |= 0x400008;  // mip map, complex
  Bytes data;
  h.mipMaps = AppendMipChain(data, size, colour);
  return DdsFile(h, data);
}

// A cube whose faces, in the order +X, -X, +Y, -Y, +Z, -Z with the top row
// first, show the colour of each texel's direction.
Bytes CubeMapDds(int size, const std::function<Colour(float, float, float)>& colour) {
  DdsHeader_s h = Argb32Header(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size));
  h.caps |= 0x400008;
  h.caps2 = 0x200 | 0xFC00;  // cube, all six faces
  Bytes data;
  for (int face = 0; face < 6; ++face) {
    h.mipMaps = AppendMipChain(data, size, [&](float u, float v) {
      const float s = 2.0f * u - 1.0f, t = 2.0f * v - 1.0f;
      const float directions[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                      {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
      const float* d = directions[face];
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      return colour(d[0] / length, d[1] / length, d[2] / length);
    });
  }
  return DdsFile(h, data);
}

// The height of the bump grid (8 across, 4 down) and its slope.
void BumpHeight(float u, float v, float& dhdu, float& dhdv) {
  const float cu = u * 8.0f - std::floor(u * 8.0f) - 0.5f;
  const float cv = v * 4.0f - std::floor(v * 4.0f) - 0.5f;
  const float r2 = (cu * cu + cv * cv) / 0.16f;
  dhdu = dhdv = 0.0f;
  if (r2 >= 1.0f) return;
  // h = (1 - r2)^2 over the cell; its slope in cell units.
  const float k = -4.0f * (1.0f - r2) / 0.16f;
  dhdu = k * cu;
  dhdv = k * cv;
}

Colour SkyColour(float x, float y, float z) {
  if (y > 0.0f) {
    const float up = std::sqrt(y);
    return {0.85f - 0.65f * up, 0.9f - 0.5f * up, 1.0f - 0.1f * up, 1.0f};
  }
  // The ground below the horizon: tiles of two browns seen from above.
  const float depth = std::max(-y, 0.05f);
  const int tile = static_cast<int>(std::floor(x / depth * 2.0f)) +
                   static_cast<int>(std::floor(z / depth * 2.0f));
  const bool odd = tile % 2 != 0;
  return odd ? Colour{0.45f, 0.32f, 0.18f, 1.0f} : Colour{0.25f, 0.2f, 0.14f, 1.0f};
}

}  // namespace

// ---- Overlay sheets ---------------------------------------------------------

std::vector<std::uint8_t> Argb32Dds(int width, int height, const std::vector<std::uint8_t>& bgra) {
  return DdsFile(Argb32Header(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)),
                 bgra);
}

void PatternPixel(int x, int y, std::uint8_t* pixel) {
  pixel[0] = static_cast<std::uint8_t>(x * 40 + 3);
  pixel[1] = static_cast<std::uint8_t>(y * 50 + 7);
  pixel[2] = static_cast<std::uint8_t>((x + y) * 20 + 11);
  pixel[3] = static_cast<std::uint8_t>(255 - x * 8 - y);
}

std::vector<Fixture_s> MakeTextureFixtures() {
  // Header words are counted from the magic: word k sits at byte 4 + 4k.
  constexpr std::size_t kMipMapWord = 4 + 4 * 6;
  constexpr std::size_t kWidthWord = 4 + 4 * 3;
  constexpr std::size_t kFourCcWord = 4 + 4 * 20;
  TgaHeader_s bottomUp24;
  bottomUp24.bits = 24;
  bottomUp24.descriptor = 0;
  TgaHeader_s topDown32;
  TgaHeader_s sixteen;
  sixteen.bits = 16;
  TgaHeader_s descriptor28;
  descriptor28.descriptor = 0x28;
  return {
      {"l8.dds", UncompressedDds(0x20000, 8, 0xFF, 0)},
      {"p8.dds", UncompressedDds(0x40, 8, 0, 0)},
      {"a8.dds", UncompressedDds(0x2, 8, 0, 0xFF)},
      {"a1r5g5b5.dds", UncompressedDds(0x41, 16, 0x7C00, 0x8000)},
      {"a4r4g4b4.dds", UncompressedDds(0x41, 16, 0x0F00, 0xF000)},
      {"r5g6b5.dds", UncompressedDds(0x40, 16, 0xF800, 0)},
      {"x1r5g5b5.dds", UncompressedDds(0x40, 16, 0x7C00, 0)},
      {"x4r4g4b4.dds", UncompressedDds(0x40, 16, 0x0F00, 0)},
      {"x8r8g8b8.dds", UncompressedDds(0x40, 32, 0xFF0000, 0)},
      {"x8b8g8r8.dds", UncompressedDds(0x40, 32, 0xFF, 0)},
      {"a8r8g8b8.dds", UncompressedDds(0x41, 32, 0xFF0000, 0xFF000000)},
      {"a8b8g8r8.dds", UncompressedDds(0x41, 32, 0xFF, 0xFF000000)},
      // An alpha mask without the alpha flag does not count.
      {"alpha_mask_unflagged.dds", UncompressedDds(0x40, 32, 0xFF0000, 0xFF000000)},
      {"r8g8b8.dds", Rgb24Dds()},
      {"dxt1.dds", DxtDds(1, 16)},
      {"dxt2.dds", DxtDds(2, 16)},
      {"dxt3.dds", DxtDds(3, 16)},
      {"dxt4.dds", DxtDds(4, 16)},
      {"dxt5.dds", DxtDds(5, 16)},
      {"cube.dds", CubeDds(0xFC00)},
      {"cube_five_faces.dds", CubeDds(0x7C00)},
      {"volume.dds", VolumeDds()},
      {"bad_truncated.dds", Truncated(DxtDds(5, 16), 200)},
      {"bad_zero_size.dds", WithWord(UncompressedDds(0x40, 32, 0xFF0000, 0), kWidthWord, 0)},
      {"bad_too_many_levels.dds", WithWord(DxtDds(1, 16), kMipMapWord, 9)},
      {"bad_unknown_fourcc.dds", WithWord(DxtDds(1, 16), kFourCcWord, FourCc("ATI2"))},
      {"bad_header.dds", Truncated(DxtDds(1, 16), 60)},
      {"mapped8.tga", MappedTga(8, 1)},
      {"mapped4.tga", MappedTga(4, 1)},
      {"mapped8_rle.tga", MappedTga(8, 9)},
      {"bottom_up24.tga", TgaFile(bottomUp24, {}, TgaPixels(4, 4, 3, 0))},
      {"top_down32.tga", TgaFile(topDown32, {}, TgaPixels(4, 4, 4, 0x20))},
      {"rle32.tga", RunLengthTga(false)},
      {"rle32_overrun.tga", RunLengthTga(true)},
      {"bad_16bit.tga", TgaFile(sixteen, {}, Packed(4, 4, 2))},
      {"bad_descriptor28.tga", TgaFile(descriptor28, {}, TgaPixels(4, 4, 4, 0x20))},
      {"bad_truncated.tga", Truncated(TgaFile(topDown32, {}, TgaPixels(4, 4, 4, 0x20)), 40)},
      {"bad_rle_truncated.tga", Truncated(RunLengthTga(false), 30)},
      {"rgba16.png", PngFile(16, 16, true)},
      {"npot.png", PngFile(20, 12, false)},
      // The DDS beside a PNG of the same name wins.
      {"sibling.png", PngFile(16, 16, true)},
      {"sibling.dds", UncompressedDds(0x41, 32, 0xFF0000, 0xFF000000)},
      {"bad_damaged.png", Truncated(PngFile(16, 16, true), 50)},
      // Effect image lists over the fixtures mounted as "tex:": two images
      // that load and one entry of each kind that is skipped.
      {"effects.qvlimg",
       Text("<Image Name=\"Smoke\" Path=\"tex:bottom_up24.tga\"/>\n"
            "<Image Name=\"Spark\" Path=\"tex:top_down32.tga\"/>\n"
            "<Image Path=\"tex:top_down32.tga\"/>\n"
            "<Image Name=\"NoPath\"/>\n"
            "<Image Name=\"Flat\" Path=\"tex:bad_16bit.tga\"/>\n"
            "<Image Name=\"Mapped\" Path=\"tex:mapped8.tga\"/>\n"
            "<Image Name=\"Gone\" Path=\"tex:missing.tga\"/>\n")},
      {"bad_unclosed.qvlimg", Text("<Image Name=\"Smoke\" Path=\"tex:bottom_up24.tga\">\n")},
  };
}

std::vector<Fixture_s> MakeDefaultTextures() {
  DdsHeader_s h = Argb32Header(8, 8);
  Bytes checker;
  Bytes white;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t grey = ((x / 4 + y / 4) % 2) ? 0xFF : 0x80;
      checker.insert(checker.end(), {grey, grey, grey, 0xFF});
      white.insert(white.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    }
  }
  // The floor: grey stone slabs, four by four, with darker joints and a
  // little grain.
  constexpr int kFloor = 64;
  Bytes floor;
  for (int y = 0; y < kFloor; ++y) {
    for (int x = 0; x < kFloor; ++x) {
      const bool joint = x % 16 == 0 || y % 16 == 0;
      std::uint32_t grain = static_cast<std::uint32_t>(y * kFloor + x) * 0x9E3779B1u;
      grain ^= grain >> 13;
      const int shade = (joint ? 120 : 168) + static_cast<int>(grain % 12u) + ((x / 16 + y / 16) % 2) * 8;
      const auto g = static_cast<std::uint8_t>(shade);
      floor.insert(floor.end(), {g, g, static_cast<std::uint8_t>(shade + 4), 0xFF});
    }
  }
  // The rooms' floors: warmer, finer tiles; their borders: a dark band
  // with a light stripe along it.
  Bytes roomFloor;
  Bytes roomBorder;
  for (int y = 0; y < kFloor; ++y) {
    for (int x = 0; x < kFloor; ++x) {
      const bool joint = x % 8 == 0 || y % 8 == 0;
      std::uint32_t grain = static_cast<std::uint32_t>(y * kFloor + x) * 0x85EBCA77u;
      grain ^= grain >> 11;
      const int shade = (joint ? 138 : 176) + static_cast<int>(grain % 10u);
      roomFloor.insert(roomFloor.end(), {static_cast<std::uint8_t>(shade - 18),
                                         static_cast<std::uint8_t>(shade - 4),
                                         static_cast<std::uint8_t>(shade + 6), 0xFF});
      const std::uint8_t band = (y / 8) % 4 == 0 ? 0xC8 : 0x46;
      roomBorder.insert(roomBorder.end(), {band, band, static_cast<std::uint8_t>(band + 10), 0xFF});
    }
  }
  return {{"Default.dds", DdsFile(h, checker)},
          {"White.dds", DdsFile(h, white)},
          {"Environment/GameFloor.dds", DdsFile(Argb32Header(kFloor, kFloor), floor)},
          {"Environment/RoomFloor.dds", DdsFile(Argb32Header(kFloor, kFloor), roomFloor)},
          {"Environment/RoomBorder.dds", DdsFile(Argb32Header(kFloor, kFloor), roomBorder)}};
}

// The zone beacons' signs: an atlas of 2 x 4 cells, each a dark disc with a
// white rim and a white symbol (0 an exclamation mark, 1 a cross, 2 a dot,
// 3 a square, 4 a triangle, 5 a plus, 6 a target, 7 an arrow down).
constexpr int kSignCell = 64;

bool SignSymbol(int cell, float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  const float ax = std::fabs(x), ay = std::fabs(y);
  switch (cell) {
    case 0: return (ax < 0.1f && y > -0.2f && y < 0.5f) || std::sqrt(x * x + (y + 0.42f) * (y + 0.42f)) < 0.11f;
    case 1: return std::fabs(ax - ay) < 0.14f && ax < 0.45f;
    case 2: return r < 0.3f;
    case 3: return ax < 0.38f && ay < 0.38f && (ax > 0.24f || ay > 0.24f);
    case 4: return y > -0.35f && y < 0.45f && ax < (y + 0.35f) * 0.6f && !(ax < (y + 0.15f) * 0.35f && y < 0.35f);
    case 5: return (ax < 0.1f && ay < 0.45f) || (ay < 0.1f && ax < 0.45f);
    case 6: return r < 0.12f || (r > 0.3f && r < 0.42f);
    default: return (ax < 0.1f && y > -0.5f && y < 0.1f) || (y > 0.05f && y < 0.5f && ax < (0.5f - y) * 0.9f);
  }
}

Bytes TriggerSignPixels() {
  Bytes pixels;
  for (int py = 0; py < 4 * kSignCell; ++py) {
    for (int px = 0; px < 2 * kSignCell; ++px) {
      const int cell = (py / kSignCell) * 2 + px / kSignCell;
      // (x, y) in -1..1 across the cell, y up.
      const float x = 2.0f * (static_cast<float>(px % kSignCell) + 0.5f) / kSignCell - 1.0f;
      const float y = 1.0f - 2.0f * (static_cast<float>(py % kSignCell) + 0.5f) / kSignCell;
      const float r = std::sqrt(x * x + y * y);
      std::uint8_t grey = 0x20, alpha = 0;
      if (r < 0.95f) {
        alpha = 0xD8;
        if (r > 0.8f || SignSymbol(cell, x, y)) grey = 0xFF;
      }
      pixels.insert(pixels.end(), {grey, grey, grey, alpha});
    }
  }
  return pixels;
}

std::vector<Fixture_s> MakeWallTextures() {
  // Plasma: bright cyan-white streaks over blue, alpha following the
  // brightness, in two overlapping waves so that it tiles.
  constexpr int kSize = 64;
  constexpr float kTwoPi = 6.2831853f;
  Bytes plasma;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      const float wave = 0.5f + 0.25f * std::sin(kTwoPi * (u + 2.0f * v)) + 0.25f * std::sin(kTwoPi * (3.0f * u - v));
      const auto level = static_cast<std::uint8_t>(std::lround(255.0f * wave));
      plasma.insert(plasma.end(), {0xFF, static_cast<std::uint8_t>(128 + level / 2), level, level});
    }
  }
  return {{"Plasma.dds", DdsFile(Argb32Header(kSize, kSize), plasma)},
          {"TriggerSigns.dds", DdsFile(Argb32Header(2 * kSignCell, 4 * kSignCell), TriggerSignPixels())}};
}

// Noise that tiles: every channel of every texel a hash of its place.
Bytes NoisePixels(int size) {
  Bytes pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      for (std::uint32_t channel = 0; channel < 4; ++channel) {
        std::uint32_t h = static_cast<std::uint32_t>(y * size + x) * 0x9E3779B1u + channel * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        pixels.push_back(static_cast<std::uint8_t>(h >> 24));
      }
    }
  }
  return pixels;
}

namespace {

// The explosion sheets: each frame's sprite, a fireball that swells, cools
// and thins with its frame, cut into the two pieces the game's frame table
// gives and stored where the table says.
void FireballPixel(bool grenade, float progress, float sx, float sy, std::uint8_t* pixel) {
  const float dx = sx - 0.5f;
  const float dy = sy - 0.5f;
  const float r = 2.0f * std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  const float lumps = 0.85f + 0.15f * std::sin(7.0f * angle + 11.0f * progress) *
                                  std::cos(5.0f * angle - 3.0f * progress);
  const float radius = (0.35f + 0.6f * std::sqrt(progress)) * lumps;
  const float inside = std::clamp((radius - r) / (0.2f * radius), 0.0f, 1.0f);
  const float heat = std::clamp((1.0f - progress) * (1.0f - r / radius), 0.0f, 1.0f);
  // Smoke, then the flame's colour, then white at the hottest.
  const float smoke[3] = {grenade ? 0.3f : 0.35f, grenade ? 0.27f : 0.4f, grenade ? 0.25f : 0.5f};
  const float flame[3] = {grenade ? 1.0f : 0.3f, grenade ? 0.45f : 0.8f, grenade ? 0.05f : 1.0f};
  const float white[3] = {1.0f, grenade ? 0.95f : 1.0f, grenade ? 0.7f : 1.0f};
  float rgb[3];
  for (int c = 0; c < 3; ++c) {
    rgb[c] = heat < 0.5f ? smoke[c] + (flame[c] - smoke[c]) * heat * 2.0f
                         : flame[c] + (white[c] - flame[c]) * (heat - 0.5f) * 2.0f;
  }
  const float alpha = inside * (1.0f - 0.5f * progress);
  pixel[0] = static_cast<std::uint8_t>(rgb[2] * 255.0f + 0.5f);
  pixel[1] = static_cast<std::uint8_t>(rgb[1] * 255.0f + 0.5f);
  pixel[2] = static_cast<std::uint8_t>(rgb[0] * 255.0f + 0.5f);
  pixel[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
}

// A sheet of columns x rows cells of cell x cell texels of 32 bits, top row
// first; each texel from the cell's index and its place in the cell (0 to
// 1 from the left and from the top), as straight red, green, blue and alpha.
Bytes SheetPixels(int columns, int rows, int cell,
                  const std::function<Colour(int, float, float)>& texel) {
  const int width = columns * cell, height = rows * cell;
  Bytes pixels(static_cast<std::size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int index = (y / cell) * columns + x / cell;
      const Colour c = texel(index, (static_cast<float>(x % cell) + 0.5f) / static_cast<float>(cell),
                             (static_cast<float>(y % cell) + 0.5f) / static_cast<float>(cell));
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c[2], 0.0f, 1.0f) * 255.0f));
      pixel[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c[1], 0.0f, 1.0f) * 255.0f));
      pixel[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c[0], 0.0f, 1.0f) * 255.0f));
      pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c[3], 0.0f, 1.0f) * 255.0f));
    }
  }
  return pixels;
}

float SoftSpot(float dx, float dy, float radius) {
  const float r = std::sqrt(dx * dx + dy * dy) / radius;
  const float edge = std::max(0.0f, 1.0f - r);
  return edge * edge;
}

// The muzzle flash, cells a quarter wide: in the top row the three looks'
// flames (the shot runs left to right, from a hot root to a ragged tip), in
// the second row, one cell to the right of each, their stars.
Bytes MuzzleFlashSheet() {
  return SheetPixels(4, 4, 32, [](int index, float x, float y) -> Colour {
    const int column = index % 4, row = index / 4;
    const float look = static_cast<float>(column);
    if (row == 0 && column < 3) {
      const float half = 0.42f * std::sqrt(std::max(0.0f, 1.0f - x)) *
                         (0.85f + 0.15f * std::sin(x * (9.0f + 4.0f * look) + look));
      const float across = std::fabs(y - 0.5f) / std::max(half, 0.001f);
      const float heat = std::max(0.0f, 1.0f - across) * std::min(1.0f, x * 6.0f);
      return {1.0f, 0.85f + 0.15f * heat, 0.5f + 0.5f * heat, heat};
    }
    if (row == 1 && column >= 1) {
      const float dx = x - 0.5f, dy = y - 0.5f;
      const float angle = std::atan2(dy, dx) + 0.4f * (look - 1.0f);
      const float rays = std::pow(std::fabs(std::cos(2.0f * angle)), 8.0f);
      const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
      const float glow = std::max(0.0f, 1.0f - r) * (0.35f + 0.65f * rays) + SoftSpot(dx, dy, 0.18f);
      return {1.0f, 0.95f, 0.8f, std::min(1.0f, glow)};
    }
    return {0.0f, 0.0f, 0.0f, 0.0f};
  });
}

// An expanding ring over the cells, fading as it grows; the plasma ring is
// broken into six swirling lobes.
Bytes RingSheet(int columns, int rows, bool plasma) {
  const int frames = columns * rows;
  return SheetPixels(columns, rows, 32, [frames, plasma](int index, float x, float y) -> Colour {
    const float p = static_cast<float>(index) / static_cast<float>(frames);
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float radius = 0.08f + 0.38f * std::sqrt(p);
    float ring = std::max(0.0f, 1.0f - std::fabs(r - radius) / (0.05f + 0.04f * p));
    if (plasma) ring *= 0.5f + 0.5f * std::sin(6.0f * std::atan2(dy, dx) + 10.0f * p);
    return {0.8f + 0.2f * ring, 0.9f + 0.1f * ring, 1.0f, ring * (1.0f - p)};
  });
}

// A pool spreading from the pivot (u, v) of its decal: an uneven blot,
// deeper towards the pivot, with a few drops around it.
Bytes PoolBlot(float pivotU, float pivotV, int lobes, float seed) {
  return SheetPixels(1, 1, 64, [=](int, float x, float y) -> Colour {
    const float cx = 0.5f + 0.4f * (pivotU - 0.5f), cy = 0.5f + 0.4f * (pivotV - 0.5f);
    const float dx = x - cx, dy = y - cy;
    const float angle = std::atan2(dy, dx);
    const float edge = 0.3f + 0.06f * std::sin(static_cast<float>(lobes) * angle + seed) +
                       0.03f * std::sin(2.0f * static_cast<float>(lobes) * angle + 2.0f * seed);
    const float r = std::sqrt(dx * dx + dy * dy) / edge;
    float alpha = std::clamp((1.0f - r) * 6.0f, 0.0f, 1.0f) * (0.75f + 0.25f * (1.0f - r));
    for (int drop = 0; drop < 3; ++drop) {
      const float a = seed + 2.1f * static_cast<float>(drop);
      alpha = std::max(alpha, SoftSpot(x - cx - 0.4f * std::cos(a), y - cy - 0.4f * std::sin(a), 0.05f) * 4.0f);
    }
    // White, a little deeper at the pivot: the vertex colour tints it.
    const float shade = 0.7f + 0.3f * std::min(1.0f, r);
    return {shade, shade, shade, std::min(1.0f, alpha)};
  });
}

// A glow that flares and dies away over the cells.
Bytes GlowSheet() {
  return SheetPixels(8, 2, 32, [](int index, float x, float y) -> Colour {
    const float p = static_cast<float>(index) / 16.0f;
    const float glow = SoftSpot(x - 0.5f, y - 0.5f, 0.5f * (1.0f - 0.6f * p)) * (1.0f - p);
    return {1.0f, 1.0f, 1.0f, glow};
  });
}

// The tracer's streak: bright along its middle, with fainter stretches that
// run back along it as its texture moves.
Bytes TracerStreak() {
  return SheetPixels(1, 1, 64, [](int, float x, float y) -> Colour {
    const float offset = 2.0f * y - 1.0f;
    const float across = std::max(0.0f, 1.0f - offset * offset);
    const float along = 0.85f + 0.15f * std::sin(x * 6.2831853f);
    return {1.0f, 1.0f, 1.0f, std::sqrt(across) * along};
  });
}

// The off-screen unit marker: a white arrow head pointing to the top of the
// image with a soft edge, tinted by the unit's colour when drawn.
Bytes OffScreenArrow() {
  return SheetPixels(1, 1, 32, [](int, float x, float y) -> Colour {
    // Inside the triangle from the tip (0.5, 0.1) to the base corners
    // (0.1, 0.85) and (0.9, 0.85), with a notch cut up into the base.
    const float across = std::fabs(x - 0.5f);
    const float edge = (y - 0.1f) * (0.4f / 0.75f) - across;
    const float notch = 0.85f - 0.2f * (1.0f - across / 0.4f) - y;
    const float inside = std::min({edge, notch, 0.85f - y});
    return {1.0f, 1.0f, 1.0f, std::clamp(inside * 24.0f, 0.0f, 1.0f)};
  });
}

// One sheet of the look, 256 x 256 texels of 32 bits: every frame on it.
Bytes ExplosionSheet(bool grenade, std::int32_t sheet) {
  constexpr int kSize = 256;
  Bytes pixels(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  const std::int32_t frames = explosionFrameCount(grenade);
  const ExplosionFrame_s* records = explosionFrameRecords(grenade);
  for (std::int32_t frame = 0; frame < frames; ++frame) {
    const ExplosionFrame_s& record = records[explosionRecordIndex(grenade, frame)];
    if (record.sheet != sheet) continue;
    const float progress = static_cast<float>(frame) / static_cast<float>(frames - 1);
    for (std::int32_t i = 0; i < record.pieceCount; ++i) {
      const ExplosionPiece_s& piece = record.pieces[i];
      // The texels of the piece: its top row at 1 - v - dv of the sheet, as
      // the effect maps the piece's top corners.
      const int left = static_cast<int>(piece.u * kSize + 0.5f);
      const int top = static_cast<int>((1.0f - piece.v - piece.dv) * kSize + 0.5f);
      const int width = static_cast<int>(piece.du * kSize + 0.5f);
      const int height = static_cast<int>(piece.dv * kSize + 0.5f);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Where the texel lies in the sprite: x from the left, y from the top.
          const float sx = piece.x + 0.5f + (x + 0.5f) / width * piece.width;
          const float sy = 0.5f - (piece.y + piece.height) + (y + 0.5f) / height * piece.height;
          std::uint8_t* pixel =
              &pixels[(static_cast<std::size_t>(top + y) * kSize + left + x) * 4];
          FireballPixel(grenade, progress, sx, sy, pixel);
        }
      }
    }
  }
  return pixels;
}

}  // namespace

std::vector<Fixture_s> MakeEffectImages() {
  constexpr int kSize = 32;
  constexpr int kNoiseSize = 64;
  TgaHeader_s smoke;
  smoke.width = smoke.height = kSize;
  TgaHeader_s glow = smoke;
  glow.bits = 24;
  return {{"VfxBase.qvlimg", Text("<Image Name=\"Smoke\" Path=\"Textures/VfxSmoke.tga\"/>\n"
                                   "<Image Name=\"Glow\" Path=\"Textures/VfxGlow.tga\"/>\n")},
          {"VfxSmoke.tga", TgaFile(smoke, {}, SpotPixels(kSize, 4))},
          {"VfxGlow.tga", TgaFile(glow, {}, SpotPixels(kSize, 3))},
          {"Vfx/noise.dds", DdsFile(Argb32Header(kNoiseSize, kNoiseSize), NoisePixels(kNoiseSize))},
          {"Vfx/ExplosionBB_1.dds", DdsFile(Argb32Header(256, 256), ExplosionSheet(false, 0))},
          {"Vfx/ExplosionBB_2.dds", DdsFile(Argb32Header(256, 256), ExplosionSheet(false, 1))},
          {"Vfx/GrenadeBB_1.dds", DdsFile(Argb32Header(256, 256), ExplosionSheet(true, 0))},
          {"Vfx/GrenadeBB_2.dds", DdsFile(Argb32Header(256, 256), ExplosionSheet(true, 1))},
          {"Vfx/MuzzleFlash.dds", DdsFile(Argb32Header(128, 128), MuzzleFlashSheet())},
          {"Vfx/PlayerImpact.dds", DdsFile(Argb32Header(256, 128), RingSheet(8, 4, false))},
          {"Vfx/PlayerImpactPlasma.dds", DdsFile(Argb32Header(256, 128), RingSheet(8, 4, true))},
          {"Vfx/PlayerImpactGlow.dds", DdsFile(Argb32Header(256, 64), GlowSheet())},
          {"Vfx/BulletTrail.dds", DdsFile(Argb32Header(64, 64), TracerStreak())},
          {"Vfx/OffScreenMarker.dds", DdsFile(Argb32Header(32, 32), OffScreenArrow())},
          {"Vfx/BloodPool1.dds", DdsFile(Argb32Header(64, 64), PoolBlot(0.1f, 0.9f, 5, 0.3f))},
          {"Vfx/BloodPool2.dds", DdsFile(Argb32Header(64, 64), PoolBlot(0.5f, 0.2f, 6, 1.7f))},
          {"Vfx/BloodPool3.dds", DdsFile(Argb32Header(64, 64), PoolBlot(0.1f, 0.1f, 4, 2.9f))},
          {"Vfx/BloodPool4.dds", DdsFile(Argb32Header(64, 64), PoolBlot(0.5f, 0.5f, 7, 4.1f))},
          {"Vfx/BulletTop.dds",
           DdsFile(Argb32Header(32, 32), SheetPixels(1, 1, 32, [](int, float x, float y) -> Colour {
                     return {1.0f, 1.0f, 1.0f, SoftSpot(x - 0.5f, y - 0.5f, 0.5f)};
                   }))}};
}

std::vector<Fixture_s> MakeMaterialTextures() {
  constexpr int kSize = 64;
  constexpr int kCubeSize = 32;
  const Bytes diffuse = MipMappedDds(kSize, [](float u, float v) {
    const bool odd = (static_cast<int>(u * 8.0f) + static_cast<int>(v * 4.0f)) % 2 != 0;
    return odd ? Colour{0.95f, 0.55f, 0.15f, 1.0f} : Colour{0.95f, 0.92f, 0.82f, 1.0f};
  });
  const Bytes normal = MipMappedDds(kSize, [](float u, float v) {
    float dhdu = 0.0f, dhdv = 0.0f;
    BumpHeight(u, v, dhdu, dhdv);
    const float x = -0.35f * dhdu, y = -0.35f * dhdv;
    const float length = std::sqrt(x * x + y * y + 1.0f);
    return Colour{0.5f + 0.5f * x / length, 0.5f + 0.5f * y / length, 0.5f + 0.5f / length, 1.0f};
  });
  const Bytes specular = MipMappedDds(kSize, [](float u, float) {
    const float level = static_cast<int>(u * 16.0f) % 2 ? 1.0f : 0.08f;
    return Colour{level, level, level, 1.0f};
  });
  const Bytes lightMap = MipMappedDds(kSize, [](float, float v) {
    const float light = 0.15f + 0.85f * (0.5f + 0.5f * std::cos(v * 8.0f * 3.14159265f));
    return Colour{light, light * 0.85f, light * 0.6f, 1.0f};
  });
  return {{"Diffuse.dds", diffuse},
          {"Normal.dds", normal},
          {"Specular.dds", specular},
          {"Sky.dds", CubeMapDds(kCubeSize, SkyColour)},
          {"LightMap.dds", lightMap}};
}

std::vector<Fixture_s> MakeTechnicianTextures() {
  constexpr int kSize = 64;
  struct Cloth {
    const char* name;
    float r, g, b;
  };
  const Cloth kCloths[] = {{"Technician-DM.dds", 0.78f, 0.74f, 0.62f},
                           {"TechnicianV2-DM.dds", 0.30f, 0.42f, 0.62f},
                           {"TechnicianV3-DM.dds", 0.62f, 0.30f, 0.26f},
                           {"TechnicianV4-DM.dds", 0.34f, 0.52f, 0.32f},
                           {"TechnicianV5-DM.dds", 0.70f, 0.56f, 0.24f},
                           {"TechnicianV6-DM.dds", 0.40f, 0.40f, 0.44f}};
  std::vector<Fixture_s> textures;
  for (const Cloth& cloth : kCloths) {
    // Darker seams every eighth of the way round and along each limb.
    textures.push_back({cloth.name, MipMappedDds(kSize, [cloth](float u, float v) {
                          const float seam =
                              (static_cast<int>(u * 64.0f) % 8 == 0 || static_cast<int>(v * 64.0f) % 16 == 0)
                                  ? 0.7f
                                  : 1.0f;
                          return Colour{cloth.r * seam, cloth.g * seam, cloth.b * seam, 1.0f};
                        })});
  }
  return textures;
}

}  // namespace vorsk_tex
