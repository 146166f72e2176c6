// An object that always has a transform and holds references to the
// resources its components use.
#pragma once

#include <cstdint>

#include "engine/components/Object.h"
#include "engine/components/Resource.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class RenderableComponent_c;

class GameObject_c : public Object_c {
 public:
  // Adds the transform first (id 1); null when the transform pool is not
  // registered.
  GameObject_c();
  // Releases the held resources in order, then the components go.
  ~GameObject_c() override;

  TransformComponent_c* GetTransform() const { return m_transform; }
  // Takes a reference to the resource until the object goes.
  void HoldResource(Resource_c* resource);
  std::int32_t GetHeldCount() const { return m_held.Count(); }
  // The id the render scene registered the object under.
  std::uint32_t GetSceneId() const { return m_sceneId; }
  void SetSceneId(std::uint32_t id) { m_sceneId = id; }
  // The object's renderable component, which the component keeps here;
  // null when there is none.
  RenderableComponent_c* GetRenderable() const { return m_renderable; }
  void SetRenderable(RenderableComponent_c* renderable) { m_renderable = renderable; }

 private:
  TransformComponent_c* m_transform = nullptr;
  RenderableComponent_c* m_renderable = nullptr;
  std::uint32_t m_sceneId = 0;
  Vector_c<Resource_c*> m_held;
};

}  // namespace qvl
