/*
 * Checks how image files and created textures end up as bytes on the device, with a null device
 * standing in for graphics hardware. The fixture mounts a directory of small images as "tex:"; a
 * test loads one by name, locks a level of the resulting texture, copies its bytes out and
 * compares single pixels with values computed from a formula. Some tests skip the files and build
 * TGA data in memory, which reaches the limits of the decoder more directly. The result of a load
 * is kept in a fixture member, so it has to be read before the next load replaces it.
 */
#include "engine/graphics/D3DTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/DdsFile.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/TgaFile.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The pattern the fixture tool draws: pixel (x, y) in blue, green, red,
// alpha order.
Bytes Pattern(int x, int y) {
  // The casts wrap modulo 256, so large coordinates are allowed. Pattern(5, 0) is {203, 7, 111,
  // 215}; for Pattern(20, 0) blue is 803, which is stored as 35.
  return {static_cast<std::uint8_t>(x * 40 + 3), static_cast<std::uint8_t>(y * 50 + 7),
          static_cast<std::uint8_t>((x + y) * 20 + 11), static_cast<std::uint8_t>(255 - x * 8 - y)};
}

// Used for sources that carry no alpha, where the loader has to fill in 255. The pixel is taken by
// value, so the caller's copy keeps its own alpha; it must hold at least four bytes.
Bytes Opaque(Bytes pixel) {
  pixel[3] = 255;
  return pixel;
}

// Members are shared by the helpers: Load fills loaded, and LevelBytes reads through device, which
// is valid only while graphics exists.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    device = gfx::NullDevice::Create(false);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    // A failure here leaves SetUp before the mount is made, and googletest then skips the test
    // body.
    ASSERT_NE(graphics, nullptr);
    MountManager_c::Create()->Mount("tex:", &disk, true);
  }
  // The mount manager was given the address of disk, a fixture member, so the file system is taken
  // out before the fixture is destroyed. The rest goes in reverse order of creation: graphics,
  // which takes device with it, and then the configuration.
  void TearDown() override {
    MountManager_c::GetInstance()->RemoveFileSystem(&disk);
    graphics.reset();
    config->Shutdown();
    delete config;
  }

  // Returns the texture object even when loading fails, so that a test can still ask for the error
  // text or check that no device texture was made. Success is reported in loaded, which the next
  // call overwrites.
  std::unique_ptr<D3DTexture_c> Load(const char* name) {
    auto texture = std::make_unique<D3DTexture_c>();
    loaded = texture->LoadFromFile((std::string("tex:") + name).c_str());
    return texture;
  }
  // Reads the raw file through the same mount that Load uses, which allows device contents to be
  // compared with file contents. The buffer handed back in data belongs to the caller, hence the
  // delete[] after the copy.
  static Bytes FileBytes(const char* name) {
    char* data = nullptr;
    const std::int64_t size =
        MountManager_c::GetInstance()->ReadFile((std::string("tex:") + name).c_str(), &data, false);
    Bytes bytes(data, data + size);
    delete[] data;
    return bytes;
  }
  // The bytes of one level of one face as the device holds them.
  Bytes LevelBytes(const D3DTexture_c& texture, int face, int level) {
    int width = 0;
    int height = 0;
    gfx::LockedRect_s locked{};
    // An empty result means that the level does not exist or could not be locked. The size query
    // comes first because the row count below depends on the height of this level, not on that of
    // the texture.
    if (!device->GetTextureLevelSize(texture.GetDeviceTexture(), level, width, height) ||
        !device->LockTexture(texture.GetDeviceTexture(), face, level, 0, locked)) {
      return {};
    }
    const gfx::Format format = GetDeviceFormat(texture.GetFormat());
    // A locked block-compressed level has one pitch per row of 4 x 4 blocks, not per row of
    // pixels. Rounding up keeps small levels at one row: heights 16, 8, 4, 2 and 1 give 4, 2, 1, 1
    // and 1 rows.
    const int rows = gfx::IsBlockCompressed(format) ? (height + 3) / 4 : height;
    const auto* data = static_cast<const std::uint8_t*>(locked.data);
    Bytes bytes(data, data + static_cast<std::size_t>(locked.pitch) * rows);
    device->UnlockTexture(texture.GetDeviceTexture());
    return bytes;
  }
  // For four-byte pixels only; pitch is in bytes. With a pitch of 16, pixel (1, 2) starts at 2 *
  // 16 + 1 * 4 = 36. There is no range check, so level must reach that far.
  static Bytes Pixel(const Bytes& level, int pitch, int x, int y) {
    const auto at = level.begin() + y * pitch + x * 4;
    return Bytes(at, at + 4);
  }

  ConfigSystem_c* config = nullptr;
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  Win7FileSystem_c disk{VORSK_SOURCE_DIR "/tests/fixtures/gfx/textures"};
  bool loaded = false;
};

