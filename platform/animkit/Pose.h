// A pose of a skeleton: the bones' local transforms, always valid, and
// their model transforms, computed when asked for and marked stale whenever
// the local array is written.
#pragma once

#include "platform/animkit/Memory.h"
#include "platform/animkit/Skeleton.h"
#include "platform/animkit/Transform.h"

namespace animkit {

class Pose {
 public:
  // The reference pose of the skeleton, which must outlive the pose.
  explicit Pose(const Skeleton& skeleton);
  explicit Pose(const Skeleton&&) = delete;

  const Skeleton& skeleton() const { return *m_skeleton; }
  const KitVector<Transform>& local() const { return m_local; }
  // The local array for writing: every model transform becomes stale.
  KitVector<Transform>& accessLocal();
  // The bone's model transform, computed with its stale ancestors.
  const Transform& model(int bone);
  // Every model transform.
  const KitVector<Transform>& allModel();

  // How setModel treats the bones below the one set.
  enum class Children { Follow, KeepModel };
  // Gives the bone the model transform. With Follow its descendants keep
  // their local transforms and so move with it; with KeepModel its children
  // keep their model transforms.
  void setModel(int bone, const Transform& model, Children children);

 private:
  const Skeleton* m_skeleton;
  KitVector<Transform> m_local;
  KitVector<Transform> m_model;
  // A bone's model transform is only ever valid when its parent's is.
  KitVector<char> m_modelValid;
};

}  // namespace animkit
