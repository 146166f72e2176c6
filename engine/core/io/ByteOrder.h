#pragma once

#include <cstdint>

namespace qvl {

// Byte orders of the binary reader and writer. kHostOrder and kSwappedOrder
// are resolved at once to one of the first two.
enum ByteOrder_e : int32_t {
  kBigEndian = 0,
  kLittleEndian = 1,
  kHostOrder = 2,
  kSwappedOrder = 3,
};

// The host's byte order.
inline constexpr int32_t kHostByteOrder = kLittleEndian;

// Resolves kHostOrder and kSwappedOrder; any value that is not a known byte
// order counts as the host's.
inline int32_t resolveByteOrder(int32_t order) {
  switch (order) {
    case kBigEndian:
      return kBigEndian;
    case kSwappedOrder:
      return kHostByteOrder == kLittleEndian ? kBigEndian : kLittleEndian;
    default:
      return kHostByteOrder;
  }
}

}  // namespace qvl
