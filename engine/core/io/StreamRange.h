#pragma once

#include <cstdint>

// Position arithmetic shared by the in-memory streams.

namespace qvl {

// The position that Seek(offset, origin) reaches in data of the given size,
// clamped to [0, size]. An unknown origin keeps the current position.
inline int64_t seekTarget(int64_t offset, int32_t origin, int64_t position, int64_t size) {
  int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = position;
      break;
    case 2:
      base = size;
      break;
    default:
      return position;
  }
  // Saturate rather than overflow on extreme offsets.
  int64_t target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  if (target < 0) return 0;
  if (target > size) return size;
  return target;
}

// How many of count bytes can be read at offset from data of the given size:
// 0 for a negative count or an offset outside [0, size].
inline int32_t readableCount(int32_t count, int64_t offset, int64_t size) {
  if (count <= 0 || offset < 0 || offset >= size) return 0;
  const int64_t left = size - offset;
  return left < count ? static_cast<int32_t>(left) : count;
}

}  // namespace qvl
