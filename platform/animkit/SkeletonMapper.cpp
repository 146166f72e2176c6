/*
 * Pairs each target bone with a source bone once, in the constructor, and reuses that table for
 * each pose. mapPose copies rotations only, so the target keeps the translations and scales of its
 * own reference pose.
 */
#include "platform/animkit/SkeletonMapper.h"

#include <algorithm>
#include <cmath>

namespace animkit {

namespace {

// The angle between two unit rotations.
float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value.
  const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push the dot product above 1, where acos gives NaN.
  return 2.0f * std::acos(std::min(1.0f, dot));
}

// Relies on parents standing before their children, so model[parent] is ready.
KitVector<Transform> referenceModel(const Skeleton& skeleton) {
  KitVector<Transform> model(skeleton.referencePose.size());
  for (std::size_t bone = 0; bone < model.size(); ++bone) {
    const int parent = skeleton.parents[bone];
    model[bone] = parent < 0 ? skeleton.referencePose[bone]
                             : compose(model[parent], skeleton.referencePose[bone]);
  }
  return model;
}

}  // namespace

SkeletonMapper::SkeletonMapper(const Skeleton& source, const Skeleton& target,
                               float positionTolerance, float rotationTolerance)
    : m_source(&source), m_target(&target), m_sourceOfTarget(target.bones.size(), -1) {
  const KitVector<Transform> sourceModel = referenceModel(source);
  const KitVector<Transform> targetModel = referenceModel(target);
  for (std::size_t t = 0; t < target.bones.size(); ++t) {
    bool named = false;
    for (std::size_t s = 0; s < source.bones.size(); ++s) {
      if (source.bones[s].name != target.bones[t].name) continue;
      named = true;
      // A bone of the same name but too different a rotation stays at -1; named keeps it from
      // being matched by position instead.
      if (angleBetween(source.referencePose[s].rotation, target.referencePose[t].rotation) <=
          rotationTolerance) {
        m_sourceOfTarget[t] = static_cast<int>(s);
      }
      break;
    }
    if (named) continue;
    // The first source bone within the tolerance on each axis wins, and several target bones may
    // share it.
    for (std::size_t s = 0; s < source.bones.size(); ++s) {
      const Vec3& a = sourceModel[s].translation;
      const Vec3& b = targetModel[t].translation;
      if (std::fabs(a.x - b.x) <= positionTolerance && std::fabs(a.y - b.y) <= positionTolerance &&
          std::fabs(a.z - b.z) <= positionTolerance) {
        m_sourceOfTarget[t] = static_cast<int>(s);
        break;
      }
    }
  }
}

void SkeletonMapper::mapPose(const KitVector<Transform>& sourceLocal,
                             KitVector<Transform>& targetLocal) const {
  targetLocal = m_target->referencePose;
  for (std::size_t t = 0; t < targetLocal.size(); ++t) {
    const int s = m_sourceOfTarget[t];
    // Unmapped bones, and those beyond a shorter source pose, keep their reference rotation.
    if (s >= 0 && static_cast<std::size_t>(s) < sourceLocal.size()) {
      targetLocal[t].rotation = sourceLocal[s].rotation;
    }
  }
}

}  // namespace animkit
