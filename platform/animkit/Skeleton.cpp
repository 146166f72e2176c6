/*
 * Finds partitions by linear search; of equal names the first one wins.
 */
#include "platform/animkit/Skeleton.h"

namespace animkit {

int Skeleton::findPartition(const char* name) const {
  for (std::size_t i = 0; i < partitions.size(); ++i) {
    if (partitions[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace animkit
