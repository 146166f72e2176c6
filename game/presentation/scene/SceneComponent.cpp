/*
 * Links a scene object's component to its siblings and to the frame loop. Attach finds the
 * siblings by their pools' type ids, and a free function turns untyped job pointers back into an
 * Update call.
 */
#include "game/presentation/scene/SceneComponent.h"

#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/RenderableComponent.h"
#include "game/presentation/scene/SceneObject.h"

void SceneComponent_c::Attach() {
  qvl::Object_c* owner = GetOwner();
  if (owner == nullptr) return;
  m_transform = static_cast<qvl::TransformComponent_c*>(
      owner->FindComponent(qvl::TransformComponent_c::Pool_t::Instance().GetTypeId()));
  m_renderable = static_cast<qvl::RenderableComponent_c*>(
      owner->FindComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
}

bool SceneComponent_c::IsFinished(std::uint32_t layer) const {
  // The unchecked cast requires a SceneObject_c owner. An object stamped 7 is finished for layer
  // 8, one stamped 8 is not.
  const auto* object = static_cast<const SceneObject_c*>(GetOwner());
  return object == nullptr || object->GetRenderLayer() < layer;
}

void updateSceneComponent(void* component, void* frameSeconds) {
  static_cast<SceneComponent_c*>(component)->Update(*static_cast<const float*>(frameSeconds));
}