// Runs a table in two stages: DDS files go through ReadDds alone first, then every file goes
// through the whole load. That separates a file the reader cannot parse from one it parses but the
// device cannot hold.
TEST_F(TextureTest, FilesLoadAsTheirHeadersSay) {
  struct Case {
    const char* file;
    // Compared for .dds names only; in the TGA and PNG rows the value is not looked at. Likewise
    // kind, width and levels are zero in rows that do not load, because the loop leaves those rows
    // before comparing them.
    std::int32_t readerFormat;  // kFormatNone: the reader refuses the file
    bool loads;                 // the device has the format
    std::int32_t kind;
    std::int32_t width;
    std::int32_t levels;
  };
  // The 16-bit colour formats pass the reader and fail at the device. Level counts follow the
  // side: 16 gives 16, 8, 4, 2, 1, so five. A cube file with five faces is not refused but becomes
  // a plain 2D texture.
  const Case cases[] = {
      {"l8.dds", kFormatL8, true, Texture_c::kKind2D, 4, 1},
      {"p8.dds", kFormatP8, true, Texture_c::kKind2D, 4, 1},
      {"a8.dds", kFormatA8, true, Texture_c::kKind2D, 4, 1},
      {"a1r5g5b5.dds", kFormatA1R5G5B5, false, 0, 0, 0},
      {"a4r4g4b4.dds", kFormatA4R4G4B4, false, 0, 0, 0},
      {"r5g6b5.dds", kFormatR5G6B5, false, 0, 0, 0},
      {"x1r5g5b5.dds", kFormatX1R5G5B5, false, 0, 0, 0},
      {"x4r4g4b4.dds", kFormatX4R4G4B4, false, 0, 0, 0},
      {"x8r8g8b8.dds", kFormatX8R8G8B8, true, Texture_c::kKind2D, 4, 1},
      {"x8b8g8r8.dds", kFormatX8B8G8R8, true, Texture_c::kKind2D, 4, 1},
      {"a8r8g8b8.dds", kFormatA8R8G8B8, true, Texture_c::kKind2D, 4, 1},
      {"a8b8g8r8.dds", kFormatA8B8G8R8, true, Texture_c::kKind2D, 4, 1},
      {"alpha_mask_unflagged.dds", kFormatX8R8G8B8, true, Texture_c::kKind2D, 4, 1},
      {"r8g8b8.dds", kFormatX8R8G8B8, true, Texture_c::kKind2D, 4, 3},
      {"dxt1.dds", kFormatDXT1, true, Texture_c::kKind2D, 16, 5},
      {"dxt2.dds", kFormatDXT2, true, Texture_c::kKind2D, 16, 5},
      {"dxt3.dds", kFormatDXT3, true, Texture_c::kKind2D, 16, 5},
      {"dxt4.dds", kFormatDXT4, true, Texture_c::kKind2D, 16, 5},
      {"dxt5.dds", kFormatDXT5, true, Texture_c::kKind2D, 16, 5},
      {"cube.dds", kFormatA8R8G8B8, true, Texture_c::kKindCube, 4, 2},
      {"cube_five_faces.dds", kFormatA8R8G8B8, true, Texture_c::kKind2D, 4, 2},
      {"volume.dds", kFormatNone, false, 0, 0, 0},
      {"bad_truncated.dds", kFormatNone, false, 0, 0, 0},
      {"bad_zero_size.dds", kFormatNone, false, 0, 0, 0},
      {"bad_too_many_levels.dds", kFormatNone, false, 0, 0, 0},
      {"bad_unknown_fourcc.dds", kFormatNone, false, 0, 0, 0},
      {"bad_header.dds", kFormatNone, false, 0, 0, 0},
      {"mapped8.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"mapped4.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"mapped8_rle.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"bottom_up24.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"top_down32.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"rle32.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"rle32_overrun.tga", kFormatNone, true, Texture_c::kKind2D, 4, 1},
      {"bad_16bit.tga", kFormatNone, false, 0, 0, 0},
      {"bad_descriptor28.tga", kFormatNone, false, 0, 0, 0},
      {"bad_truncated.tga", kFormatNone, false, 0, 0, 0},
      {"bad_rle_truncated.tga", kFormatNone, false, 0, 0, 0},
      {"rgba16.png", kFormatNone, true, Texture_c::kKind2D, 16, 5},
      {"bad_damaged.png", kFormatNone, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = c.file;
    // The length test comes first because size() is unsigned: a name shorter than four characters
    // would make size() - 4 wrap to a huge position.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dds") == 0) {
      const Bytes bytes = FileBytes(c.file);
      MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
      BinaryReader_c reader(&stream, kHostOrder);
      DdsImage_s image;
      const char* error = "";
      // EXPECT rather than ASSERT, so one bad file does not hide the results of the rows after it;
      // SCOPED_TRACE names the file in the message.
      EXPECT_EQ(ReadDds(reader, image, error), c.readerFormat != kFormatNone) << error;
      if (c.readerFormat != kFormatNone) {
        EXPECT_EQ(image.format, c.readerFormat);
      }
    }
    auto texture = Load(c.file);
    EXPECT_EQ(loaded, c.loads) << texture->GetLoadError();
    if (!c.loads) {
      // A failed load must leave no device texture behind, only an object with handle 0.
      EXPECT_EQ(texture->GetDeviceTexture(), 0u);
      continue;
    }
    EXPECT_EQ(texture->GetKind(), c.kind);
    EXPECT_EQ(texture->GetWidth(), c.width);
    EXPECT_EQ(texture->GetLevelCount(), c.levels);
  }
}

