/*
 * Creates device textures and fills them from DDS, TGA or other image data, or leaves them for the
 * caller to write or draw into. LoadFromFile picks the source and hands it to a loader; each
 * loader creates the device texture first, then writes pixels into locked levels, and stores size
 * and format at the end. The engine format in m_format is translated to the device's format
 * wherever the device is involved. A dynamic texture registers for resets and is made again from
 * the stored fields, without its contents.
 */
#include "engine/graphics/D3DTexture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/files/MountManager.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/DdsFile.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/TgaFile.h"
#include "platform/gfx/ImageDecoder.h"
#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

gfx::Device* device() {
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  return graphics ? graphics->GetDevice() : nullptr;
}

// The lowest set bit is cleared by value & (value - 1): 64 & 63 is 0, 96 & 95 is 64. Zero and
// negative values are refused first.
bool IsPowerOfTwo(std::int32_t value) {
  return value > 0 && (value & (value - 1)) == 0;
}

std::int32_t NextPowerOfTwo(std::int32_t value) {
  std::int32_t power = 1;
  while (power < value) power <<= 1;
  return power;
}

// The text after the last '.' of the file name, or null.
const char* ExtensionOf(const char* path) {
  const char* dot = std::strrchr(path, '.');
  // Both separators are looked for and the later one counts, so the dot in "maps.v2/stone" is not
  // taken for an extension.
  const char* slash = std::max(std::strrchr(path, '/'), std::strrchr(path, '\\'));
  return dot && dot > slash ? dot + 1 : nullptr;
}

// Averages 2 x 2 pixels of the level above into each pixel of the next.
void HalveLevel(const std::vector<std::uint8_t>& source, std::int32_t width, std::int32_t height,
                std::vector<std::uint8_t>& target) {
  // Sides are halved rounding down but never below 1, so a 5 x 1 level is followed by a 2 x 1 one.
  const std::int32_t w = std::max(1, width / 2);
  const std::int32_t h = std::max(1, height / 2);
  target.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      for (std::int32_t c = 0; c < 4; ++c) {
        std::int32_t sum = 0;
        for (std::int32_t dy = 0; dy < 2; ++dy) {
          for (std::int32_t dx = 0; dx < 2; ++dx) {
            // The clamp matters once a side has shrunk to 1: the second sample then repeats the
            // first instead of reading past the row or the buffer.
            const std::int32_t sx = std::min(width - 1, x * 2 + dx);
            const std::int32_t sy = std::min(height - 1, y * 2 + dy);
            sum += source[(static_cast<std::size_t>(sy) * width + sx) * 4 + c];
          }
        }
        // The average is rounded down: 10, 20, 30 and 41 add up to 101 and give 25. Four bytes sum
        // to at most 1020, well within the int.
        target[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
      }
    }
  }
}

}  // namespace

D3DTexture_c::~D3DTexture_c() {
  ReleaseDeviceTexture();
}

void D3DTexture_c::Unload() {
  ReleaseDeviceTexture();
  m_statistic.Remove();
  m_size = 0;
}

// Without a device the handle is just forgotten. The stored size, format and flags stay, which is
// what lets OnResetDevice rebuild the texture.
void D3DTexture_c::ReleaseDeviceTexture() {
  if (!m_texture) return;
  if (gfx::Device* d = device()) d->ReleaseObject(m_texture);
  m_texture = 0;
}

// Records the reason and returns false, so a loader can leave with one statement; LoadFromFile
// logs the reason.
bool D3DTexture_c::Fail(const char* reason) {
  m_loadError = reason;
  return false;
}

void D3DTexture_c::EstimateSize() {
  std::int64_t bytes = static_cast<std::int64_t>(GetTextureFormatBits(m_format)) * m_width *
                       m_height / 8;
  // Each mip level has a quarter of the pixels of the one above, so a full chain adds up to about
  // 4/3 of the first level: 262,144 bytes become roughly 349,000.
  if (m_levelCount > 1) bytes = static_cast<std::int64_t>(static_cast<float>(bytes) * 1.333f);
  m_size = static_cast<std::int32_t>(std::min<std::int64_t>(bytes, 0x7FFFFFFF));
  m_statistic.AddBytes(m_size);
}

