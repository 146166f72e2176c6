/*
 * Connects the engine's animation interface to the kit-backed classes: it registers their resource
 * types and creates or loads skeletons, clips and skeleton instances. Havok_c must exist before
 * Create is called, because Init refuses to go on without it. Resources also need the resource
 * system, while a skeleton instance is made without it.
 */
#include "engine/animation/HavokAnimSystem.h"

#include "engine/animation/Havok.h"
#include "engine/animation/HavokAnimation.h"
#include "engine/animation/HavokSkeleton.h"
#include "engine/animation/HavokSkeletonInstance.h"
#include "engine/components/ResourceSystem.h"

namespace qvl {

HavokAnimSystem_c* HavokAnimSystem_c::Create() {
  HavokAnimSystem_c* system = new HavokAnimSystem_c();
  if (!system->Init()) {
    delete system;
    return nullptr;
  }
  return system;
}

bool HavokAnimSystem_c::Init() {
  if (!Havok_c::GetInstance()) return false;
  AnimationSystem_c::Init();
  // A missing resource system is no failure: the system still starts, but the type indices keep
  // their values.
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    const int animationType = resources->RegisterResourceType("HavokAnimation_c");
    // A result of -1 means no registration, and the previous index is kept.
    if (animationType != -1) HavokAnimation_c::s_havokTypeIndex = animationType;
    const int skeletonType = resources->RegisterResourceType("HavokSkeleton_c");
    if (skeletonType != -1) HavokSkeleton_c::s_havokTypeIndex = skeletonType;
  }
  return true;
}

// Resources live in the resource system: without one nothing is created.
Skeleton_c* HavokAnimSystem_c::CreateSkeleton(const char* name) {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  if (!resources) return nullptr;
  HavokSkeleton_c* skeleton = new HavokSkeleton_c();
  // Both references are taken before AddResource, so the caller's own one is in place when the
  // other is handed over.
  skeleton->AddRef();  // the caller's
  skeleton->AddRef();  // the one AddResource takes over
  resources->AddResource(skeleton, name);
  return skeleton;
}

Skeleton_c* HavokAnimSystem_c::LoadSkeleton(const char* name) {
  if (!ResourceSystem_c::GetInstance() || !name) return nullptr;
  return loadResource<HavokSkeleton_c>(name);
}

Animation_c* HavokAnimSystem_c::LoadAnimation(const char* name) {
  if (!ResourceSystem_c::GetInstance() || !name) return nullptr;
  return loadResource<HavokAnimation_c>(name);
}

SkeletonInstance_c* HavokAnimSystem_c::CreateSkeletonInstance() {
  return new HavokSkeletonInstance_c();
}

}  // namespace qvl