// Compressed data is expected to reach the device unchanged, so each level is compared byte for
// byte with its part of the file. A 2 or 1 pixel level still takes a whole block, which a size
// computed from pixels alone would miss.
TEST_F(TextureTest, MipChainsOfBlockFormatsKeepOneBlockPerSmallLevel) {
  // Levels 16, 8, 4, 2 and 1 pixels wide: 16, 4, 1, 1 and 1 blocks.
  const int blocks[] = {16, 4, 1, 1, 1};
  for (const auto& [file, blockBytes] : {std::pair{"dxt1.dds", 8}, std::pair{"dxt2.dds", 16},
                                         std::pair{"dxt3.dds", 16}, std::pair{"dxt4.dds", 16},
                                         std::pair{"dxt5.dds", 16}}) {
    SCOPED_TRACE(file);
    auto texture = Load(file);
    ASSERT_TRUE(loaded);
    const Bytes bytes = FileBytes(file);
    // A DDS file starts with a 4-byte magic number and a 124-byte header; the largest level
    // follows directly.
    std::size_t offset = 128;
    for (int level = 0; level < 5; ++level) {
      const std::size_t size = static_cast<std::size_t>(blocks[level] * blockBytes);
      // Stops before the iterators below could be formed past the end of a file that is too short.
      ASSERT_LE(offset + size, bytes.size());
      EXPECT_EQ(LevelBytes(*texture, 0, level),
                Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)))
          << "level " << level;
      offset += size;
    }
    // The five levels must use up the file exactly. They hold 23 blocks, so dxt1.dds ends at 128 +
    // 23 * 8 = 312 and the others at 128 + 23 * 16 = 496.
    EXPECT_EQ(offset, bytes.size());
  }
}

