#include "game/presentation/scene/VisualEffectSceneComponent.h"

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/scene/SceneObject.h"

VisualEffectSceneComponent_c::~VisualEffectSceneComponent_c() {
  if (qvl::VfxInstance_c* effect = m_effect.Get()) {
    effect->AttachRenderable(nullptr);
    effect->Kill();
  }
  m_effect.Set(nullptr);
}

void VisualEffectSceneComponent_c::SetEffect(const qvl::VfxHandle_c& handle) {
  if (qvl::VfxInstance_c* effect = handle.Get()) effect->AttachRenderable(GetRenderable());
  m_effect = handle;
}

void VisualEffectSceneComponent_c::Update(float /*dt*/) {
  if (!m_effect.IsEmpty()) return;
  // The object goes at the next prune; until then it draws nothing of the
  // effect that ended (a seek may end it just before a frame).
  if (qvl::RenderableComponent_c* renderable = GetRenderable()) renderable->ClearDrawItems();
  if (auto* object = static_cast<SceneObject_c*>(GetOwner())) object->SetAutoRemove(true);
}

bool VisualEffectSceneComponent_c::IsFinished(std::uint32_t /*layer*/) const {
  return m_effect.IsEmpty();
}
