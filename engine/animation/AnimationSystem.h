// qvl::AnimationSystem_c: the engine system through which the program gets
// skeletons and animation clips. The kit's system implements it.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class Animation_c;
class Skeleton_c;
class SkeletonInstance_c;

class AnimationSystem_c : public TEngineSystem_c<AnimationSystem_c> {
 public:
  // An empty skeleton registered under the name (null: a generated name),
  // with one reference for the caller, to be filled by LoadFromMemory.
  // These three give null while no resource system exists.
  virtual Skeleton_c* CreateSkeleton(const char* name) = 0;
  // Find or load by name; one reference for the caller, or null.
  virtual Skeleton_c* LoadSkeleton(const char* name) = 0;
  virtual Animation_c* LoadAnimation(const char* name) = 0;
  // A new, empty instance of the kit's skeleton instance, the caller's.
  virtual SkeletonInstance_c* CreateSkeletonInstance() = 0;
  // Registers the system without per-frame update and the resource types
  // "Skeleton_c" and "Animation_c" and, when a component system exists, the
  // "SkeletonComponent_c" pool. A type registered already keeps its index.
  // True when the system can run.
  virtual bool Init();
};

}  // namespace qvl