TEST_F(TextureTest, CubeFacesAndTheFirstFaceOfAnIncompleteCube) {
  // Each face shows the pattern moved by 16 times its number; level 0 is
  // 4 x 4 pixels of four bytes.
  auto cube = Load("cube.dds");
  ASSERT_TRUE(loaded);
  // The pitches are the widths times four bytes: 16 for level 0 and 8 for the 2 x 2 level 1. Level
  // 1 is shifted by face only, not by level, so its pixel (1, 1) on face 2 is Pattern(33, 1).
  for (int face = 0; face < 6; ++face) {
    EXPECT_EQ(Pixel(LevelBytes(*cube, face, 0), 16, 1, 2), Pattern(1 + face * 16, 2));
    EXPECT_EQ(Pixel(LevelBytes(*cube, face, 1), 8, 1, 1), Pattern(1 + face * 16, 1));
  }
  // With a face missing, the texture is 2D and must hold face 0, whose pattern is not shifted, in
  // both of its levels.
  auto flat = Load("cube_five_faces.dds");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Pixel(LevelBytes(*flat, 0, 0), 16, 3, 3), Pattern(3, 3));
  EXPECT_EQ(Pixel(LevelBytes(*flat, 0, 1), 8, 1, 0), Pattern(1, 0));
}

// The file stores three bytes per pixel and the device four, so each level has to be widened on
// its own. An error in the step from one level to the next would show as a wrong shift in the
// smaller levels.
TEST_F(TextureTest, TwentyFourBitDataGainsOpaqueAlphaInEveryLevel) {
  auto texture = Load("r8g8b8.dds");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(texture->GetFormat(), kFormatX8R8G8B8);
  // Level l is the pattern moved by its side (4, 2, 1).
  for (int level = 0, side = 4; level < 3; ++level, side /= 2) {
    const Bytes pixels = LevelBytes(*texture, 0, level);
    // Makes sure that Pixel stays inside the level: 64, 16 and 4 bytes for the three sides.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side * side * 4));
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // At level 0 the pixel (0, 0) is Pattern(4, 0), whose own alpha would be 223; Opaque turns
        // it into the 255 that the loader has to supply.
        EXPECT_EQ(Pixel(pixels, side * 4, x, y), Opaque(Pattern(x + side, y)));
      }
    }
  }
}

