/*
 * Loads a bone hierarchy from a kit container, on disk or in memory, and answers queries about its
 * bones. Both load paths end in TakeSkeleton, which moves the first skeleton out of the container,
 * derives one inverse bind matrix per bone and appends the fixed body partitions. The mapper and
 * PartitionAnimation work on that kept skeleton, so they do nothing until a load has succeeded.
 */
#include "engine/animation/HavokSkeleton.h"

#include <algorithm>

#include "engine/animation/HavokAnimation.h"
#include "engine/animation/KitContainerFile.h"
#include "engine/core/math/AffineMath.h"
#include "platform/animkit/Partitioning.h"

namespace qvl {

namespace {

struct FixedPartition_s {
  const char* m_name;
  // Ranges may overlap: start 11 with count 26 covers bones 11 to 36, which includes the four of "
  // Back" and both shoulders.
  int m_start;
  int m_count;
};

// Fixed bone ranges of the biped, appended to every loaded skeleton.
constexpr FixedPartition_s kBodyPartitions[] = {
    {" LowerBody", 0, 11},     {" UpperBody", 11, 26},    {" Back", 11, 4},
    {" LeftShoulder", 16, 1},  {" RightShoulder", 26, 1},
};

AffineMatrix_s matrixOf(const ::animkit::Transform& t) {
  AffineMatrix_s m;
  ::animkit::toRowMatrix(t, m.m);
  return m;
}

}  // namespace

HavokSkeleton_c::HavokSkeleton_c() = default;
HavokSkeleton_c::~HavokSkeleton_c() { ReleaseMapper(); }

void HavokSkeleton_c::ReleaseMapper() {
  // The mapper was built on the source's kit skeleton, so it goes first, while the reference still
  // keeps that skeleton alive.
  m_mapper.reset();
  if (m_mapperSource) m_mapperSource->Release();
  m_mapperSource = nullptr;
}

void HavokSkeleton_c::CreateMapper(Skeleton_c* other) {
  ReleaseMapper();
  auto* source = static_cast<HavokSkeleton_c*>(other);
  if (!source || !source->m_kitSkeleton || !m_kitSkeleton) return;
  source->AddRef();
  m_mapperSource = source;
  m_mapper = std::make_unique<::animkit::SkeletonMapper>(*source->m_kitSkeleton, *m_kitSkeleton);
}

void HavokSkeleton_c::Unload() {
  ReleaseMapper();
  m_kitSkeleton.reset();
  m_inverseBindMatrices.Clear();
}

bool HavokSkeleton_c::LoadFromFile(const char* name) {
  ::animkit::Container container;
  if (!readKitContainerFile(name, container)) return false;
  return TakeSkeleton(container, (std::string(name) + ".hkx").c_str());
}

bool HavokSkeleton_c::LoadFromMemory(int size, const void* data) {
  ::animkit::Container container;
  const char* name = GetName().Text() ? GetName().Text() : "skeleton data";
  // Checked before the cast below, which would turn a negative size into a huge unsigned one.
  if (size <= 0 || !data) {
    logKitLoadFailure(name, "no skeleton data");
    return false;
  }
  if (!readKitContainer(name, data, static_cast<std::size_t>(size), container)) return false;
  return TakeSkeleton(container, name);
}

bool HavokSkeleton_c::TakeSkeleton(::animkit::Container& container, const char* name) {
  // An empty container is refused before anything is replaced, so a skeleton loaded earlier stays
  // as it was.
  if (container.skeletons.empty()) {
    logKitLoadFailure(name, "no skeleton in the container");
    return false;
  }
  m_kitSkeleton = std::make_unique<::animkit::Skeleton>(std::move(container.skeletons.front()));

  const int count = GetBoneCount();
  m_inverseBindMatrices.SetCount(count);
  for (int bone = 0; bone < count; ++bone) {
    const AffineMatrix_s inverse = invertAffine(referenceModelAffine(bone));
    Matrix44_s& entry = m_inverseBindMatrices[bone];
    for (int row = 0; row < 4; ++row) {
      // The fourth column is not written; the skinning code takes it as 0, 0, 0, 1 without reading
      // it.
      for (int column = 0; column < 3; ++column) entry.m[row][column] = inverse.m[row][column];
    }
  }
  for (const FixedPartition_s& fixed : kBodyPartitions) {
    // Both ends are clamped, so a small skeleton gets shortened or empty partitions instead of
    // indices past its last bone. With 20 bones, start 11 and count 26 give 11 to 20, so 9 bones;
    // start 26 gives 20 to 20, so none.
    const int start = std::min(fixed.m_start, count);
    const int end = std::min(fixed.m_start + fixed.m_count, count);
    m_kitSkeleton->partitions.push_back({::animkit::KitString(fixed.m_name),
                                         static_cast<std::int16_t>(start),
                                         static_cast<std::int16_t>(end - start)});
  }
  return true;
}

int HavokSkeleton_c::GetBoneCount() const { return m_kitSkeleton ? m_kitSkeleton->boneCount() : 0; }

int HavokSkeleton_c::GetParentIndex(int bone) const {
  if (bone < 0 || bone >= GetBoneCount()) return -1;
  return m_kitSkeleton->parents[bone];
}

const char* HavokSkeleton_c::GetBoneName(int bone) const {
  if (bone < 0 || bone >= GetBoneCount()) return "";
  return m_kitSkeleton->bones[bone].name.c_str();
}

const Matrix44_s* HavokSkeleton_c::GetInverseBindMatrix(int bone) const {
  // The pointer leads into the array, so it must not be kept across a load or Unload.
  if (bone < 0 || bone >= m_inverseBindMatrices.Count()) return nullptr;
  return &m_inverseBindMatrices[bone];
}

Matrix44_s HavokSkeleton_c::GetReferenceModelMatrix(int bone) const {
  if (bone < 0 || bone >= GetBoneCount()) return Matrix44_s{};
  return expandAffineToMatrix44(referenceModelAffine(bone));
}

AffineMatrix_s HavokSkeleton_c::referenceModelAffine(int bone) const {
  // Parents come before their bones, so the walk up ends.
  AffineMatrix_s model = matrixOf(m_kitSkeleton->referencePose[bone]);
  // Gathers the local transforms from the bone up to its root. With parents -1, 0, 1, bone 2 takes
  // in bone 1, then bone 0, and stops at -1.
  for (int parent = GetParentIndex(bone); parent != -1; parent = GetParentIndex(parent)) {
    multiplyAffine(matrixOf(m_kitSkeleton->referencePose[parent]), model, model);
  }
  return model;
}

void HavokSkeleton_c::PartitionAnimation(Animation_c* clip, int mode) {
  auto* kitClip = static_cast<HavokAnimation_c*>(clip);
  if (!m_kitSkeleton || !kitClip || !kitClip->GetKitAnimation()) return;
  static const char* const kUpper[] = {" UpperBody"};
  static const char* const kLower[] = {" LowerBody", " Back", " LeftShoulder", " RightShoulder"};
  // Any mode other than 1 selects the four lower names. They have to match kBodyPartitions,
  // leading space included.
  if (mode == 1) {
    ::animkit::partitionClip(*kitClip->GetKitAnimation(), *kitClip->GetKitBinding(), *m_kitSkeleton,
                             kUpper, 1);
  } else {
    ::animkit::partitionClip(*kitClip->GetKitAnimation(), *kitClip->GetKitBinding(), *m_kitSkeleton,
                             kLower, 4);
  }
}

}  // namespace qvl
