/*
 * Start-up registration for animation: the system itself, three resource types whose indices land
 * in static members, and the skeleton component pool. The resource and component systems are each
 * optional: Init returns true without them, but they must exist beforehand for their registrations
 * to happen.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/NodeHierarchyAnimation.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/components/ComponentSystem.h"
#include "engine/components/ResourceSystem.h"

namespace qvl {

bool AnimationSystem_c::Init() {
  Register(false);
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    const int skeletonType = resources->RegisterResourceType("Skeleton_c");
    // A result of -1 leaves the index already stored in place.
    if (skeletonType != -1) Skeleton_c::s_typeIndex = skeletonType;
    const int animationType = resources->RegisterResourceType("Animation_c");
    if (animationType != -1) Animation_c::s_typeIndex = animationType;
    const int nodeAnimationType = resources->RegisterResourceType("NodeHierarchyAnimation_c");
    if (nodeAnimationType != -1) NodeHierarchyAnimation_c::s_typeIndex = nodeAnimationType;
  }
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->RegisterPool("SkeletonComponent_c", &SkeletonComponent_c::Pool_t::Instance(), 1,
                             true);
  }
  return true;
}

}  // namespace qvl
