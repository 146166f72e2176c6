/*
 * Looks a bone up by name with a linear scan over the virtual accessors.
 */
#include "engine/animation/Skeleton.h"

#include <cstring>

namespace qvl {

int Skeleton_c::FindBone(const char* name) const {
  const int count = GetBoneCount();
  for (int bone = 0; bone < count; ++bone) {
    if (std::strcmp(GetBoneName(bone), name) == 0) return bone;
  }
  return -1;
}

}  // namespace qvl
