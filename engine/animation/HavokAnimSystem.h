// qvl::HavokAnimSystem_c: the animation system of this build, over our
// animation kit. It needs Havok_c to have started the kit.
#pragma once

#include "engine/animation/AnimationSystem.h"

namespace qvl {

class HavokAnimSystem_c : public AnimationSystem_c {
 public:
  // Creates and initialises the system; null (and no system) when Havok_c
  // does not exist.
  static HavokAnimSystem_c* Create();

  // False when Havok_c does not exist. Otherwise registers the base types,
  // then "HavokAnimation_c" and "HavokSkeleton_c".
  bool Init() override;
  Skeleton_c* CreateSkeleton(const char* name) override;
  Skeleton_c* LoadSkeleton(const char* name) override;
  Animation_c* LoadAnimation(const char* name) override;
  SkeletonInstance_c* CreateSkeletonInstance() override;
};

}  // namespace qvl
