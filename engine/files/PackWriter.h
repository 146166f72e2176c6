// Writes packs in the form PackFile_c reads: a data file holding the pack
// image (stored, or zlib-compressed as a whole) and an index file with one
// 16-byte record {size, packedSize, offset, path hash} per entry. Entries
// may be compressed one by one as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

class PackWriter_c {
 public:
  // Adds an entry under the path (hashed as PackFile_c looks it up). With
  // compress the entry is stored deflated when that makes it smaller. False
  // when the path's hash is already taken or the entry is 2 GiB or more.
  bool Add(const char* path, const void* bytes, size_t size, bool compress);

  int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }

  // The contents of the data file and the index file.
  bool Build(bool compressImage, std::vector<uint8_t>& dataFile,
             std::vector<uint8_t>& indexFile) const;

  // Writes hostBaseName + ".pkd" + tag and hostBaseName + ".pki" + tag.
  bool WriteFiles(const char* hostBaseName, bool compressImage) const;

 private:
  struct Entry_s {
    uint32_t hash;
    uint32_t size;
    std::vector<uint8_t> bytes;  // as stored: packed when packed is set
    bool packed;
  };
  std::vector<Entry_s> m_entries;
};

}  // namespace qvl
