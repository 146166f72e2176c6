// qvl::HavokSkeleton_c: a skeleton over the kit's skeleton, read from our
// container format (name + ".hkx", or the bytes a skinned mesh embeds).
// Five fixed body partitions are appended to every loaded skeleton.
#pragma once

#include <memory>

#include "engine/animation/Skeleton.h"
#include "engine/core/math/AffineMath.h"
#include "platform/animkit/Container.h"
#include "platform/animkit/Skeleton.h"
#include "platform/animkit/SkeletonMapper.h"

namespace qvl {

class HavokSkeleton_c : public Skeleton_c {
 public:
  // Set when the kit's system registers "HavokSkeleton_c" (-1 before).
  static inline int s_havokTypeIndex = -1;
  static int StaticTypeIndex() { return s_havokTypeIndex; }

  HavokSkeleton_c();
  ~HavokSkeleton_c() override;

  int GetTypeIndex() const override { return s_havokTypeIndex; }
  bool Load(const char* path) override { return LoadFromFile(path); }
  // Frees the loaded skeleton.
  void Unload() override;

  bool LoadFromFile(const char* name) override;
  bool LoadFromMemory(int size, const void* data) override;
  int GetBoneCount() const override;
  int GetParentIndex(int bone) const override;
  const char* GetBoneName(int bone) const override;
  // Replaces (and frees) the mapper; it holds a reference to the other
  // skeleton while it lives. No mapper when either is not loaded.
  void CreateMapper(Skeleton_c* other) override;
  void PartitionAnimation(Animation_c* clip, int mode) override;

  // The bone's inverse bind matrix (rows 0 to 2 rotation and scale, row 3
  // the translation).
  const Matrix44_s* GetInverseBindMatrix(int bone) const;
  // The bone's reference matrix in model space.
  Matrix44_s GetReferenceModelMatrix(int bone) const;

  // The loaded kit skeleton; null when not loaded.
  const ::animkit::Skeleton* GetKitSkeleton() const { return m_kitSkeleton.get(); }
  // Null until CreateMapper made one.
  const ::animkit::SkeletonMapper* GetMapper() const { return m_mapper.get(); }

 private:
  // The bone's reference matrix in model space; the bone must exist.
  AffineMatrix_s referenceModelAffine(int bone) const;
  // Keeps the container's first skeleton with its inverse bind matrices and
  // the body partitions; false when there is none.
  bool TakeSkeleton(::animkit::Container& container, const char* name);

  void ReleaseMapper();

  std::unique_ptr<::animkit::Skeleton> m_kitSkeleton;
  std::unique_ptr<::animkit::SkeletonMapper> m_mapper;
  HavokSkeleton_c* m_mapperSource = nullptr;
};

}  // namespace qvl