bool D3DTexture_c::CreateDevice(std::int32_t width, std::int32_t height, std::int32_t levels,
                                std::int32_t format, bool cube, std::uint32_t usage,
                                gfx::Pool pool) {
  gfx::Device* d = device();
  const gfx::Format deviceFormat = GetDeviceFormat(format);
  // A format the device has no counterpart for is refused before the device is asked.
  if (!d || deviceFormat == gfx::FormatUnknown) return false;
  const gfx::Handle texture = d->CreateTexture(width, height, levels, deviceFormat, cube, usage,
                                               pool);
  if (!texture) return false;
  // The old texture goes only after the new one was made, so a refusal leaves the current one in
  // place.
  ReleaseDeviceTexture();
  m_texture = texture;
  // Read back from the device, whose count may differ from the one asked for; later loops over
  // levels rely on it.
  m_levelCount = d->GetTextureLevelCount(texture);
  return true;
}

// Accepts 2D and cube textures with positive sides; a level count of 0 asks for the full chain.
// The fields are stored only after the device agreed.
bool D3DTexture_c::Create(std::int32_t width, std::int32_t height, std::int32_t levels,
                          std::int32_t format, std::int32_t kind, std::int32_t flags) {
  if (kind != kKind2D && kind != kKindCube) return false;
  if (width <= 0 || height <= 0 || levels < 0) return false;
  const bool dynamic = (flags & kFlagDynamic) != 0;
  // The dynamic flag wins over the system-memory flag. Direct3D 9 does not allow dynamic textures
  // in the managed pool, so they go to the default one.
  const gfx::Pool pool = dynamic                        ? gfx::Pool::Default
                         : (flags & kFlagSystemMemory) ? gfx::Pool::SystemMemory
                                                       : gfx::Pool::Managed;
  if (levels == 0) levels = GetFullChainLevels(width, height);
  if (!CreateDevice(width, height, levels, format, kind == kKindCube,
                    dynamic ? std::uint32_t{gfx::UsageDynamic} : 0u, pool)) {
    return false;
  }
  m_width = width;
  m_height = height;
  m_kind = kind;
  m_format = format;
  m_flags = flags;
  // The default pool does not survive a reset, so only dynamic textures need the handler; managed
  // and system-memory ones keep their contents.
  if (dynamic) Register();
  EstimateSize();
  return true;
}

// Makes a single-level texture the device can draw into, with depth formats handled apart from
// colour. It lies in the default pool but is not registered here: the render target or depth
// surface that owns it passes on the loss and calls this again after the reset.
bool D3DTexture_c::CreateRenderTargetTexture(std::int32_t width, std::int32_t height,
                                             std::int32_t format, std::int32_t kind) {
  if (width <= 0 || height <= 0) return false;
  bool created = false;
  if (kind == kKind2D && (format == kFormatD16 || format == kFormatD24S8)) {
    // A depth texture in the format shaders can sample.
    gfx::Device* d = device();
    // Goes to the device directly, because CreateDevice would translate the engine's depth format
    // instead of using the one that can be sampled.
    const gfx::Handle texture =
        d ? d->CreateTexture(width, height, 1, gfx::FormatIntz, false, gfx::UsageDepthStencil,
                             gfx::Pool::Default)
          : 0;
    if (texture) {
      ReleaseDeviceTexture();
      m_texture = texture;
      m_levelCount = 1;
      created = true;
    }
  } else if (kind == kKind2D || kind == kKindCube) {
    created = CreateDevice(width, height, 1, format, kind == kKindCube, gfx::UsageRenderTarget,
                           gfx::Pool::Default);
  }
  if (!created) return false;
  m_width = width;
  m_height = height;
  // For depth this stays the engine format that was asked for, not the device's, so the owner and
  // the size estimate go on working with D16 or D24S8.
  m_format = format;
  m_levelCount = 1;
  m_kind = kind;
  EstimateSize();
  return true;
}

