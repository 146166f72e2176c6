/*
 * Walks a tar image block by block: a header is checked against its checksum, its size field tells
 * how many bytes to copy into a new in-memory stream, and the padding after the data is skipped.
 * Streams and names go into two lists under the same index, and a hash table leads from a name to
 * the same stream. The stream list is the owner. Callers get copies, so their reads and seeks
 * leave the stored members alone.
 */
#include "engine/files/TarArchive.h"

#include <cstring>

#include "engine/core/io/Stream.h"
#include "engine/core/io/StringStream.h"

namespace qvl {

namespace {

constexpr int32_t kBlockSize = 512;
constexpr int32_t kNameSize = 100;
constexpr int32_t kSizeField = 124;
constexpr int32_t kSizeFieldLength = 12;
constexpr int32_t kChecksumField = 148;
constexpr int32_t kChecksumFieldLength = 8;
constexpr int32_t kSummedBytes = 345;  // the prefix field and the rest are not summed

// An octal number of a header field: leading blanks, then at least one octal
// digit, ending at the field's end or the first other character.
bool parseOctal(const uint8_t* field, int32_t length, uint64_t& value) {
  int32_t i = 0;
  while (i < length && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n')) ++i;
  if (i == length || field[i] < '0' || field[i] > '7') return false;
  value = 0;
  for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) {
    // A value below 2^60 times 8 plus 7 stays below 2^63, so the result also fits a signed 64-bit
    // integer.
    if (value >> 60) return false;
    value = value * 8 + (field[i] - '0');
  }
  return true;
}

bool checksumMatches(uint8_t* header) {
  uint64_t expected = 0;
  if (!parseOctal(header + kChecksumField, kChecksumFieldLength, expected)) return false;
  // The sum counts its own field as blanks, so the stored number must be parsed before this
  // overwrites it. Name and size lie in other bytes and stay intact.
  std::memset(header + kChecksumField, ' ', kChecksumFieldLength);
  int64_t signedSum = 0;
  uint64_t unsignedSum = 0;
  for (int32_t i = 0; i < kSummedBytes; ++i) {
    signedSum += static_cast<int8_t>(header[i]);
    unsignedSum += header[i];
  }
  // Some tar writers add up signed chars: a byte 0xE9 counts 233 in one sum and -23 in the other.
  return unsignedSum == expected || static_cast<uint64_t>(signedSum) == expected;
}

}  // namespace

TarArchive_c::~TarArchive_c() {
  // The table can't serve here: a repeated name overwrites its slot, while the list still holds
  // both streams.
  for (StringStream_c* entry : m_entries) delete entry;
}

bool TarArchive_c::Load(Stream_c* source) {
  if (!source) return false;
  while (true) {
    uint8_t header[kBlockSize];
    if (source->Read(header, kBlockSize) != kBlockSize) return false;
    bool allZero = true;
    for (uint8_t byte : header) allZero = allZero && byte == 0;
    // Must come before the checksum test, which refuses a zero block for having no octal digit.
    if (allZero) return true;
    if (!checksumMatches(header)) return false;
    uint64_t size = 0;
    if (!parseOctal(header + kSizeField, kSizeFieldLength, size)) return false;
    // A member must fit in what the source still holds; a size field is
    // never trusted to size memory by itself.
    const int64_t remaining = source->GetSize() - source->Tell();
    if (size > static_cast<uint64_t>(remaining) || size > 0x7FFFFFFF) return false;

    StringStream_c* entry = new StringStream_c();
    entry->Reserve(static_cast<int64_t>(size));
    if (copyStream(*source, *entry, static_cast<int64_t>(size)) != static_cast<int64_t>(size)) {
      delete entry;
      return false;
    }
    entry->Seek(0, 0);
    m_entries.PushBack(entry);
    const String_c name(
        reinterpret_cast<const char*>(header),
        static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(header), kNameSize)));
    m_names.PushBack(name);
    m_entriesByName[name] = entry;
    // Data is padded to whole blocks: 700 bytes leave 188 in the last one, so 324 are skipped. The
    // outer remainder turns 512 into 0 for an exact fit.
    const int64_t fill = (kBlockSize - static_cast<int64_t>(size % kBlockSize)) % kBlockSize;
    if (fill != 0) source->Seek(fill, 1);
  }
}

StringStream_c* TarArchive_c::OpenEntry(int32_t index) const {
  if (index < 0 || index >= m_entries.Count()) return nullptr;
  return new StringStream_c(*m_entries[index]);
}

StringStream_c* TarArchive_c::OpenEntry(const String_c& name) const {
  auto* slot = m_entriesByName.Find(name);
  return slot ? new StringStream_c(*slot->value) : nullptr;
}

}  // namespace qvl
