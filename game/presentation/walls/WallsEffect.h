// WallsEffect_c: the effect a visual style's floor item spawns for the
// level's walls and ground. It holds nothing of its own: it makes the wall
// renderer when there is none, gives it its renderable and updates it once a
// frame. Released, it only lets the renderer go idle; killed, it resets the
// renderer, which lives on, while its renderable is still there.
#pragma once

#include "engine/graphics/VfxInstance.h"

class WallsEffect_c final : public qvl::VfxInstance_c {
 public:
  // The floor colours: room 0, room 1 and the exterior, each R, G, B.
  explicit WallsEffect_c(const float floorColours[3][3]);
  ~WallsEffect_c() override;

  void AttachRenderable(qvl::RenderableComponent_c* renderable) override;
  void Update(float dt) override;
  void OnRelease() override;
  void OnKill() override;
};
