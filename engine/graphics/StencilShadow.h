// qvl::StencilShadow_c: the stencil shadows of one light. It draws the
// shadow volume of every stencil mesh within the light's range into the
// stencil buffer only, counting volume faces where the depth test passes,
// and then adds the light with a full-screen pass wherever the count is 0.
// It sits on the object of a point light, or on an object without one for
// the directional light.
#pragma once

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/MathTypes.h"

namespace qvl {

// The light a stencil shadow draws for, as the render view finds it.
struct StencilShadowLight_s {
  // (position, 1) of a point light, (-normalised direction, 0) of the
  // directional light.
  Vector4_s vector;
  // The point light's radius; 10000 for the directional light.
  float range = 10000.0f;
  float colour[3] = {1.0f, 1.0f, 1.0f};
};

class StencilShadow_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<StencilShadow_c>;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // Records the volumes and the light pass of the owner's point light, or
  // of the lighting manager's directional light (light 0) when the owner has
  // none, after every CPU skinning of the frame has run.
  virtual void Render();
  // The same for the given light; nothing while the stencil shadow
  // resources are not loaded.
  void RenderForLight(const StencilShadowLight_s& light);
};

}  // namespace qvl