// Coordinates count from the top left whatever the row order of the file, so bottom-up files must
// be flipped while loading.
TEST_F(TextureTest, TgaImagesShowTheirPixelsUpright) {
  struct Case {
    const char* file;
    int x;
    int y;
    Bytes expected;
  };
  // Colour-mapped pixel i takes entry (5 i) mod entries, which is the
  // pattern at (entry, 0) without alpha.
  const Case cases[] = {
      {"mapped8.tga", 1, 0, Opaque(Pattern(5, 0))},
      {"mapped8.tga", 0, 1, Opaque(Pattern(20, 0))},
      {"mapped8_rle.tga", 0, 1, Opaque(Pattern(20, 0))},
      // Four-bit indices: the low nibble is the first pixel.
      {"mapped4.tga", 0, 0, Opaque(Pattern(0, 0))},
      {"mapped4.tga", 1, 0, Opaque(Pattern(5, 0))},
      {"mapped4.tga", 2, 0, Opaque(Pattern(10, 0))},
      {"bottom_up24.tga", 0, 0, Opaque(Pattern(0, 0))},
      {"bottom_up24.tga", 2, 3, Opaque(Pattern(2, 3))},
      {"top_down32.tga", 3, 1, Pattern(3, 1)},
      {"rle32.tga", 2, 0, Pattern(0, 0)},
      {"rle32.tga", 1, 2, Pattern(1, 2)},
      // The last run overruns the image: its first four copies fill the
      // last row.
      {"rle32_overrun.tga", 1, 2, Pattern(1, 2)},
      {"rle32_overrun.tga", 3, 3, Pattern(0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto texture = Load(c.file);
    ASSERT_TRUE(loaded) << texture->GetLoadError();
    // TGA files arrive as A8R8G8B8 even when they are 24-bit or colour-mapped, unlike r8g8b8.dds,
    // which is reported as X8R8G8B8.
    EXPECT_EQ(texture->GetFormat(), kFormatA8R8G8B8);
    EXPECT_EQ(Pixel(LevelBytes(*texture, 0, 0), 16, c.x, c.y), c.expected)
        << "pixel " << c.x << ", " << c.y;
  }
}

// A 32 x 32 run-length image of 32-bit pixels: packets of many lengths,
// runs and literals in turn, the last one running past the image. expected
// gets the pixels top row first; xOrigin narrows the image.
Bytes LongRunLengthFile(Bytes& expected, std::uint16_t xOrigin) {
  // Byte 2 is the image type, 10 for run-length true colour; bytes 8 and 9 hold the x origin, 12
  // to 15 the width and height, low byte first, 16 the bits per pixel, and 0x20 in byte 17 puts
  // the top row first. Only the low byte of xOrigin is written, and it must stay below the width
  // of 32.
  Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(xOrigin), 0, 0, 0, 32, 0, 32, 0,
                32, 0x20};
  const std::size_t pixels = static_cast<std::size_t>(32 - xOrigin) * 32;
  // Even places in the table are runs and odd ones literals. As the table has ten entries, each
  // place keeps its kind on every pass. 128 is the longest packet that the seven length bits
  // allow.
  const int lengths[] = {1, 7, 128, 3, 64, 2, 128, 5, 100, 128};
  // A fixed seed makes the file the same on every run, so a failure can be repeated.
  std::uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(seed >> 24);
  };
  // expected must come in empty, since its size drives the loop. The extra four bytes force at
  // least one pixel too many. With origin 0 there are 1024 pixels: 19 packets give 1004 and the
  // twentieth, a literal of 128, gives 1132. With origin 3 there are 928, and the nineteenth
  // packet, a run of 100, goes from 904 to 1004.
  for (int packet = 0; expected.size() < pixels * 4 + 4; ++packet) {
    const int length = lengths[packet % 10];
    const bool repeat = packet % 2 == 0;
    // The high bit marks a run and the low seven bits hold the length less one: a run of 128 is
    // 0xFF, a literal of 7 is 0x06.
    file.push_back(static_cast<std::uint8_t>((repeat ? 0x80 : 0) | (length - 1)));
    Bytes value;
    for (int i = 0; i < length; ++i) {
      // A run stores its pixel once and value carries it through the remaining turns; a literal
      // draws and stores a new one each time. The braces below evaluate the calls of next from
      // left to right, so the byte order is defined.
      if (!repeat || i == 0) {
        value = {next(), next(), next(), next()};
        file.insert(file.end(), value.begin(), value.end());
      }
      expected.insert(expected.end(), value.begin(), value.end());
    }
  }
  // Only expected is trimmed; the file keeps the surplus pixels that the decoder has to drop.
  expected.resize(pixels * 4);
  return file;
}