// Copies one level of one face from memory whose rows lie pitch bytes apart; for block-compressed
// formats a row is a row of blocks.
bool D3DTexture_c::CopyLevel(std::int32_t face, std::int32_t level, const std::uint8_t* data,
                             std::int32_t pitch, std::int32_t rows) {
  gfx::Device* d = device();
  std::int32_t width = 0;
  std::int32_t height = 0;
  gfx::LockedRect_s locked{};
  if (!d || !d->GetTextureLevelSize(m_texture, level, width, height) ||
      !d->LockTexture(m_texture, face, level, 0, locked)) {
    return false;
  }
  const gfx::Format format = GetDeviceFormat(m_format);
  // A block covers four pixel rows, and a partly filled one still counts: height 10 gives 3 block
  // rows.
  const std::int32_t deviceRows = gfx::IsBlockCompressed(format) ? (height + 3) / 4 : height;
  // The smaller count is used, so neither the source nor the locked memory is overrun when the two
  // disagree.
  const std::int32_t copyRows = std::min(rows, deviceRows);
  auto* target = static_cast<std::uint8_t*>(locked.data);
  // With equal pitches the rows lie alike in both places and one copy does; otherwise the shorter
  // pitch limits each row.
  if (locked.pitch == pitch) {
    std::memcpy(target, data, static_cast<std::size_t>(pitch) * copyRows);
  } else {
    const std::size_t rowBytes = static_cast<std::size_t>(std::min(pitch, locked.pitch));
    for (std::int32_t row = 0; row < copyRows; ++row) {
      std::memcpy(target + static_cast<std::size_t>(row) * locked.pitch,
                  data + static_cast<std::size_t>(row) * pitch, rowBytes);
    }
  }
  d->UnlockTexture(m_texture);
  return true;
}

bool D3DTexture_c::LoadFromStream(BinaryReader_c& reader, std::int32_t fileKind) {
  m_loadError = "";
  if (fileKind == kFileDds) return LoadDds(reader);
  if (fileKind == kFileTga) return LoadTga(reader);
  return Fail("unknown file kind");
}

// Reads the header, makes the device texture from it, then fills the levels. A cube has six faces.
bool D3DTexture_c::LoadDds(BinaryReader_c& reader) {
  DdsImage_s image;
  std::int64_t dataBytes = 0;
  const char* error = "";
  if (!ReadDdsHeader(reader, image, dataBytes, error)) return Fail(error);
  const bool cube = image.kind == kKindCube;
  const bool widen = image.format == kFormatR8G8B8;
  // 24-bit pixels are kept as 32-bit ones on the device, and ReadDdsLevels widens them on the way.
  const std::int32_t deviceFormat = widen ? kFormatX8R8G8B8 : image.format;
  if (!CreateDevice(image.width, image.height, image.levelCount, deviceFormat, cube, 0,
                    gfx::Pool::Managed)) {
    return Fail("the device refused the texture");
  }
  if (!ReadDdsLevels(reader, image, cube ? 6 : 1)) {
    // A texture filled only in part is not kept.
    ReleaseDeviceTexture();
    return Fail("pixel data shorter than the header says");
  }
  // Changed only now, since ReadDdsLevels needs the file's own format to work out how its levels
  // are laid out.
  image.format = deviceFormat;
  m_width = image.width;
  m_height = image.height;
  m_format = image.format;
  m_kind = image.kind;
  m_flags = 0;
  EstimateSize();
  return true;
}

