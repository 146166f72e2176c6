// The viewer's test effect: smoke puffs that rise, grow and fade above a few
// points, and tracers that fly between pairs of shooters. Its geometry is a
// function of the effect's age alone, so that every run draws the same
// frames: each tick rebuilds it as quads facing the camera basis of the
// effects system, into a generated mesh whose draw records the effect's
// renderable then draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Material_c;
}

namespace vorsk_view {

class TestEffect_c : public qvl::VfxInstance_c {
 public:
  // A shooter at from firing at to, over and over.
  struct Tracer_s {
    qvl::Vector3_s from;
    qvl::Vector3_s to;
  };
  // A vertex of the effects' format: position, texture coordinate and a
  // colour whose alpha carries the fade.
  struct Vertex_s {
    float position[3];
    float texCoord[2];
    float colour[4];
  };
  // Each puff is a centre and eight rim vertices, four quads that each
  // span two steps of the rim: opaque in the middle and clear at the rim,
  // so that it reads as a soft round puff.
  static constexpr std::int32_t kPuffVertices = 9;
  static constexpr std::int32_t kPuffQuads = 4;
  // Seconds a puff lives, and between two puffs of one point.
  static constexpr float kPuffLife = 3.0f;
  static constexpr float kPuffInterval = 0.5f;

  // The materials are the effect materials "WallImpactSmoke" and
  // "BulletTrail"; a part whose material is missing is not drawn.
  TestEffect_c(std::vector<qvl::Vector3_s> smokeSources, std::vector<Tracer_s> tracers);

  // Builds the geometry of age 0, so that the first frame shows it.
  void Start() override;
  // Builds the geometry of the age the tick reaches.
  void Update(float dt) override;
  // The effect ends at once.
  void OnRelease() override { Kill(); }
  // Its renderable draws nothing from then on.
  void OnKill() override;

  // The puffs and tracers of the time in seconds, each part in its own
  // segment, handed to the renderable.
  void Build(float time);
  const qvl::GeneratedMesh_c& GetMesh() const { return m_mesh; }

 private:
  // The puffs alive at the time, appended to the mesh's open segment.
  void BuildPuffs(float time, const qvl::Vector3_s& right, const qvl::Vector3_s& up);
  // The tracers in flight at the time, each a quad along its path turned
  // to face the camera.
  void BuildTracers(float time, const qvl::Vector3_s& forward, const qvl::Vector3_s& right);
  // Grows the bounds of the open segment by the vertices.
  void AddBounds(const Vertex_s* vertices, std::int32_t count);

  std::vector<qvl::Vector3_s> m_smokeSources;
  std::vector<Tracer_s> m_tracers;
  qvl::Material_c* m_smokeMaterial;
  qvl::Material_c* m_tracerMaterial;
  qvl::GeneratedMesh_c m_mesh;
};

}  // namespace vorsk_view