TEST_F(TextureTest, LongRunLengthImagesDecodeWholeAndTruncatedOnesFail) {
  Bytes expected;
  const Bytes file = LongRunLengthFile(expected, 0);
  TgaImage_s image;
  const char* error = "";
  ASSERT_TRUE(DecodeTga(file.data(), static_cast<std::int64_t>(file.size()), image, error))
      << error;
  EXPECT_EQ(image.pixels, expected);
  // Every cut of the data fails without reading past what is left.
  for (std::size_t cut = 18; cut + 1 < file.size(); cut += 5) {
    const Bytes truncated(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(DecodeTga(truncated.data(), static_cast<std::int64_t>(cut), image, error))
        << cut;
  }

  // With an origin the rows of the image are narrower than the texture's.
  Bytes narrow;
  const Bytes offset = LongRunLengthFile(narrow, 3);
  MemStream_c stream(offset.data(), static_cast<std::int32_t>(offset.size()), false);
  BinaryReader_c reader(&stream, kHostOrder);
  D3DTexture_c texture;
  ASSERT_TRUE(texture.LoadFromStream(reader, Texture_c::kFileTga)) << texture.GetLoadError();
  const Bytes level = LevelBytes(texture, 0, 0);
  for (int y = 0; y < 32; y += 5) {
    for (int x = 0; x < 29; x += 4) {
      // The rows of narrow are 29 * 4 = 116 bytes apart while those of the 32-pixel level are 128
      // apart, so copying the data in one piece would slant the picture. Image column 0 sits in
      // texture column 0: the origin does not move the pixels to the right.
      const auto at = narrow.begin() + (y * 29 + x) * 4;
      EXPECT_EQ(Pixel(level, 32 * 4, x, y), Bytes(at, at + 4)) << x << ", " << y;
    }
  }
}

TEST_F(TextureTest, TgaHeadersOutsideWhatTheDecoderTakesAreRefused) {
  // 18-byte headers of 2 x 2 images with enough data behind them.
  auto header = [](std::uint8_t mapType, std::uint8_t type, std::uint16_t mapLength,
                   std::uint8_t mapBits, std::uint16_t xOrigin, std::uint8_t bits,
                   std::uint8_t descriptor) {
    Bytes h = {0, mapType, type, 0, 0, static_cast<std::uint8_t>(mapLength),
               static_cast<std::uint8_t>(mapLength >> 8), mapBits,
               static_cast<std::uint8_t>(xOrigin), static_cast<std::uint8_t>(xOrigin >> 8), 0,
               0, 2, 0, 2, 0, bits, descriptor};
    // Padding makes sure that a refusal is due to the header and not to missing data; the largest
    // map here, 256 entries of three bytes, needs 768 bytes.
    h.resize(h.size() + 2048, 0);
    return h;
  };
  struct Case {
    const char* what;
    Bytes file;
    bool decodes;
  };
  const Case cases[] = {
      {"plain 32-bit", header(0, 2, 0, 0, 0, 32, 0x20), true},
      {"origin beyond the width", header(0, 2, 0, 0, 3, 32, 0), false},
      {"origin equal to the width", header(0, 2, 0, 0, 2, 32, 0), false},
      {"six-bit indices", header(1, 1, 16, 24, 0, 6, 0), false},
      {"sixteen-bit indices", header(1, 1, 256, 24, 0, 16, 0), false},
      {"a colour map of 17 entries", header(1, 1, 17, 24, 0, 8, 0), false},
      {"a true-colour image with a map", header(1, 2, 16, 24, 0, 32, 0), false},
      {"image type 3", header(0, 3, 0, 0, 0, 8, 0), false},
      {"image type 11", header(0, 11, 0, 0, 0, 32, 0), false},
  };
  // A run-length image of 65535 x 65535 pixels from a few bytes is refused
  // before anything of its size is allocated.
  Bytes huge = header(0, 10, 0, 0, 0, 32, 0x20);
  // Sets width and height to 65535 each. The 64 bytes left after the header hold at most 12 whole
  // run packets of five bytes, which is 1536 pixels out of more than four thousand million.
  huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
  huge.resize(18 + 64);
  TgaImage_s none;
  const char* reason = "";
  EXPECT_FALSE(DecodeTga(huge.data(), static_cast<std::int64_t>(huge.size()), none, reason));
  // Checking the reason shows that the length of the data was the cause, not another rule about
  // headers.
  EXPECT_STREQ(reason, "run-length data ends before the image");
  for (const Case& c : cases) {
    TgaImage_s image;
    const char* error = "";
    EXPECT_EQ(DecodeTga(c.file.data(), static_cast<std::int64_t>(c.file.size()), image, error),
              c.decodes)
        << c.what;
  }
}

TEST_F(TextureTest, OtherImageFilesGoThroughThePlatformDecoder) {
  // The DDS beside the PNG is 4 x 4; the PNG is 16 x 16.
  auto sibling = Load("sibling.png");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(sibling->GetWidth(), 4);
  EXPECT_EQ(sibling->GetFormat(), kFormatA8R8G8B8);

  // 20 x 12 sits unscaled in a 32 x 16 device texture.
  auto npot = Load("npot.png");
  ASSERT_TRUE(loaded) << npot->GetLoadError();
  // The texture reports the size of the image, while the device texture has sides rounded up to
  // powers of two. Levels follow the device size: 32, 16, 8, 4, 2, 1 makes six.
  EXPECT_EQ(npot->GetWidth(), 20);
  EXPECT_EQ(npot->GetHeight(), 12);
  EXPECT_EQ(npot->GetFormat(), kFormatX8R8G8B8);
  int width = 0;
  int height = 0;
  ASSERT_TRUE(device->GetTextureLevelSize(npot->GetDeviceTexture(), 0, width, height));
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
  EXPECT_EQ(npot->GetLevelCount(), 6);
  const Bytes level = LevelBytes(*npot, 0, 0);
  const Bytes opaque = Opaque(Pattern(19, 11));
  EXPECT_EQ(Pixel(level, 128, 19, 11), Bytes({opaque[0], opaque[1], opaque[2], 255}));
  // Column 20 is the first one outside the image and must be cleared. Parentheses matter here:
  // Bytes(4, 0) is four zero bytes, whereas braces would give the two bytes 4 and 0.
  EXPECT_EQ(Pixel(level, 128, 20, 0), Bytes(4, 0));

  auto missing = Load("absent.png");
  EXPECT_FALSE(loaded);
}

// The longer side sets the count: 256 x 64 halves eight times until 256 reaches 1, which makes
// nine levels, and the shorter side stays at 1 meanwhile.
TEST_F(TextureTest, CreateMakesTheFullChainForLevelsZero) {
  for (const auto& [width, height, levels] :
       {std::tuple{256, 64, 9}, std::tuple{8192, 8192, 13}, std::tuple{1, 1, 1}}) {
    D3DTexture_c texture;
    ASSERT_TRUE(texture.Create(width, height, 0, kFormatDXT1, Texture_c::kKind2D, 0));
    EXPECT_EQ(texture.GetLevelCount(), levels) << width << " x " << height;
  }
  // The first is refused for its format, which this device does not offer; the second has a usable
  // format and is refused for its kind.
  D3DTexture_c unsupported;
  EXPECT_FALSE(unsupported.Create(4, 4, 1, kFormatR5G6B5, Texture_c::kKind2D, 0));
  EXPECT_FALSE(unsupported.Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKindVolume, 0));
}