// Walks the data in file order, all levels of one face before the next face. It relies on
// CreateDevice having succeeded just before, so the device is not tested again.
bool D3DTexture_c::ReadDdsLevels(BinaryReader_c& reader, const DdsImage_s& image,
                                 std::int32_t faces) {
  gfx::Device* d = device();
  const bool widen = image.format == kFormatR8G8B8;
  const gfx::Format format = GetDeviceFormat(widen ? kFormatX8R8G8B8 : image.format);
  std::vector<std::uint8_t> scratch;
  for (std::int32_t face = 0; face < faces; ++face) {
    for (std::int32_t level = 0; level < image.levelCount; ++level) {
      const TextureLevelLayout_s layout =
          GetTextureLevelLayout(image.format, image.width, image.height, level);
      const auto bytes = static_cast<std::int32_t>(layout.bytes);
      gfx::LockedRect_s locked{};
      std::int32_t width = 0;
      std::int32_t height = 0;
      if (level >= m_levelCount || !d->GetTextureLevelSize(m_texture, level, width, height) ||
          !d->LockTexture(m_texture, face, level, 0, locked)) {
        // A level the device does not have or will not lock is still skipped in the file, or the
        // next level would be read from the wrong place.
        if (!reader.Skip(bytes)) return false;
        continue;
      }
      const std::int32_t deviceRows = gfx::IsBlockCompressed(format) ? (height + 3) / 4 : height;
      auto* target = static_cast<std::uint8_t*>(locked.data);
      bool read;
      // Reading directly needs the same pixel size, pitch and row count on both sides; any
      // difference goes through the scratch buffer.
      if (!widen && locked.pitch == layout.pitch && deviceRows == layout.rows) {
        // The level goes from the file straight into the device's memory.
        read = reader.ReadBytes(target, bytes);
      } else {
        scratch.resize(static_cast<std::size_t>(bytes));
        // The whole level is read even if fewer rows are copied, which leaves the reader at the
        // start of the next level.
        read = reader.ReadBytes(scratch.data(), bytes);
        const std::int32_t rows = std::min(layout.rows, deviceRows);
        // Three bytes a pixel in the file: a pitch of 300 holds 100 pixels, which take 400 bytes
        // once widened.
        const std::int32_t rowPixels = layout.pitch / 3;
        for (std::int32_t row = 0; read && row < rows; ++row) {
          const std::uint8_t* source =
              scratch.data() + static_cast<std::size_t>(row) * layout.pitch;
          std::uint8_t* line = target + static_cast<std::size_t>(row) * locked.pitch;
          // A widened row that would not fit the locked pitch is left out rather than written
          // beyond its end.
          if (widen && rowPixels * 4 <= locked.pitch) {
            WidenRgbPixels(source, static_cast<std::size_t>(rowPixels), line);
          } else if (!widen) {
            std::memcpy(line, source,
                        static_cast<std::size_t>(std::min(layout.pitch, locked.pitch)));
          }
        }
      }
      // Unlocked before the result is tested, so that a short file does not leave the texture
      // locked when the caller releases it.
      d->UnlockTexture(m_texture);
      if (!read) return false;
    }
  }
  return true;
}

bool D3DTexture_c::LoadTga(BinaryReader_c& reader) {
  // Takes everything from the reader's current position to the end, as the decoder works on the
  // whole image in memory.
  const std::int64_t size = reader.GetSize() - reader.Tell();
  if (size <= 0 || size > 0x7FFFFFFF) return Fail("no data");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!reader.ReadBytes(bytes.data(), static_cast<std::int32_t>(size))) return Fail("short read");
  return LoadTgaBytes(bytes.data(), size);
}

// The target is a 32-bit texture with one level whatever the file's pixel depth; the decoder does
// the conversion.
bool D3DTexture_c::LoadTgaBytes(const std::uint8_t* data, std::int64_t size) {
  TgaImage_s image;
  const char* error = "";
  if (!ReadTgaHeader(data, size, image, error)) return Fail(error);
  if (!CreateDevice(image.width, image.height, 1, kFormatA8R8G8B8, false, 0,
                    gfx::Pool::Managed)) {
    return Fail("the device refused the texture");
  }
  // The pixels are decoded straight into the device texture.
  gfx::Device* d = device();
  gfx::LockedRect_s locked{};
  if (d->LockTexture(m_texture, 0, 0, 0, locked)) {
    bool decoded = false;
    // The decoder writes four bytes for each of imageWidth pixels in a row, so a shorter locked
    // row must not be handed to it.
    if (locked.pitch < image.imageWidth * 4) {
      error = "the device refused the texture";
    } else {
      decoded = DecodeTgaPixels(data, size, static_cast<std::uint8_t*>(locked.data),
                                static_cast<std::size_t>(locked.pitch), error);
    }
    // The unlock comes before a possible release of the same texture.
    d->UnlockTexture(m_texture);
    if (!decoded) {
      ReleaseDeviceTexture();
      return Fail(error);
    }
  }
  m_width = image.width;
  m_height = image.height;
  m_format = kFormatA8R8G8B8;
  m_kind = kKind2D;
  m_flags = 0;
  m_levelCount = 1;
  EstimateSize();
  return true;
}

