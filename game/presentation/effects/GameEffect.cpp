/*
 * Swaps the effect behind an owner's handle and shows or hides an effect. Spawning lets the old
 * effect go before anything else, and takes over the new one: it goes to the view or is deleted,
 * so after the call the owner should reach it only through the handle.
 */
#include "game/presentation/effects/GameEffect.h"

#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "game/presentation/scene/GameRenderView.h"

void releaseOwnedEffect(qvl::VfxHandle_c& owner) {
  if (qvl::VfxInstance_c* effect = owner.Get()) effect->Release();
  owner.Set(nullptr);
}

void spawnOwnedEffect(qvl::VfxHandle_c& owner, qvl::VfxInstance_c* effect, int layer) {
  releaseOwnedEffect(owner);
  if (effect == nullptr) return;
  GameRenderView_c* view = GameRenderView_c::GetInstance();
  if (view == nullptr) {
    delete effect;
    return;
  }
  qvl::VfxHandle_c spawned;
  view->SpawnEffect(spawned, effect, layer);
  owner = spawned;
}

void setEffectVisible(qvl::VfxInstance_c& effect, bool visible) {
  qvl::RenderableComponent_c* renderable = effect.GetRenderable();
  if (renderable == nullptr) return;
  const std::uint32_t flags = renderable->GetItemFlags();
  // Only the visible bit changes; the renderable's other flags are written back as read.
  renderable->SetItemFlags(visible ? (flags | kEffectVisibleBit) : (flags & ~kEffectVisibleBit));
}

bool isEffectVisible(const qvl::VfxInstance_c& effect) {
  const qvl::RenderableComponent_c* renderable = effect.GetRenderable();
  return renderable != nullptr && (renderable->GetItemFlags() & kEffectVisibleBit) != 0;
}
