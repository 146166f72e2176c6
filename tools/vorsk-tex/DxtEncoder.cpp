/*
 * Compresses an image block by block, left to right and top to bottom, each 4 x 4 block on its
 * own. A block becomes eight bytes of colour, which in variants 2 to 5 follow eight bytes of
 * alpha. Each step appends to the same output, so the order of the calls is the layout of the file
 * data. Width and height must be at least 1, and the pixels must fill them.
 */
#include "tools/vorsk-tex/DxtEncoder.h"

#include <algorithm>
#include <array>

namespace vorsk_tex {
namespace {

using Pixel = std::array<int, 4>;  // blue, green, red, alpha

std::uint16_t To565(const Pixel& p) {
  return static_cast<std::uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3));
}

// Repeats the high bits in the low ones so that the full range is reached: 31 becomes 255, not
// 248.
Pixel From565(std::uint16_t c) {
  const int r = (c >> 11) & 31;
  const int g = (c >> 5) & 63;
  const int b = c & 31;
  return {b << 3 | b >> 2, g << 2 | g >> 4, r << 3 | r >> 2, 255};
}

int Distance(const Pixel& a, const Pixel& b) {
  int sum = 0;
  for (int i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void EncodeColour(const Pixel (&block)[16], std::vector<std::uint8_t>& out) {
  auto brightness = [](const Pixel& p) { return p[0] + 2 * p[1] + p[2]; };
  const Pixel* low = &block[0];
  const Pixel* high = &block[0];
  for (const Pixel& p : block) {
    if (brightness(p) < brightness(*low)) low = &p;
    if (brightness(p) > brightness(*high)) high = &p;
  }
  std::uint16_t c0 = To565(*high);
  std::uint16_t c1 = To565(*low);
  // c0 above c1 selects the four-colour palette.
  if (c0 < c1) std::swap(c0, c1);
  // Built from the rounded end points, the colours a decoder will see, so that each pixel is
  // matched against what it will really become.
  Pixel palette[4] = {From565(c0), From565(c1), {}, {}};
  for (int i = 0; i < 3; ++i) {
    palette[2][i] = (2 * palette[0][i] + palette[1][i]) / 3;
    palette[3][i] = (palette[0][i] + 2 * palette[1][i]) / 3;
  }
  std::uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0;
    for (int k = 1; k < 4; ++k) {
      if (Distance(block[i], palette[k]) < Distance(block[i], palette[best])) best = k;
    }
    // With equal end points a DXT1 decoder takes index 3 as transparent black, so such a block
    // must stay on index 0.
    if (c0 == c1) best = 0;
    indices |= static_cast<std::uint32_t>(best) << (2 * i);
  }
  Put16(out, c0);
  Put16(out, c1);
  Put16(out, static_cast<std::uint16_t>(indices));
  Put16(out, static_cast<std::uint16_t>(indices >> 16));
}

// Two pixels share a byte, the first in the low half. The low four bits of alpha are dropped: 127
// becomes 7.
void EncodeExplicitAlpha(const Pixel (&block)[16], std::vector<std::uint8_t>& out) {
  for (int i = 0; i < 16; i += 2) {
    out.push_back(static_cast<std::uint8_t>((block[i][3] >> 4) | (block[i + 1][3] >> 4) << 4));
  }
}

void EncodeInterpolatedAlpha(const Pixel (&block)[16], std::vector<std::uint8_t>& out) {
  int a0 = 0;
  int a1 = 255;
  for (const Pixel& p : block) {
    a0 = std::max(a0, p[3]);
    a1 = std::min(a1, p[3]);
  }
  // The first end point must be the larger to select the palette of eight steps, so a uniform
  // block needs a second value. All 200 gives 200 and 199; all 0 gives 1 and 0 after the swap, and
  // the pixels take index 1.
  if (a0 == a1) a1 = a0 > 0 ? a0 - 1 : 1;
  if (a0 < a1) std::swap(a0, a1);
  int palette[8] = {a0, a1};
  // For 255 and 0 the six steps run from 218 down to 36.
  for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  std::uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0;
    for (int k = 1; k < 8; ++k) {
      if (std::abs(block[i][3] - palette[k]) < std::abs(block[i][3] - palette[best])) best = k;
    }
    bits |= static_cast<std::uint64_t>(best) << (3 * i);
  }
  out.push_back(static_cast<std::uint8_t>(a0));
  out.push_back(static_cast<std::uint8_t>(a1));
  // Sixteen indices of three bits fill exactly these 48 bits, the first pixel lowest.
  for (int i = 0; i < 6; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeDxt(const std::vector<std::uint8_t>& pixels, int width,
                                    int height, int variant) {
  std::vector<std::uint8_t> out;
  for (int by = 0; by < std::max(1, (height + 3) / 4); ++by) {
    for (int bx = 0; bx < std::max(1, (width + 3) / 4); ++bx) {
      Pixel block[16];
      for (int i = 0; i < 16; ++i) {
        // Past the edge the last column or row repeats: at width 5 the second block reads column 4
        // four times.
        const int x = std::min(width - 1, bx * 4 + i % 4);
        const int y = std::min(height - 1, by * 4 + i / 4);
        const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        block[i] = {p[0], p[1], p[2], p[3]};
      }
      // Variant 1 gets no alpha block, and its colour block uses only opaque entries, so the
      // source alpha is lost. Variants 2 and 3 give the same bytes, as do 4 and 5; colours are not
      // multiplied by alpha here.
      if (variant == 2 || variant == 3) EncodeExplicitAlpha(block, out);
      if (variant == 4 || variant == 5) EncodeInterpolatedAlpha(block, out);
      EncodeColour(block, out);
    }
  }
  return out;
}

}  // namespace vorsk_tex