// Both textures get the same nonzero bytes, so kept and cleared contents can be told apart. Only
// the dynamic one registers for resets, because it has to be made again; its owner must then write
// its pixels anew.
TEST_F(TextureTest, DynamicTexturesComeBackEmptyAfterAResetAndManagedOnesKeepTheirs) {
  const Bytes pixels(16 * 4, 0xAB);
  D3DTexture_c dynamic;
  D3DTexture_c managed;
  ASSERT_TRUE(dynamic.Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKind2D,
                             Texture_c::kFlagDynamic));
  ASSERT_TRUE(managed.Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0));
  EXPECT_TRUE(dynamic.IsRegisteredForReset());
  EXPECT_FALSE(managed.IsRegisteredForReset());
  dynamic.WriteLevel(0, pixels.data());
  managed.WriteLevel(0, pixels.data());
  graphics->RequestReset();
  ASSERT_TRUE(graphics->HandleDeviceReset());
  EXPECT_NE(dynamic.GetDeviceTexture(), 0u);
  EXPECT_EQ(LevelBytes(dynamic, 0, 0), Bytes(16 * 4, 0));
  EXPECT_EQ(LevelBytes(managed, 0, 0), pixels);
}

TEST_F(TextureTest, AnRgbaImageBlockIsAWholeTgaFile) {
  RgbaImage_c image;
  ASSERT_TRUE(image.Allocate(3, 2));
  // 24 bytes of pixels plus 44: an 18-byte header in front and a 26-byte footer behind, made of 8
  // zero bytes and the 18-byte signature with its terminating zero.
  ASSERT_EQ(image.GetBlockSize(), 3 * 2 * 4 + 44);
  // The largest value is 23 * 9 = 207, so nothing wraps and all 24 bytes differ, which would
  // expose swapped rows or channels.
  for (int i = 0; i < 6 * 4; ++i) image.GetPixels()[i] = static_cast<std::uint8_t>(i * 9);
  const std::uint8_t* block = image.GetBlock();
  EXPECT_EQ(Bytes(block, block + 18),
            Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 32, 0}));
  EXPECT_EQ(Bytes(block + 18 + 24, block + 18 + 24 + 8), Bytes(8, 0));
  EXPECT_STREQ(reinterpret_cast<const char*>(block + 18 + 24 + 8), "TRUEVISION-XFILE.");
  // Our own decoder reads the block back: the same pixels, bottom row first.
  TgaImage_s decoded;
  const char* error = "";
  ASSERT_TRUE(DecodeTga(block, image.GetBlockSize(), decoded, error)) << error;
  // The descriptor byte is 0, so the block counts as bottom-up. The decoder's first row of 12
  // bytes is therefore the second row stored.
  EXPECT_EQ(Bytes(decoded.pixels.begin(), decoded.pixels.begin() + 12),
            Bytes(image.GetPixels() + 12, image.GetPixels() + 24));
}

