// SceneComponent_c: the one scene component of a scene object. It keeps the
// owner's transform and renderable, is updated once a frame by the render
// view and tells the view's pruning when its object is no longer wanted. The
// base draws nothing: the wall renderer's plain objects carry it as it is,
// and the overlay and effect components build on it.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"

namespace qvl {
class RenderableComponent_c;
class TransformComponent_c;
}  // namespace qvl

class SceneComponent_c : public qvl::Component_c {
 public:
  using Pool_t = qvl::TComponentPool_c<SceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  SceneComponent_c() = default;
  ~SceneComponent_c() override = default;

  // Looks up the owner's transform and renderable and keeps both.
  void Attach() override;
  int GetTypeId() const override { return Pool().GetTypeId(); }

  // Once a frame, with the frame time in seconds.
  virtual void Update(float dt) { (void)dt; }
  // Whether the owner may be removed: its scene object was last wanted
  // before the given frame counter (unsigned comparison).
  virtual bool IsFinished(std::uint32_t layer) const;

  qvl::TransformComponent_c* GetTransform() const { return m_transform; }
  qvl::RenderableComponent_c* GetRenderable() const { return m_renderable; }

 private:
  qvl::TransformComponent_c* m_transform = nullptr;
  qvl::RenderableComponent_c* m_renderable = nullptr;
};

// Runs the component's Update with the frame time the pointer reads, the
// shape the engine's update jobs call.
void updateSceneComponent(void* component, void* frameSeconds);