// Decodes through the platform, then builds the mip chain here on the processor.
bool D3DTexture_c::LoadImage(const void* data, std::int64_t size) {
  gfx::DecodedImage_s image;
  std::string error;
  if (!gfx::DecodeImage(data, static_cast<std::size_t>(size), image, error)) {
    return Fail("not an image the platform decodes");
  }
  // A side that is not a power of two sits unscaled in the next larger
  // power-of-two texture.
  const std::int32_t width = IsPowerOfTwo(image.width) ? image.width : NextPowerOfTwo(image.width);
  const std::int32_t height =
      IsPowerOfTwo(image.height) ? image.height : NextPowerOfTwo(image.height);
  const std::int32_t format = image.hasAlpha ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
  if (!CreateDevice(width, height, GetFullChainLevels(width, height), format, false, 0,
                    gfx::Pool::Managed)) {
    return Fail("the device refused the texture");
  }
  // Zero-filled, so the area to the right of the picture and below it is black with zero alpha.
  std::vector<std::uint8_t> level(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::int32_t y = 0; y < image.height; ++y) {
    // Source and target rows differ in length when the texture is wider than the picture, so each
    // row is placed on its own and the picture ends up in the top left corner.
    std::memcpy(level.data() + static_cast<std::size_t>(y) * width * 4,
                image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4,
                static_cast<std::size_t>(image.width) * 4);
  }
  std::vector<std::uint8_t> next;
  // Each pass uploads the current level, halves it into the other buffer and swaps the two, so w
  // and h describe the level held in memory. The loop runs for as many levels as the device made.
  for (std::int32_t i = 0, w = width, h = height; i < m_levelCount; ++i) {
    CopyLevel(0, i, level.data(), w * 4, h);
    HalveLevel(level, w, h, next);
    level.swap(next);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  // The picture's own size is stored, 300 x 200 in the example, not that of the larger device
  // texture.
  m_width = image.width;
  m_height = image.height;
  m_format = format;
  m_kind = kKind2D;
  m_flags = 0;
  EstimateSize();
  return true;
}

// A DDS path is used as it is. For other paths a DDS file of the same name is preferred if it
// exists, then TGA goes to its own decoder, and what remains goes to the platform's. A failure is
// logged with the path actually tried.
bool D3DTexture_c::LoadFromFile(const char* path) {
  m_loadError = "";
  if (!path) return Fail("no path");
  const char* extension = ExtensionOf(path);
  std::string loadPath = path;
  std::int32_t fileKind = 0;
  if (extension && stringCompareNoCase(extension, "dds") == 0) {
    fileKind = kFileDds;
  } else {
    // The extension pointer stands just after the dot, so the part before it keeps the dot:
    // "stone.tga" gives "stone.dds". A name without an extension gets the dot added.
    const std::string sibling =
        (extension ? std::string(path, static_cast<std::size_t>(extension - path)) : loadPath + ".") +
        "dds";
    MountManager_c* mounts = MountManager_c::GetInstance();
    if (mounts && mounts->Exists(sibling.c_str())) {
      loadPath = sibling;
      fileKind = kFileDds;
    } else if (extension && stringCompareNoCase(extension, "tga") == 0) {
      fileKind = kFileTga;
    }
  }
  MountManager_c* mounts = MountManager_c::GetInstance();
  std::unique_ptr<Stream_c> stream(mounts ? mounts->OpenRead(loadPath.c_str(), SHARE_READ, 0)
                                          : nullptr);
  // A missing mount manager, a stream that did not open and an empty file come out as size 0 and
  // share one failure.
  const std::int64_t size = stream ? stream->GetSize() : 0;
  bool loaded;
  if (size <= 0 || size > 0x7FFFFFFF) {
    loaded = Fail("cannot be read");
  } else if (fileKind == kFileDds) {
    // The levels are read from the file straight into the device texture.
    BinaryReader_c reader(stream.get(), kHostOrder);
    loaded = LoadFromStream(reader, fileKind);
  } else {
    // The other files are decoded from their whole bytes: where the stream
    // holds them in memory, in place, or else from a copy.
    std::int32_t available = 0;
    const std::uint8_t* bytes = stream->GetReadWindow(available);
    std::unique_ptr<std::uint8_t[]> copy;
    // The stream's window is used only if it covers the whole file; a partial one is ignored and
    // the file is read into a copy.
    if (!bytes || available != size) {
      // The non-throwing form turns a lack of memory into an ordinary failed load.
      copy.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
      const auto count = static_cast<std::int32_t>(size);
      bytes = copy && stream->Read(copy.get(), count) == count ? copy.get() : nullptr;
    }
    if (!bytes) {
      loaded = Fail("cannot be read");
    } else if (fileKind == 0) {
      // Kind 0 means that neither DDS nor TGA was recognised, so the platform decoder has to
      // identify the data.
      loaded = LoadImage(bytes, size);
    } else {
      loaded = LoadTgaBytes(bytes, size);
    }
  }
  if (!loaded) os::debugLogLine("texture %s: %s", loadPath.c_str(), m_loadError);
  return loaded;
}

// Replaces a whole level of a 2D texture from tightly packed rows. Null data, a missing texture or
// a level out of range makes the call do nothing.
void D3DTexture_c::WriteLevel(std::int32_t level, const void* data) {
  gfx::Device* d = device();
  if (!d || !data || !m_texture || m_kind != kKind2D || level < 0 || level >= m_levelCount) return;
  gfx::LockedRect_s locked{};
  // Registration marks a dynamic texture here, and Direct3D accepts the discard flag only for
  // those. The old contents may be thrown away because the whole level is rewritten.
  const std::uint32_t flags = IsRegisteredForReset() ? std::uint32_t{gfx::LockDiscard} : 0u;
  if (!d->LockTexture(m_texture, 0, level, flags, locked)) return;
  const gfx::Format format = GetDeviceFormat(m_format);
  // A side of 100 is 12 at level 3; shifts that reach 0 are raised to 1.
  const std::int32_t width = std::max(1, m_width >> level);
  const std::int32_t height = std::max(1, m_height >> level);
  const bool blocks = gfx::IsBlockCompressed(format);
  const std::int32_t rows = blocks ? (height + 3) / 4 : height;
  // A 4 x 4 block takes 16 times the bits per pixel divided by 8, hence the factor 2: at 4 bits it
  // has 8 bytes, and a row 10 pixels wide has 3 blocks or 24 bytes. Uncompressed, 10 pixels at 32
  // bits take 40 bytes.
  const std::int32_t rowBytes = blocks ? (width + 3) / 4 * gfx::FormatBits(format) * 2
                                       : width * gfx::FormatBits(format) / 8;
  const auto* source = static_cast<const std::uint8_t*>(data);
  auto* target = static_cast<std::uint8_t*>(locked.data);
  // The source has no padding, so a single copy works only when the device's rows have none
  // either.
  if (locked.pitch == rowBytes) {
    std::memcpy(target, source, static_cast<std::size_t>(rowBytes) * rows);
  } else {
    for (std::int32_t row = 0; row < rows; ++row) {
      std::memcpy(target + static_cast<std::size_t>(row) * locked.pitch,
                  source + static_cast<std::size_t>(row) * rowBytes,
                  static_cast<std::size_t>(std::min(rowBytes, locked.pitch)));
    }
  }
  d->UnlockTexture(m_texture);
}

// Gives direct access to one level of a 2D texture and fails for cubes or without a device
// texture. Each success needs an UnlockLevel.
bool D3DTexture_c::LockLevel(LockedLevel_s& locked, std::int32_t level) {
  gfx::Device* d = device();
  gfx::LockedRect_s rect{};
  if (!d || !m_texture || m_kind != kKind2D || !d->LockTexture(m_texture, 0, level, 0, rect)) {
    return false;
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
  d->GetTextureLevelSize(m_texture, level, width, height);
  const std::int32_t rows =
      gfx::IsBlockCompressed(GetDeviceFormat(m_format)) ? (height + 3) / 4 : height;
  locked.data = rect.data;
  locked.pitch = rect.pitch;
  // Covers full device rows with their padding, so callers must step by pitch and not by the width
  // in pixels. For compressed formats the rows are block rows.
  locked.size = rect.pitch * std::max(rows, 1);
  return true;
}

// The device call takes only the texture, so the level is not used.
void D3DTexture_c::UnlockLevel(std::int32_t) {
  gfx::Device* d = device();
  if (d && m_texture && m_kind == kKind2D) d->UnlockTexture(m_texture);
}

void D3DTexture_c::OnLostDevice() {
  ReleaseDeviceTexture();
}

void D3DTexture_c::OnResetDevice() {
  // The stored fields are those of the earlier Create, with the level count the device settled on.
  // Register returns at once on this second pass, and the owner has to write the pixels again.
  Create(m_width, m_height, m_levelCount, m_format, m_kind, m_flags);
}

}  // namespace qvl
