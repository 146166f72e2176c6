/*
 * Serves the entries of one pack as read-only streams. The constructor loads the index and then
 * the data file, and drops m_index when either fails, so a null m_index means that lookups find
 * nothing. A path is normalised and hashed, the index gives the entry's place in the image, and
 * OpenEntry returns either a window onto the shared data stream or, for a compressed entry, a
 * memory stream of its own. Windows keep raw pointers to the data stream and the pack, so they
 * must be gone before the pack is destroyed.
 */
#include "engine/files/PackFile.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/io/MemStream.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/Paths.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/files/MountManager.h"
#include "engine/files/ZlibCodec.h"

namespace qvl {

namespace {

// Must equal the version PackWriter.cpp writes; LoadData rejects a data file with another one.
constexpr uint32_t kPackVersion = 3;
constexpr size_t kHeaderSize = 12;  // version, compressed flag, count or image length
// A compressed data file ends in one more word after its zlib stream; LoadData keeps it out of the
// inflater's input.
constexpr size_t kTrailerSize = 4;
// The largest compressed entry inflated: inflating needs up to about three
// times the entry for a moment, which must fit the 400 MiB game heap.
constexpr uint32_t kLargestInflatedEntry = 96 * 1024 * 1024;

void logText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  debugPrintV(format, args);
  va_end(args);
}

// Copies the bytes because a pointer cast could read a misaligned address. The word is taken in
// the machine's own byte order.
uint32_t wordAt(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

}  // namespace

PackFile_c::PackFile_c(const char* baseName, bool loadIntoMemory)
    : FileSystem_c(false), m_dataStream(nullptr), m_imageSize(0) {
  m_index = std::make_unique<PackIndex_c>(baseName);
  MountManager_c* mounts = MountManager_c::GetInstance();
  const std::string indexPath = std::string(baseName ? baseName : "") + ".pki" + getPlatformTag();
  m_present = mounts && mounts->Exists(indexPath.c_str());
  if (!m_index->Load() || m_index->GetCount() == 0) {
    m_index.reset();
    // A pack that is not there is the caller's to report; one that is there
    // and does not load is damaged.
    if (m_present) logText("Error index file not loaded\n");
    return;
  }
  bool loaded = false;
  try {
    loaded = LoadData(baseName, loadIntoMemory);
  } catch (const std::bad_alloc&) {
    // A data file the heap cannot hold leaves the pack unusable.
  }
  if (!loaded) {
    // LoadData can fail after it has set the stream, so both members are undone here. The stream
    // goes first because it may have been made over m_image's storage.
    delete m_dataStream;
    m_dataStream = nullptr;
    m_image.clear();
    m_index.reset();
  }
}

PackFile_c::~PackFile_c() {
  delete m_dataStream;
}

bool PackFile_c::LoadData(const char* baseName, bool loadIntoMemory) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  const std::string dataPath = std::string(baseName ? baseName : "") + ".pkd" + getPlatformTag();
  Stream_c* file = mounts ? mounts->OpenRead(dataPath.c_str(), SHARE_READ, 0) : nullptr;
  if (!file) return false;
  uint8_t header[kHeaderSize];
  if (file->ReadAt(header, sizeof(header), 0) != static_cast<int32_t>(sizeof(header))) {
    delete file;
    return false;
  }
  const uint32_t version = wordAt(header);
  const uint32_t compressed = wordAt(header + 4);
  const int64_t fileSize = file->GetSize();

  if (compressed != 0 || loadIntoMemory) {
    // ReadAt takes its count as int32_t, so a file that is read whole must not exceed 0x7FFFFFFF
    // bytes.
    if (fileSize < static_cast<int64_t>(kHeaderSize) || fileSize > 0x7FFFFFFF) {
      delete file;
      return false;
    }
    std::vector<uint8_t> bytes;
    try {
      bytes.resize(static_cast<size_t>(fileSize));
    } catch (const std::bad_alloc&) {
      delete file;
      return false;
    }
    const bool read = file->ReadAt(bytes.data(), static_cast<int32_t>(fileSize), 0) == fileSize;
    delete file;
    if (!read) return false;
    if (compressed != 0) {
      // The image is the file's first two words followed by the inflated
      // stream, which must fill the image length exactly.
      const uint32_t imageLength = wordAt(header + 8);
      if (fileSize < static_cast<int64_t>(kHeaderSize + kTrailerSize) ||
          imageLength < kHeaderSize || imageLength > 0x7FFFFFFF)
        return false;
      // With an image length of 1000, 8 bytes are copied here and the zlib stream has to give the
      // other 992. Index offsets count from the start of this rebuilt image.
      m_image.assign(bytes.begin(), bytes.begin() + 8);
      if (!inflateExact(bytes.data() + kHeaderSize, fileSize - kHeaderSize - kTrailerSize,
                        imageLength - 8, m_image, DEFLATE_ZLIB))
        return false;
    } else {
      m_image = std::move(bytes);
    }
    m_dataStream = new MemStream_c(m_image.data(), static_cast<int32_t>(m_image.size()), false);
  } else {
    m_dataStream = file;
  }
  m_imageSize = m_dataStream->GetSize();
  uint32_t count = 0;
  // The count is read from the image and not from header: in a compressed data file the word at
  // offset 8 is the image length, and the count is the first word of the inflated stream.
  return version == kPackVersion && ReadImageWord(8, count) && count == m_index->GetCount();
}

