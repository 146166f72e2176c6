// A kit skeleton: bones in parent-first order with their reference pose,
// named float slots and named bone ranges (partitions).
#pragma once

#include <cstdint>

#include "platform/animkit/Memory.h"
#include "platform/animkit/Transform.h"

namespace animkit {

struct Bone {
  KitString name;
  bool locked = false;
};

struct FloatSlot {
  KitString name;
  float reference = 0.0f;
};

struct Partition {
  KitString name;
  std::int16_t startBone = 0;
  std::int16_t boneCount = 0;
};

struct Skeleton {
  KitVector<Bone> bones;
  // -1 for a root; otherwise smaller than the bone's own index.
  KitVector<std::int16_t> parents;
  KitVector<Transform> referencePose;
  KitVector<FloatSlot> floatSlots;
  KitVector<Partition> partitions;

  int boneCount() const { return static_cast<int>(bones.size()); }
  // The partition of the name, or -1.
  int findPartition(const char* name) const;
};

}  // namespace animkit
