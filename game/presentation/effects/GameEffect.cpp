#include "game/presentation/effects/GameEffect.h"

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"

void releaseOwnedEffect(qvl::VfxHandle_c& owner) {
  if (qvl::VfxInstance_c* effect = owner.Get()) effect->Release();
  owner.Set(nullptr);
}

void setEffectVisible(qvl::VfxInstance_c& effect, bool visible) {
  qvl::RenderableComponent_c* renderable = effect.GetRenderable();
  if (renderable == nullptr) return;
  const std::uint32_t flags = renderable->GetItemFlags();
  renderable->SetItemFlags(visible ? (flags | kEffectVisibleBit) : (flags & ~kEffectVisibleBit));
}

bool isEffectVisible(const qvl::VfxInstance_c& effect) {
  const qvl::RenderableComponent_c* renderable = effect.GetRenderable();
  return renderable != nullptr && (renderable->GetItemFlags() & kEffectVisibleBit) != 0;
}
