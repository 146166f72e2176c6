// qvl::RgbaImage_c: a 32-bit image kept in memory, read from a TGA file. Its
// one block is itself a complete uncompressed TGA file: the 18-byte header,
// the pixels (blue, green, red, alpha, rows in file order), eight zero bytes
// and the footer "TRUEVISION-XFILE." with its terminating zero.
#pragma once

#include <cstdint>

namespace qvl {

class BinaryReader_c;

class RgbaImage_c {
 public:
  static constexpr std::int32_t kHeaderBytes = 18;
  static constexpr std::int32_t kTrailerBytes = 26;

  RgbaImage_c() = default;
  RgbaImage_c(const RgbaImage_c&) = delete;
  RgbaImage_c& operator=(const RgbaImage_c&) = delete;
  ~RgbaImage_c() { Free(); }

  // Forgets everything without freeing (the block must have been freed).
  void Clear();
  // A block for width x height pixels with its header and footer; false
  // for an empty or too large size.
  bool Allocate(std::int32_t width, std::int32_t height);
  void Free();
  // A TGA image of 24- or 32-bit pixels from the reader; false, leaving the
  // image empty, for other depths or a file shorter than its pixels.
  bool Read(BinaryReader_c& reader);
  // Reads the file through the mount manager; false when it cannot be
  // opened or read.
  bool LoadFromFile(const char* path);
  // hasAlpha: some pixel has alpha below 255.
  void UpdateAlphaFlag();

  std::int32_t GetWidth() const;
  std::int32_t GetHeight() const;
  std::int32_t GetPixelCount() const { return m_pixelCount; }
  bool HasAlpha() const { return m_hasAlpha; }
  std::uint8_t* GetPixels() const { return m_pixels; }
  const std::uint8_t* GetBlock() const { return m_block; }
  std::int32_t GetBlockSize() const { return m_blockSize; }
  std::int32_t GetOwner() const { return m_owner; }
  void SetOwner(std::int32_t owner) { m_owner = owner; }

 private:
  std::int32_t m_owner = 0;
  std::int32_t m_pixelCount = 0;
  bool m_hasAlpha = false;
  std::uint8_t* m_pixels = nullptr;
  std::uint8_t* m_header = nullptr;
  std::uint8_t* m_block = nullptr;
  std::int32_t m_blockSize = 0;
};

}  // namespace qvl
