/*
 * Collects entries in memory and lays them out as the data file and index file of a pack. Add
 * hashes the path with the reader's own function and settles whether the entry is kept deflated;
 * Build then places the entries in the order they were added, and WriteFiles puts both results on
 * the host's disk. The layout must stay in step with PackFile_c::LoadData and PackIndex_c::Load.
 */
#include "engine/files/PackWriter.h"

#include <cstdio>
#include <cstring>

#include "engine/core/string/Paths.h"
#include "engine/files/PackIndex.h"
#include "engine/files/ZlibCodec.h"

namespace qvl {

namespace {

constexpr uint32_t kPackVersion = 3;

void putWord(std::vector<uint8_t>& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + sizeof(value));
  std::memcpy(out.data() + at, &value, sizeof(value));
}

// The file is closed even after a short write, and a failing fclose counts as a failure because
// buffered bytes may reach the disk only then.
bool writeHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool PackWriter_c::Add(const char* path, const void* bytes, size_t size, bool compress) {
  if (size >= 0x80000000u || (size > 0 && !bytes)) return false;
  const uint32_t hash = PackIndex_c::HashPath(path);
  // Entries are told apart by hash alone and the index keeps the first record of a hash, so a
  // second one could never be found.
  for (const Entry_s& entry : m_entries)
    if (entry.hash == hash) return false;
  Entry_s entry{hash, static_cast<uint32_t>(size), {}, false};
  const uint8_t* data = static_cast<const uint8_t*>(bytes);
  if (compress && size > 0 && deflateAll(data, size, entry.bytes) && entry.bytes.size() < size) {
    entry.packed = true;
  } else {
    // Also replaces what deflateAll may have left in entry.bytes when the packed form was not
    // smaller.
    entry.bytes.assign(data, data + size);
  }
  m_entries.push_back(std::move(entry));
  return true;
}

bool PackWriter_c::Build(bool compressImage, std::vector<uint8_t>& dataFile,
                         std::vector<uint8_t>& indexFile) const {
  // The image: version, compressed flag, entry count, then the entries.
  std::vector<uint8_t> image;
  putWord(image, kPackVersion);
  putWord(image, compressImage ? 1 : 0);
  putWord(image, static_cast<uint32_t>(m_entries.size()));
  indexFile.clear();
  putWord(indexFile, kPackVersion);
  putWord(indexFile, 0);  // index tag
  putWord(indexFile, static_cast<uint32_t>(m_entries.size()));
  for (const Entry_s& entry : m_entries) {
    if (image.size() + entry.bytes.size() >= 0x7FFFFFF0u) return false;
    putWord(indexFile, entry.size);
    putWord(indexFile, entry.packed ? static_cast<uint32_t>(entry.bytes.size()) : 0);
    // Taken before the bytes are appended, so it is the entry's start; the first entry lies at 12,
    // just after the three header words.
    putWord(indexFile, static_cast<uint32_t>(image.size()));
    putWord(indexFile, entry.hash);
    image.insert(image.end(), entry.bytes.begin(), entry.bytes.end());
  }
  // PackIndex_c::Load knows 16-byte records by count * 16 == size - 16, which needs this word: two
  // entries make 12 + 32 + 4 = 48 bytes. Without it the records would be read as 12-byte ones.
  putWord(indexFile, 0);  // trailing word

  if (!compressImage) {
    dataFile = std::move(image);
    return true;
  }
  // A compressed data file: the image's first two words, the image length,
  // the rest of the image as one zlib stream, and a trailing word.
  std::vector<uint8_t> packed;
  // The first two words stay outside the stream, so the reader can see the compressed flag before
  // inflating.
  if (!deflateAll(image.data() + 8, image.size() - 8, packed)) return false;
  dataFile.clear();
  putWord(dataFile, kPackVersion);
  putWord(dataFile, 1);
  putWord(dataFile, static_cast<uint32_t>(image.size()));
  dataFile.insert(dataFile.end(), packed.begin(), packed.end());
  putWord(dataFile, 0);
  return true;
}

bool PackWriter_c::WriteFiles(const char* hostBaseName, bool compressImage) const {
  std::vector<uint8_t> dataFile, indexFile;
  if (!Build(compressImage, dataFile, indexFile)) return false;
  const std::string base = hostBaseName ? hostBaseName : "";
  return writeHostFile(base + ".pkd" + getPlatformTag(), dataFile) &&
         writeHostFile(base + ".pki" + getPlatformTag(), indexFile);
}

}  // namespace qvl
