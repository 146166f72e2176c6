// The quads the effects build on their generated meshes: the shared effect
// vertex (position, texture coordinate, RGBA colour) and the writers of a
// quad given by its corners and of a camera-facing square.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"

namespace qvl {
class GeneratedMesh_c;
}  // namespace qvl

struct EffectVertex_s {
  float position[3];
  float uv[2];
  float colour[4];
};

// The camera's axes and place as the visual-effects system has them (the
// world axes and the origin without one).
struct EffectCamera_s {
  qvl::Vector3_s right{1.0f, 0.0f, 0.0f};
  qvl::Vector3_s up{0.0f, 1.0f, 0.0f};
  qvl::Vector3_s forward{0.0f, 0.0f, 1.0f};
  qvl::Vector3_s position{0.0f, 0.0f, 0.0f};
};
EffectCamera_s effectCamera();

// One quad of four corners, each with its texture coordinate, all in the
// colour, into the open mesh (indices and bounds with it); false when the
// mesh has no room.
bool addEffectQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s corners[4],
                   const float uv[4][2], const float colour[4]);
// The same with an alpha of its own at each corner.
bool addEffectQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s corners[4],
                   const float uv[4][2], const float colour[4], const float alphas[4]);
// A square of half size h facing the camera, turned by the angle (radians)
// in the camera's plane, over the texture rectangle (u0, v0)-(u1, v1).
bool addFacingQuad(qvl::GeneratedMesh_c& mesh, const EffectCamera_s& camera,
                   const qvl::Vector3_s& centre, float h, float angle, float u0, float v0, float u1,
                   float v1, const float colour[4]);

// Small vector helpers of the effects.
qvl::Vector3_s effectAdd(const qvl::Vector3_s& a, const qvl::Vector3_s& b);
qvl::Vector3_s effectSub(const qvl::Vector3_s& a, const qvl::Vector3_s& b);
qvl::Vector3_s effectScale(const qvl::Vector3_s& a, float s);
qvl::Vector3_s effectCross(const qvl::Vector3_s& a, const qvl::Vector3_s& b);
float effectLength(const qvl::Vector3_s& a);
// The vector at length 1; a zero vector stays zero.
qvl::Vector3_s effectNormalised(const qvl::Vector3_s& a);
