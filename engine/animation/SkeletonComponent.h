// qvl::SkeletonComponent_c: attaches one skeleton instance, made by the
// animation system, to an object. The instance is the component's and goes
// with it.
#pragma once

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"

namespace qvl {

class SkeletonInstance_c;

class SkeletonComponent_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<SkeletonComponent_c>;

  SkeletonComponent_c() = default;
  ~SkeletonComponent_c() override;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }
  // Deletes the instance.
  void OnDestroy() override;

  // A new instance from the animation system (none without one).
  void CreateInstance();
  SkeletonInstance_c* GetInstance() const { return m_instance; }

 private:
  SkeletonInstance_c* m_instance = nullptr;
};

}  // namespace qvl
