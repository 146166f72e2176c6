// VisualEffectSceneComponent_c: the scene component of an effect's scene
// object. It holds a handle to the effect, which draws through the owner's
// renderable; once the effect has ended (the handle reads empty) the
// component reports itself finished, empties its renderable and marks its
// object for removal.
// Destroying the component ends the effect with it.
#pragma once

#include <cstdint>

#include "engine/graphics/VfxHandle.h"
#include "game/presentation/scene/SceneComponent.h"

class VisualEffectSceneComponent_c : public SceneComponent_c {
 public:
  using Pool_t = qvl::TComponentPool_c<VisualEffectSceneComponent_c>;
  static Pool_t& Pool() { return Pool_t::Instance(); }

  VisualEffectSceneComponent_c() = default;
  // Detaches the renderable from a live effect and kills it.
  ~VisualEffectSceneComponent_c() override;

  int GetTypeId() const override { return Pool().GetTypeId(); }
  int GetBaseTypeId() const override { return SceneComponent_c::Pool().GetTypeId(); }

  // Makes the handle's effect draw through the owner's renderable and keeps
  // the handle.
  void SetEffect(const qvl::VfxHandle_c& handle);
  // Marks the owner for removal once the effect has ended.
  void Update(float dt) override;
  bool IsFinished(std::uint32_t layer) const override;

  const qvl::VfxHandle_c& GetEffect() const { return m_effect; }

 private:
  qvl::VfxHandle_c m_effect;
};
