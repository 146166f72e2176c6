// The screenshot tests' images and the one rule that compares them.
//
// An image is 0xAARRGGBB words, row 0 at the top, as the device reads them
// back. An expected image is computed by the test on the CPU, or is a golden
// rendered earlier by our renderer; the rule:
//  - computed images: only the pixels the expectation marks are compared
//    (those whose centre lies at least one pixel from every primitive edge,
//    which the test knows from its geometry), each channel within 1;
//  - goldens: at least 99.8 % of the pixels within 4 on every channel, and no
//    8 x 8 block whose mean differs by more than 2 on any channel.
// A failing comparison writes the actual image and a difference image as PNG
// into the build folder's "screenshots" folder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/ImageDecoder.h"
#include "platform/gfx/ImageEncoder.h"

namespace screenshot {

struct Image_s {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A computed expectation: colours, and which pixels are compared.
class Expected_c {
 public:
  Expected_c(int width, int height, std::uint32_t background)
      : m_image{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), background)},
        m_compared(static_cast<std::size_t>(width * height), true) {}

  const Image_s& GetImage() const { return m_image; }
  bool IsCompared(int x, int y) const { return m_compared[Index(x, y)]; }

  // A filled rectangle [left, right) x [top, bottom): the pixels within one
  // pixel of its edges are not compared.
  void Rectangle(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = std::max(top - 1, 0); y < std::min(bottom + 1, m_image.height); ++y) {
      for (int x = std::max(left - 1, 0); x < std::min(right + 1, m_image.width); ++x) {
        const bool inside = x >= left && x < right && y >= top && y < bottom;
        const bool edge = x <= left || x >= right - 1 || y <= top || y >= bottom - 1;
        if (inside) m_image.pixels[Index(x, y)] = colour;
        if (edge) m_compared[Index(x, y)] = false;
      }
    }
  }

  // A triangle of pixel-space corners: the pixels whose centre is inside get
  // the colour; those within one pixel of an edge are not compared.
  void Triangle(const float (&corners)[3][2], std::uint32_t colour) {
    Cover(corners, &colour);
  }
  // The edges of a triangle that is expected not to be drawn: near them the
  // rasteriser may still touch pixels of a wrong picture, which are found
  // inside it.
  void TriangleEdges(const float (&corners)[3][2]) { Cover(corners, nullptr); }

 private:
  void Cover(const float (&corners)[3][2], const std::uint32_t* colour) {
    for (int y = 0; y < m_image.height; ++y) {
      for (int x = 0; x < m_image.width; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        float nearest = 1e9f;
        int sign = 0;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
          const float* a = corners[i];
          const float* b = corners[(i + 1) % 3];
          const float ex = b[0] - a[0];
          const float ey = b[1] - a[1];
          const float cross = ex * (py - a[1]) - ey * (px - a[0]);
          const int side = cross > 0.0f ? 1 : -1;
          if (sign == 0) sign = side;
          inside &= side == sign;
          // The distance to the edge's segment.
          const float length2 = ex * ex + ey * ey;
          float t = length2 > 0.0f ? ((px - a[0]) * ex + (py - a[1]) * ey) / length2 : 0.0f;
          t = std::clamp(t, 0.0f, 1.0f);
          const float dx = px - (a[0] + t * ex);
          const float dy = py - (a[1] + t * ey);
          nearest = std::min(nearest, dx * dx + dy * dy);
        }
        if (inside && colour) m_image.pixels[Index(x, y)] = *colour;
        if (nearest < 1.0f) m_compared[Index(x, y)] = false;
      }
    }
  }

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_image.width) +
           static_cast<std::size_t>(x);
  }

  Image_s m_image;
  std::vector<bool> m_compared;
};

inline int Channel(std::uint32_t argb, int shift) {
  return static_cast<int>((argb >> shift) & 0xFF);
}

inline int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16, 24}) largest = std::max(largest, std::abs(Channel(a, shift) - Channel(b, shift)));
  return largest;
}

