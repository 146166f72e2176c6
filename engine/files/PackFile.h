// A read-only file system over one pack: a data file (B + ".pkd" + platform
// tag) holding the pack image, stored or zlib-compressed as a whole, and an
// index file (B + ".pki" + tag) that locates each entry by the hash of its
// path. Entries themselves are stored or zlib-compressed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/files/FileSystem.h"
#include "engine/files/PackIndex.h"

namespace qvl {

class PackFile_c : public FileSystem_c {
 public:
  // Loads the index and the data file through the mount manager. A pack
  // that fails to load answers nothing.
  PackFile_c(const char* baseName, bool loadIntoMemory);
  ~PackFile_c() override;

  Stream_c* OpenRead(const char* path, uint32_t shareFlags, uint32_t reserved) override;
  bool Exists(const char* path) override;
  bool GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                    uint64_t* written) override;

  // A stream over the entry of the hash; null when it is missing, empty,
  // lies outside the pack image or does not unpack.
  Stream_c* OpenEntry(uint32_t hash);

  bool IsUsable() const { return m_index != nullptr; }
  // True when the pack's index file exists, whether or not the pack loaded.
  bool IsPresent() const { return m_present; }

 private:
  bool LoadData(const char* baseName, bool loadIntoMemory);
  bool ReadImageWord(int64_t offset, uint32_t& value);

  Stream_c* m_dataStream;
  std::vector<uint8_t> m_image;  // the image when it is held in memory
  int64_t m_imageSize;
  std::unique_ptr<PackIndex_c> m_index;
  bool m_present = false;
};

// A window onto one stored entry; it reads with the data stream's ReadAt, so
// entries never disturb one another's positions.
class PackFileStream_c : public Stream_c {
 public:
  PackFileStream_c(Stream_c* dataStream, PackFile_c* pack, int64_t size, int64_t offset);

  int64_t Tell() override;
  int64_t GetSize() override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;
  bool GetFileTimes(int64_t& created, int64_t& accessed, int64_t& written) override;

 private:
  Stream_c* m_dataStream;
  PackFile_c* m_pack;
  int64_t m_size;
  int64_t m_position;
  int64_t m_offset;
};

}  // namespace qvl
