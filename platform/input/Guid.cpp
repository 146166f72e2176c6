/*
 * Pad identities are equal when their 16 bytes match; zero equals a default-built Guid_s.
 */
#include <cstring>

#include "platform/input/Source.h"

namespace input {

bool Guid_s::operator==(const Guid_s& other) const {
  return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

bool Guid_s::IsZero() const {
  return *this == Guid_s();
}

}  // namespace input
