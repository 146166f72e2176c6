/*
 * Loads 24- and 32-bit TGA files into one heap block that always holds 32-bit pixels. LoadFromFile
 * opens the stream and hands a little-endian reader to Read, which checks the header, has Allocate
 * build the block, then widens the pixels into it. The header and pixel pointers point into that
 * block, so Free ends them all together. Width and height are not stored apart but decoded from
 * the block's header.
 */
#include "engine/graphics/RgbaImage.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "platform/os/DebugLog.h"

namespace qvl {

void RgbaImage_c::Clear() {
  m_owner = 0;
  m_pixelCount = 0;
  m_hasAlpha = false;
  m_pixels = nullptr;
  m_header = nullptr;
  m_block = nullptr;
  m_blockSize = 0;
}

bool RgbaImage_c::Allocate(std::int32_t width, std::int32_t height) {
  Free();
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  // Computed in 64 bits because 65535 x 65535 x 4 is about 17 billion; the next test rejects such
  // sizes before the narrowing to 32 bits.
  const std::int64_t pixelBytes = static_cast<std::int64_t>(width) * height * 4;
  if (pixelBytes > 0x7FFFFFFF - kHeaderBytes - kTrailerBytes) return false;
  const std::int32_t blockSize =
      static_cast<std::int32_t>(pixelBytes) + kHeaderBytes + kTrailerBytes;
  std::uint8_t* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(blockSize)]();
  if (!block) return false;
  // Uncompressed true colour, 32 bits per pixel, origin 0, descriptor 0.
  block[2] = 2;
  block[12] = static_cast<std::uint8_t>(width);
  block[13] = static_cast<std::uint8_t>(width >> 8);
  block[14] = static_cast<std::uint8_t>(height);
  block[15] = static_cast<std::uint8_t>(height >> 8);
  block[16] = 32;
  static const char kSignature[] = "TRUEVISION-XFILE.";
  // The block starts zeroed, so the eight bytes skipped here are already right; with the 18
  // signature bytes they fill the 26-byte trailer.
  std::memcpy(block + kHeaderBytes + pixelBytes + 8, kSignature, sizeof(kSignature));
  m_block = block;
  m_blockSize = blockSize;
  m_header = block;
  m_pixels = block + kHeaderBytes;
  m_pixelCount = width * height;
  return true;
}

void RgbaImage_c::Free() {
  delete[] m_block;
  // Clear also resets the owner, so it is carried across; Allocate and Read, which free first,
  // therefore keep it too.
  const std::int32_t owner = m_owner;
  Clear();
  m_owner = owner;
}

std::int32_t RgbaImage_c::GetWidth() const {
  return m_header ? m_header[12] | m_header[13] << 8 : 0;
}

std::int32_t RgbaImage_c::GetHeight() const {
  return m_header ? m_header[14] | m_header[15] << 8 : 0;
}

bool RgbaImage_c::Read(BinaryReader_c& reader) {
  Free();
  const std::uint8_t idLength = reader.ReadU8();
  reader.ReadU8();  // colour-map type
  reader.ReadU8();  // image type
  reader.ReadU16();  // colour-map first entry
  reader.ReadU16();  // colour-map length
  reader.ReadU8();  // colour-map entry bits
  reader.ReadU16();  // x origin
  reader.ReadU16();  // y origin
  const std::int32_t width = reader.ReadU16();
  const std::int32_t height = reader.ReadU16();
  // Bits to bytes: 24 gives 3 and 32 gives 4.
  const std::int32_t bytesPerPixel = (reader.ReadU8() >> 3) & 0x1F;
  reader.ReadU8();  // descriptor
  if (idLength > 0) reader.Skip(static_cast<std::int32_t>(idLength));
  if (!reader.IsOk()) return false;
  if (bytesPerPixel != 3 && bytesPerPixel != 4) return false;
  const std::int64_t fileBytes = static_cast<std::int64_t>(width) * height * bytesPerPixel;
  // Checked before any allocation, so a header claiming more pixels than the stream still holds
  // costs no memory; a zero width or height also ends here.
  if (fileBytes == 0 || fileBytes > reader.GetSize() - reader.Tell()) return false;
  if (!Allocate(width, height)) return false;
  std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[static_cast<std::size_t>(fileBytes)]);
  if (!reader.ReadBytes(file.get(), static_cast<std::int32_t>(fileBytes))) {
    Free();
    return false;
  }
  for (std::int32_t i = 0; i < m_pixelCount; ++i) {
    const std::uint8_t* source = file.get() + static_cast<std::int64_t>(i) * bytesPerPixel;
    std::uint8_t* target = m_pixels + static_cast<std::int64_t>(i) * 4;
    std::memcpy(target, source, 3);
    // Pixels without alpha become opaque, so a 24-bit image ends with HasAlpha false.
    target[3] = bytesPerPixel == 4 ? source[3] : 255;
  }
  UpdateAlphaFlag();
  return true;
}

bool RgbaImage_c::LoadFromFile(const char* path) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  Stream_c* stream = mounts && path ? mounts->OpenRead(path, SHARE_READ, 0) : nullptr;
  if (!stream) return false;
  BinaryReader_c reader(stream, kLittleEndian);
  const bool read = Read(reader);
  delete stream;
  if (!read) os::debugLogLine("image %s: not a 24- or 32-bit TGA file of its size", path);
  return read;
}

void RgbaImage_c::UpdateAlphaFlag() {
  m_hasAlpha = false;
  for (std::int32_t i = 0; i < m_pixelCount; ++i) {
    if (m_pixels[static_cast<std::int64_t>(i) * 4 + 3] < 255) {
      m_hasAlpha = true;
      return;
    }
  }
}

}  // namespace qvl
