#include "engine/core/string/NetworkUserId.h"

#include <cstring>

namespace qvl {

bool NetworkUserId_s::operator==(const NetworkUserId_s& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case kNone:
      return true;
    case kId16:
      return std::memcmp(id, other.id, 16) == 0;
    case kStoreId64:
      return std::memcmp(id, other.id, 8) == 0;
    case kId32:
      return std::memcmp(id, other.id, 32) == 0;
    default:
      return false;
  }
}

NetworkUserId_s& clearNetworkUserId(NetworkUserId_s& id) {
  id.kind = NetworkUserId_s::kNone;
  std::memset(id.id, 0, sizeof(id.id));
  return id;
}

}  // namespace qvl