// Writes the image as an 8-bit RGBA PNG; false when the file cannot be made.
// The words, 0xAARRGGBB in memory order, are the encoder's blue, green, red
// and alpha bytes.
inline bool WritePng(const std::string& path, const Image_s& image) {
  std::vector<std::uint8_t> file;
  std::string error;
  if (!gfx::EncodePng(image.width, image.height,
                      reinterpret_cast<const std::uint8_t*>(image.pixels.data()), file, error)) {
    return false;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

// Reads a PNG (a golden); false, with the reason in error, when it cannot be
// read or decoded.
inline bool ReadPng(const std::string& path, Image_s& image, std::string& error) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    bytes.insert(bytes.end(), buffer, buffer + read);
  }
  std::fclose(in);
  gfx::DecodedImage_s decoded;
  if (!gfx::DecodeImage(bytes.data(), bytes.size(), decoded, error)) {
    error = path + ": " + error;
    return false;
  }
  image.width = decoded.width;
  image.height = decoded.height;
  image.pixels.resize(decoded.pixels.size() / 4);
  std::memcpy(image.pixels.data(), decoded.pixels.data(), image.pixels.size() * 4);
  return true;
}

// Leaves the actual image and the difference (each channel's difference
// scaled by 16, opaque) beside each other for a failed comparison.
inline std::string KeepFailure(const std::string& name, const Image_s& actual,
                               const Image_s& expected) {
  const std::filesystem::path folder = std::filesystem::path(VORSK_BINARY_DIR) / "screenshots";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  Image_s difference = actual;
  for (std::size_t i = 0; i < difference.pixels.size(); ++i) {
    std::uint32_t pixel = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const int d = std::min(255, 16 * std::abs(Channel(actual.pixels[i], shift) -
                                                Channel(expected.pixels[i], shift)));
      pixel |= static_cast<std::uint32_t>(d) << shift;
    }
    difference.pixels[i] = pixel;
  }
  WritePng((folder / (name + "-actual.png")).string(), actual);
  WritePng((folder / (name + "-difference.png")).string(), difference);
  return (folder / name).string();
}

// Empty when the actual image matches the computed expectation, else what
// differs (the images are kept).
inline std::string CompareComputed(const std::string& name, const Image_s& actual,
                                   const Expected_c& expected) {
  const Image_s& want = expected.GetImage();
  if (actual.width != want.width || actual.height != want.height) return "the sizes differ";
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      if (!expected.IsCompared(x, y)) continue;
      if (ChannelDifference(actual.At(x, y), want.At(x, y)) > 1) {
        char text[160];
        std::snprintf(text, sizeof(text), "pixel (%d, %d) is %08X, not %08X; kept as %s", x, y,
                      actual.At(x, y), want.At(x, y),
                      KeepFailure(name, actual, want).c_str());
        return text;
      }
    }
  }
  return {};
}

// Empty when the actual image matches the golden, else what differs.
inline std::string CompareGolden(const std::string& name, const Image_s& actual,
                                 const Image_s& golden) {
  if (actual.width != golden.width || actual.height != golden.height) return "the sizes differ";
  std::size_t close = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    close += ChannelDifference(actual.pixels[i], golden.pixels[i]) <= 4 ? 1 : 0;
  }
  if (close * 1000 < actual.pixels.size() * 998) {
    return "fewer than 99.8 % of the pixels are close; kept as " +
           KeepFailure(name, actual, golden);
  }
  for (int by = 0; by + 8 <= actual.height; by += 8) {
    for (int bx = 0; bx + 8 <= actual.width; bx += 8) {
      for (int shift : {0, 8, 16, 24}) {
        int sum = 0;
        for (int y = by; y < by + 8; ++y) {
          for (int x = bx; x < bx + 8; ++x) {
            sum += Channel(actual.At(x, y), shift) - Channel(golden.At(x, y), shift);
          }
        }
        if (std::abs(sum) > 2 * 64) {
          return "the block at (" + std::to_string(bx) + ", " + std::to_string(by) +
                 ") differs; kept as " + KeepFailure(name, actual, golden);
        }
      }
    }
  }
  return {};
}

}  // namespace screenshot