bool PackFile_c::ReadImageWord(int64_t offset, uint32_t& value) {
  uint8_t bytes[4];
  if (m_dataStream->ReadAt(bytes, 4, offset) != 4) return false;
  value = wordAt(bytes);
  return true;
}

Stream_c* PackFile_c::OpenRead(const char* path, uint32_t, uint32_t) {
  return OpenEntry(PackIndex_c::HashPath(path));
}

// True says only that the index lists the hash; OpenEntry still returns null for an entry that is
// empty or does not unpack.
bool PackFile_c::Exists(const char* path) {
  return m_index && m_index->Contains(PackIndex_c::HashPath(path));
}

bool PackFile_c::GetFileTimes(const char* path, uint64_t* created, uint64_t* accessed,
                              uint64_t* written) {
  if (created) *created = 0;
  if (accessed) *accessed = 0;
  if (written) *written = 0;
  if (!Exists(path)) return false;
  int64_t c = 0, a = 0, w = 0;
  // These are the times of the data stream, the same for each entry. The stream cannot be null
  // here: Exists needs an index, and the constructor keeps none without data.
  const bool known = m_dataStream->GetFileTimes(c, a, w);
  if (created) *created = static_cast<uint64_t>(c);
  if (accessed) *accessed = static_cast<uint64_t>(a);
  if (written) *written = static_cast<uint64_t>(w);
  return known;
}

Stream_c* PackFile_c::OpenEntry(uint32_t hash) {
  if (!m_index) return nullptr;
  const PackEntry_s* entry = m_index->Find(hash);
  // Entries of 2 GiB or more count as missing, as do empty ones.
  if (!entry || static_cast<int32_t>(entry->size) <= 0) return nullptr;
  // An entry must lie wholly inside the image.
  const int64_t stored = entry->packedSize != 0 ? entry->packedSize : entry->size;
  // The sum is made in 64 bits: offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10 in 32 bits
  // and pass the test.
  if (static_cast<int64_t>(entry->offset) + stored > m_imageSize) return nullptr;
  if (entry->packedSize == 0)
    return new PackFileStream_c(m_dataStream, this, entry->size, entry->offset);

  // A compressed entry is inflated in memory: one the game heap cannot hold
  // is a failed read, however its data would inflate.
  if (entry->size > kLargestInflatedEntry || entry->packedSize > kLargestInflatedEntry)
    return nullptr;
  try {
    std::vector<uint8_t> packed(entry->packedSize);
    if (m_dataStream->ReadAt(packed.data(), static_cast<int32_t>(packed.size()), entry->offset) !=
        static_cast<int32_t>(packed.size()))
      return nullptr;
    std::vector<uint8_t> unpacked;
    if (!inflateExact(packed.data(), packed.size(), entry->size, unpacked, DEFLATE_ZLIB))
      return nullptr;
    // Swapping with an empty vector gives the packed bytes back before the next allocation;
    // clear() would keep the capacity.
    std::vector<uint8_t>().swap(packed);
    uint8_t* buffer = new (std::nothrow) uint8_t[unpacked.size()];
    if (!buffer) return nullptr;
    std::memcpy(buffer, unpacked.data(), unpacked.size());
    return new MemStream_c(buffer, static_cast<int32_t>(unpacked.size()), true);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

PackFileStream_c::PackFileStream_c(Stream_c* dataStream, PackFile_c* pack, int64_t size,
                                   int64_t offset)
    : m_dataStream(dataStream), m_pack(pack), m_size(size), m_position(0), m_offset(offset) {
  m_readable = true;
  m_seekable = true;
}

int64_t PackFileStream_c::Tell() {
  return m_position;
}

int64_t PackFileStream_c::GetSize() {
  return m_size;
}

// Origin 1 counts from the position, 2 from the end, other values from the start. The target is
// clamped: with size 100 and position 40, Seek(-50, 1) gives 0 and Seek(10, 2) gives 100.
int64_t PackFileStream_c::Seek(int64_t offset, int origin) {
  int64_t target = offset;
  if (origin == 1) target = m_position + offset;
  if (origin == 2) target = m_size + offset;
  m_position = target < 0 ? 0 : (target > m_size ? m_size : target);
  return m_position;
}

int32_t PackFileStream_c::Read(void* buffer, int32_t count) {
  const int32_t read = ReadAt(buffer, count, m_position);
  m_position += read;
  return read;
}

int32_t PackFileStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  if (!buffer || count <= 0 || offset < 0 || offset >= m_size) return 0;
  // Keeps the read from running into the bytes after the entry: with size 100, offset 90 and count
  // 20, only 10 bytes are read.
  if (count > m_size - offset) count = static_cast<int32_t>(m_size - offset);
  return m_dataStream->ReadAt(buffer, count, m_offset + offset);
}

bool PackFileStream_c::GetFileTimes(int64_t& created, int64_t& accessed, int64_t& written) {
  uint64_t c = 0, a = 0, w = 0;
  const bool known = m_pack->GetFileTimes("", &c, &a, &w);
  created = static_cast<int64_t>(c);
  accessed = static_cast<int64_t>(a);
  written = static_cast<int64_t>(w);
  return known;
}

}  // namespace qvl
