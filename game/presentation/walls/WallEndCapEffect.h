// WallEndCapEffect_c: what a cut took away from a wall piece, dissolving.
// The removed part (or the whole mesh when the piece went whole) is drawn
// in three passes: a body pass that lays depth only, an overlay pass over
// it that fades out, and a plasma pass that flares up over the first half
// second and then fades with it, while the part sinks into the floor from
// 0.5 s to about 1.8 s after the cut. It is timed by the match clock and
// ends 1800 ms after the cut, or at once when the cut lies in the future.
#pragma once

#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/SectionCapBuilder.h"
#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Material_c;
class Mesh_c;
class Texture_c;
class TransformComponent_c;
}  // namespace qvl

class WallEndCapEffect_c final : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeMs = 1800.0f;
  static constexpr float kCutterTolerance = 0.01f;
  static constexpr float kCapTextureScale = 0.02f;

  explicit WallEndCapEffect_c(float time);
  ~WallEndCapEffect_c() override;

  // Shows the part of the mesh beyond the plane (in the mesh's own space)
  // or, without one, the whole mesh, placed by the world matrix. False when
  // the plane leaves nothing beyond it: the effect has released itself.
  bool Setup(qvl::Mesh_c* mesh, const qvl::Matrix44_s& world, const qvl::SlicePlane_s* plane);
  // The picture at the match time now.
  void Animate(float now);

  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  float GetTime() const { return m_time; }
  const std::vector<qvl::Material_c*>& GetBodyPasses() const { return m_body; }
  const std::vector<qvl::Material_c*>& GetOverlayPasses() const { return m_overlay; }
  const std::vector<qvl::Material_c*>& GetPlasmaPasses() const { return m_plasma; }
  qvl::TransformComponent_c* GetTransform() const { return m_transform; }

 private:
  void MakePasses();

  float m_time;
  qvl::Mesh_c* m_kept = nullptr;
  qvl::Mesh_c* m_cap = nullptr;
  qvl::TransformComponent_c* m_transform = nullptr;
  qvl::Matrix44_s m_world;
  qvl::Texture_c* m_plasmaTexture = nullptr;
  std::vector<qvl::Material_c*> m_body;
  std::vector<qvl::Material_c*> m_overlay;
  std::vector<qvl::Material_c*> m_plasma;
};
