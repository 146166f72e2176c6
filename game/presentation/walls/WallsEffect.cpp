#include "game/presentation/walls/WallsEffect.h"

#include "game/presentation/walls/WallRenderer.h"

WallsEffect_c::WallsEffect_c(const float floorColours[3][3]) {
  WallRenderer_c* renderer = WallRenderer_c::Create();
  renderer->SetActive(true);
  renderer->SetFloorColours(floorColours);
}

WallsEffect_c::~WallsEffect_c() {
  // The renderable may be gone by now: the renderer forgets it first.
  if (WallRenderer_c* renderer = WallRenderer_c::GetInstance()) {
    renderer->SetTargetRenderable(nullptr);
    renderer->Reset();
  }
}

void WallsEffect_c::OnKill() {
  // Killed, the effect still has its renderable (its scene object goes
  // after it): the renderer takes its draw items off it and forgets it.
  if (WallRenderer_c* renderer = WallRenderer_c::GetInstance()) {
    renderer->Reset();
    renderer->SetTargetRenderable(nullptr);
  }
}

void WallsEffect_c::AttachRenderable(qvl::RenderableComponent_c* renderable) {
  VfxInstance_c::AttachRenderable(renderable);
  if (WallRenderer_c* renderer = WallRenderer_c::GetInstance())
    renderer->SetTargetRenderable(renderable);
}

void WallsEffect_c::Update(float dt) {
  if (WallRenderer_c* renderer = WallRenderer_c::GetInstance()) renderer->Update(dt);
}

void WallsEffect_c::OnRelease() {
  if (WallRenderer_c* renderer = WallRenderer_c::GetInstance()) renderer->SetActive(false);
}
