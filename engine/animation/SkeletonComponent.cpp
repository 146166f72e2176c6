/*
 * Owns one skeleton instance through a raw pointer. OnDestroy nulls it, so the destructor may run
 * it again; without an animation system CreateInstance keeps the old instance.
 */
#include "engine/animation/SkeletonComponent.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/SkeletonInstance.h"

namespace qvl {

SkeletonComponent_c::~SkeletonComponent_c() {
  OnDestroy();
}

void SkeletonComponent_c::OnDestroy() {
  delete m_instance;
  m_instance = nullptr;
}

void SkeletonComponent_c::CreateInstance() {
  AnimationSystem_c* system = AnimationSystem_c::GetInstance();
  if (!system) return;
  delete m_instance;
  m_instance = system->CreateSkeletonInstance();
}

}  // namespace qvl
