/*
 * Checks the cursor reader against files built in memory, byte by byte, and against the game's own
 * cursors. The helpers write little-endian values, wrap an image in a cursor directory and make
 * bitmaps of several depths from one shared 3 x 2 picture. That picture exists as colours, as
 * palette indices and as the expected RGBA bytes, so these constants must change together. The
 * tests cover what is read from good files, which image of several is chosen, and the refusal of
 * truncated or damaged ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/CursorFile.h"
#include "platform/gfx/ImageEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first; higher bits are dropped, so 0x1234 becomes 0x34, 0x12.
void put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// A cursor file of one image with the hotspot.
Bytes cursorFile(const Bytes& image, int width, int height, int hotX, int hotY) {
  // The layout is a 6-byte file header, one 16-byte directory entry and then the image, which is
  // why the entry gives 22 as the image's offset. The damage test patches fields by these
  // positions, so moving one here breaks its table.
  Bytes file;
  put16(file, 0);
  put16(file, 2);
  put16(file, 1);
  file.push_back(static_cast<std::uint8_t>(width));
  file.push_back(static_cast<std::uint8_t>(height));
  file.push_back(0);
  file.push_back(0);
  put16(file, hotX);
  put16(file, hotY);
  put32(file, static_cast<std::uint32_t>(image.size()));
  put32(file, 22);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

// A bitmap of the bit depth: values are palette indices up to 8 bits, else
// 0xAARRGGBB colours; clear marks the mask's set bits. Rows from the top.
Bytes bitmap(int bits, int width, int height, const std::vector<std::uint32_t>& values,
             const std::vector<std::uint32_t>& palette, const std::vector<bool>& clear,
             bool withMask = true) {
  Bytes out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  // The height counts the colour rows and the mask rows together, so 2 rows are written as 4, even
  // when the mask itself is left out.
  put32(out, static_cast<std::uint32_t>(height * 2));
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(bits));
  // Compression, image size and the two resolutions, all 0; the palette's entry count comes next,
  // at byte 32 of the header.
  for (int i = 0; i < 4; ++i) put32(out, 0);
  put32(out, static_cast<std::uint32_t>(palette.size()));
  put32(out, 0);
  for (std::uint32_t colour : palette) put32(out, colour & 0xffffff);
  // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 12 bytes,
  // and 3 pixels of 4 bits take 4.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // Bitmap rows are stored from the bottom up, while values has the top row first.
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = values[static_cast<std::size_t>(y) * width + x];
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel takes the highest bits of its byte. At 4 bits, indices 1 and 2 are
        // shifted by 4 and by 0 and give 0x12.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
      } else {
        for (int b = 0; b < bits / 8; ++b) row[x * (bits / 8) + b] = static_cast<std::uint8_t>(v >> (8 * b));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  if (!withMask) return out;
  // The mask has one bit per pixel whatever the colour depth, with the same padding to 32 bits.
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < width; ++x) {
      if (clear[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// 3 x 2: red, green, clear / blue, white, black, as red, green, blue, alpha.
const std::vector<std::uint32_t> kColours = {0xffff0000, 0xff00ff00, 0x00000000,
                                             0xff0000ff, 0xffffffff, 0xff000000};
// Only the third pixel is clear. Its palette index is 0, the same as the opaque black last pixel,
// so the mask alone tells the two apart in the palette forms.
const std::vector<bool> kClear = {false, false, true, false, false, false};
const Bytes kRgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0,
                     0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
const std::vector<std::uint32_t> kPalette = {0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff,
                                             0xffffffff};
const std::vector<std::uint32_t> kIndices = {1, 2, 0, 3, 4, 0};

// The pixels with clear ones zeroed, as the mask leaves them.
Bytes cleared(Bytes rgba) {
  // Applied to the reader's result before comparing, so the colour left under a clear pixel
  // doesn't matter; its alpha has to be checked separately.
  for (std::size_t i = 0; i < kClear.size(); ++i) {
    if (kClear[i]) for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = 0;
  }
  return rgba;
}

Bytes pngImage() {
  Bytes bgra = kRgba;
  // The encoder takes blue first, so red and blue change places in each pixel.
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  Bytes png;
  std::string error;
  EXPECT_TRUE(gfx::EncodePng(3, 2, bgra.data(), png, error)) << error;
  return png;
}

TEST(CursorFileTest, EveryImageFormReadsToThePixelsAndTheHotspot) {
  std::vector<std::uint32_t> opaque = kColours;
  opaque[2] = 0xff000000;  // a 24-bit pixel has no alpha: the mask clears it
  struct Case_s {
    const char* what;
    Bytes image;
  };
  const Case_s cases[] = {
      {"PNG", pngImage()},
      {"32-bit with alpha", bitmap(32, 3, 2, kColours, {}, kClear)},
      {"32-bit without alpha, by the mask", bitmap(32, 3, 2, [] {
         std::vector<std::uint32_t> v = kColours;
         // With no alpha anywhere the mask has to decide, and the expected picture stays the same:
         // the third pixel clear, the others opaque.
         for (std::uint32_t& c : v) c &= 0xffffff;
         return v;
       }(), {}, kClear)},
      {"32-bit without a mask", bitmap(32, 3, 2, kColours, {}, kClear, false)},
      {"24-bit", bitmap(24, 3, 2, opaque, {}, kClear)},
      {"8-bit", bitmap(8, 3, 2, kIndices, kPalette, kClear)},
      {"4-bit", bitmap(4, 3, 2, kIndices, kPalette, kClear)},
  };
  for (const Case_s& c : cases) {
    gfx::CursorImage_s cursor;
    std::string error;
    // The two calls build equal files, and both temporaries live until the reader has returned.
    ASSERT_TRUE(gfx::ReadCursorFile(cursorFile(c.image, 3, 2, 2, 1).data(),
                                    cursorFile(c.image, 3, 2, 2, 1).size(), cursor, error))
        << c.what << ": " << error;
    EXPECT_EQ(cursor.width, 3) << c.what;
    EXPECT_EQ(cursor.height, 2) << c.what;
    EXPECT_EQ(cursor.hotX, 2) << c.what;
    EXPECT_EQ(cursor.hotY, 1) << c.what;
    EXPECT_EQ(cleared(cursor.rgba), kRgba) << c.what;
    // cleared() would hide a wrong alpha in the third pixel, so it is checked on the untouched
    // result.
    EXPECT_EQ(cursor.rgba[2 * 4 + 3], 0) << c.what;
  }
}

TEST(CursorFileTest, AOneBitImageReadsItsTwoColours) {
  // 9 wide so that a row spills into a second byte.
  std::vector<std::uint32_t> values(9 * 2, 0);
  std::vector<bool> clear(9 * 2, false);
  // Pixel 8 of the top row is the highest bit of the row's second byte; entry 9 of clear is the
  // first pixel of the lower row.
  values[8] = 1;
  clear[9] = true;
  const Bytes file = cursorFile(bitmap(1, 9, 2, values, {0xff000000, 0xffffffff}, clear), 9, 2, 0, 0);
  gfx::CursorImage_s cursor;
  std::string error;
  ASSERT_TRUE(gfx::ReadCursorFile(file.data(), file.size(), cursor, error)) << error;
  EXPECT_EQ(cursor.rgba[0], 0);
  EXPECT_EQ(cursor.rgba[3], 255);
  EXPECT_EQ(cursor.rgba[8 * 4], 255);
  EXPECT_EQ(cursor.rgba[9 * 4 + 3], 0);
}

TEST(CursorFileTest, TheLargestImageOfTheFileIsRead) {
  const Bytes small = bitmap(32, 1, 1, {0xffff0000}, {}, {false});
  const Bytes large = bitmap(32, 2, 2, {0xff00ff00, 0xff00ff00, 0xff00ff00, 0xff00ff00}, {},
                             {false, false, false, false});
  Bytes file;
  put16(file, 0);
  put16(file, 2);
  put16(file, 2);
  // The images start after the 6-byte header and two 16-byte entries, at 38. The small one takes
  // 40 + 4 + 4 = 48 bytes, so the large one starts at 86.
  const std::uint32_t first = 6 + 2 * 16;
  for (int i = 0; i < 2; ++i) {
    const Bytes& image = i == 0 ? small : large;
    file.push_back(static_cast<std::uint8_t>(i + 1));
    file.push_back(static_cast<std::uint8_t>(i + 1));
    file.push_back(0);
    file.push_back(0);
    // The hotspot is the entry's index, 0 or 1, so that the hotspot read shows which entry was
    // used.
    put16(file, static_cast<std::uint32_t>(i));
    put16(file, static_cast<std::uint32_t>(i));
    put32(file, static_cast<std::uint32_t>(image.size()));
    put32(file, i == 0 ? first : first + static_cast<std::uint32_t>(small.size()));
  }
  file.insert(file.end(), small.begin(), small.end());
  file.insert(file.end(), large.begin(), large.end());
  gfx::CursorImage_s cursor;
  std::string error;
  ASSERT_TRUE(gfx::ReadCursorFile(file.data(), file.size(), cursor, error)) << error;
  EXPECT_EQ(cursor.width, 2);
  EXPECT_EQ(cursor.hotX, 1);
  EXPECT_EQ(cursor.rgba[1], 255);
}

TEST(CursorFileTest, EveryTruncationOfAFileIsRefused) {
  for (const Bytes& image : {pngImage(), bitmap(8, 3, 2, kIndices, kPalette, kClear)}) {
    const Bytes file = cursorFile(image, 3, 2, 0, 0);
    // The image runs to the file's last byte, so each shorter prefix lacks something, starting
    // with no bytes at all. A refusal must also give an error and leave no pixels behind.
    for (std::size_t size = 0; size < file.size(); ++size) {
      const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      gfx::CursorImage_s cursor;
      std::string error;
      EXPECT_FALSE(gfx::ReadCursorFile(prefix.data(), prefix.size(), cursor, error)) << size;
      EXPECT_FALSE(error.empty()) << size;
      EXPECT_TRUE(cursor.rgba.empty()) << size;
    }
  }
}

TEST(CursorFileTest, DamagedFilesAreRefusedWithTheirReason) {
  const Bytes good = cursorFile(bitmap(8, 3, 2, kIndices, kPalette, kClear), 3, 2, 0, 0);
  struct Case_s {
    const char* what;
    std::size_t offset;  // of the little-endian value changed
    int bytes;
    std::uint32_t value;
    const char* reason;
  };
  // Offsets count from the file's start: the directory entry begins at 6 and the bitmap header at
  // 22. So 26 is the width, 30 the doubled height, 36 the bit depth and 54 the palette count,
  // where 257 is one more than 8 bits can index.
  const Case_s cases[] = {
      {"an icon file", 2, 2, 1, "not a cursor file"},
      {"no images", 4, 2, 0, "no image"},
      {"hotspot right of the image", 10, 2, 3, "hotspot"},
      {"hotspot below the image", 12, 2, 2, "hotspot"},
      {"image beyond the file", 18, 4, 0xfffffff0u, "outside the file"},
      {"header size beyond the image", 22, 4, 0x10000, "header"},
      {"width 0", 26, 4, 0, "size"},
      {"negative width", 26, 4, 0xfffffffdu, "size"},
      {"odd height", 30, 4, 3, "size"},
      {"too large", 26, 4, 1000, "size"},
      {"2 planes", 34, 2, 2, "pixel format"},
      {"16 bits", 36, 2, 16, "pixel format"},
      {"compressed", 38, 4, 1, "compressed"},
      {"palette beyond 8 bits", 54, 4, 257, "palette"},
  };
  for (const Case_s& c : cases) {
    // Each case damages a fresh copy, so one field alone is wrong and the reason can be matched to
    // it.
    Bytes file = good;
    for (int b = 0; b < c.bytes; ++b) file[c.offset + b] = static_cast<std::uint8_t>(c.value >> (8 * b));
    gfx::CursorImage_s cursor;
    std::string error;
    EXPECT_FALSE(gfx::ReadCursorFile(file.data(), file.size(), cursor, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  Bytes png = pngImage();
  // Which part of the PNG the middle byte falls in depends on the encoder, so the refusal is
  // checked but not its wording.
  png[png.size() / 2] ^= 0xff;
  const Bytes damaged = cursorFile(png, 3, 2, 0, 0);
  gfx::CursorImage_s cursor;
  std::string error;
  EXPECT_FALSE(gfx::ReadCursorFile(damaged.data(), damaged.size(), cursor, error));
}

TEST(CursorFileTest, TheGameCursorsRead) {
  struct Case_s {
    const char* file;
    int hotX;
    int hotY;
  };
  for (const Case_s& c : {Case_s{"MousePointer.cur", 1, 1}, Case_s{"CrossHair.cur", 15, 15},
                          Case_s{"KillCam.cur", 15, 15}, Case_s{"SlideCursor.cur", 15, 15}}) {
    std::ifstream in(std::string(VORSK_SOURCE_DIR "/data/WinCursors/") + c.file, std::ios::binary);
    // A file that can't be opened gives no bytes, which the reader refuses, so a missing cursor
    // fails the assertion below.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::CursorImage_s cursor;
    std::string error;
    ASSERT_TRUE(gfx::ReadCursorFile(file.data(), file.size(), cursor, error)) << c.file << ": " << error;
    EXPECT_EQ(cursor.width, 32) << c.file;
    EXPECT_EQ(cursor.hotX, c.hotX) << c.file;
    EXPECT_EQ(cursor.hotY, c.hotY) << c.file;
    // The hotspot is on the drawn shape.
    EXPECT_EQ(cursor.rgba[(static_cast<std::size_t>(c.hotY) * 32 + c.hotX) * 4 + 3], 255) << c.file;
  }
}

}  // namespace