TEST_F(TextureTest, RgbaImagesReadTwentyFourAndThirtyTwoBitFilesOnly) {
  struct Case {
    const char* file;
    bool reads;
    bool hasAlpha;
  };
  for (const Case& c : {Case{"bottom_up24.tga", true, false}, Case{"top_down32.tga", true, true},
                        Case{"bad_16bit.tga", false, false}, Case{"mapped8.tga", false, false},
                        Case{"bad_truncated.tga", false, false}}) {
    SCOPED_TRACE(c.file);
    RgbaImage_c image;
    // The owner is set before loading to show that neither a successful nor a refused load changes
    // it.
    image.SetOwner(7);
    EXPECT_EQ(image.LoadFromFile((std::string("tex:") + c.file).c_str()), c.reads);
    EXPECT_EQ(image.HasAlpha(), c.hasAlpha);
    EXPECT_EQ(image.GetOwner(), 7);
    if (!c.reads) {
      EXPECT_EQ(image.GetBlock(), nullptr);
      continue;
    }
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetPixelCount(), 16);
    // Rows stay in file order: the 24-bit file's first row is the bottom.
    const Bytes first(image.GetPixels(), image.GetPixels() + 4);
    // Unlike DecodeTga, this class does not turn the image upright. For the bottom-up file the
    // first stored pixel is thus (0, 3), or {3, 157, 71, 255} once opaque.
    EXPECT_EQ(first, c.hasAlpha ? Pattern(0, 0) : Opaque(Pattern(0, 3)));
  }
}

}  // namespace
}  // namespace qvl
