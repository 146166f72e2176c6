/*
 * Converts an encounter's bytes to slot content and back. Both directions share the length word
 * and the size limit, so a length that packing refuses is refused on unpacking too.
 */
#include "game/encounter/SaveSlotCodec.h"

#include <zlib.h>

#include "engine/files/ZlibCodec.h"
#include "game/encounter/EncounterWriteStream.h"

namespace {

constexpr std::size_t kLengthWordSize = 4;
constexpr int kCompressionLevel = 9;

}  // namespace

bool packSaveSlot(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& slot) {
  slot.clear();
  if (length > static_cast<std::size_t>(EncounterWriteStream::kMaxContent) ||
      (length > 0 && !bytes)) {
    return false;
  }
  // compressBound, not twice the length: small inputs grow under zlib.
  uLongf packed = compressBound(static_cast<uLong>(length));
  slot.resize(kLengthWordSize + packed);
  // Lowest byte first: a length of 1000 is stored as 232, 3, 0, 0.
  for (std::size_t i = 0; i < kLengthWordSize; ++i) {
    slot[i] = static_cast<std::uint8_t>(length >> (8 * i));
  }
  // An empty encounter may come with a null pointer; zlib then gets a valid address and reads no
  // bytes.
  static const std::uint8_t kNothing = 0;
  if (compress2(slot.data() + kLengthWordSize, &packed, length ? bytes : &kNothing,
                static_cast<uLong>(length), kCompressionLevel) != Z_OK) {
    slot.clear();
    return false;
  }
  // compress2 has replaced the bound in packed with the real size, so the unused tail is cut off.
  slot.resize(kLengthWordSize + packed);
  return true;
}

bool unpackSaveSlot(const std::uint8_t* slot, std::size_t size, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!slot || size < kLengthWordSize) return false;
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < kLengthWordSize; ++i) length |= std::uint32_t{slot[i]} << (8 * i);
  if (length > static_cast<std::uint32_t>(EncounterWriteStream::kMaxContent)) return false;
  if (!qvl::inflateExact(slot + kLengthWordSize, size - kLengthWordSize, length, bytes,
                         qvl::DEFLATE_ZLIB)) {
    bytes.clear();
    return false;
  }
  return true;
}
