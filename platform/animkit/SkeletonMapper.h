// Plays poses of one skeleton on another: each target bone takes the local
// rotation of its source bone, keeping its own reference translation and
// scale. Bones are paired by name; a pair whose reference rotations differ
// by more than the rotation tolerance stays unpaired. A target bone without
// a name pair takes the first source bone whose reference model position
// lies within the position tolerance.
#pragma once

#include "platform/animkit/Memory.h"
#include "platform/animkit/Skeleton.h"
#include "platform/animkit/Transform.h"

namespace animkit {

inline constexpr float kMapperPositionTolerance = 0.0001f;
inline constexpr float kMapperRotationTolerance = 0.5236f;  // pi / 6

class SkeletonMapper {
 public:
  // Both skeletons must outlive the mapper.
  SkeletonMapper(const Skeleton& source, const Skeleton& target,
                 float positionTolerance = kMapperPositionTolerance,
                 float rotationTolerance = kMapperRotationTolerance);

  const Skeleton& source() const { return *m_source; }
  const Skeleton& target() const { return *m_target; }
  // The source bone of the target bone, or -1.
  int sourceBone(int targetBone) const { return m_sourceOfTarget[targetBone]; }
  // The target's local pose for the source's: paired bones take the source
  // rotation, the others their reference transform.
  void mapPose(const KitVector<Transform>& sourceLocal, KitVector<Transform>& targetLocal) const;

 private:
  const Skeleton* m_source;
  const Skeleton* m_target;
  KitVector<int> m_sourceOfTarget;
};

}  // namespace animkit
