// qvl::Skeleton_c: the skeleton resource. It holds one inverse bind matrix
// per bone; the kit's skeleton class reads the bones.
#pragma once

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class Animation_c;

class Skeleton_c : public Resource_c {
 public:
  // Set when the animation system registers "Skeleton_c" (-1 before).
  static inline int s_typeIndex = -1;

  virtual bool LoadFromFile(const char* name) = 0;
  virtual bool LoadFromMemory(int size, const void* data) = 0;
  virtual int GetBoneCount() const = 0;
  // -1 for a root (and for a bone outside the skeleton).
  virtual int GetParentIndex(int bone) const = 0;
  virtual const char* GetBoneName(int bone) const = 0;
  // Keeps a mapping that plays the other skeleton's clips on this one.
  virtual void CreateMapper(Skeleton_c* other) = 0;
  // Mode 1 leaves the clip the upper body; any other mode the lower body,
  // the back and the two shoulders.
  virtual void PartitionAnimation(Animation_c* clip, int mode) = 0;

  // The first bone, in bone order, whose name equals the text byte for
  // byte, or -1.
  int FindBone(const char* name) const;

 protected:
  Vector_c<Matrix44_s> m_inverseBindMatrices;
};

}  // namespace qvl
