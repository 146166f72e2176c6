/*
 * Turns corner points into textured, coloured quads in a generated mesh the caller has opened. A
 * camera-facing square is worked out as four corners on the camera's right and up axes and handed
 * to the corner writer; the form with one alpha repeats it four times and calls the form with
 * four, where the vertices, bounds and indices are written. The vector helpers at the end serve
 * these sums.
 */
#include "game/presentation/effects/EffectQuads.h"

#include <cmath>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/VisualEffects.h"

EffectCamera_s effectCamera() {
  EffectCamera_s camera;
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    camera.right = effects->GetCameraRight();
    camera.up = effects->GetCameraUp();
    camera.forward = effects->GetCameraForward();
    camera.position = effects->GetCameraPosition();
  }
  return camera;
}

bool addEffectQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s corners[4],
                   const float uv[4][2], const float colour[4]) {
  const float alphas[4] = {colour[3], colour[3], colour[3], colour[3]};
  return addEffectQuad(mesh, corners, uv, colour, alphas);
}

bool addEffectQuad(qvl::GeneratedMesh_c& mesh, const qvl::Vector3_s corners[4],
                   const float uv[4][2], const float colour[4], const float alphas[4]) {
  // The quad's vertices and indices are claimed together before anything is written, so when there
  // is no room neither bounds nor indices are added.
  auto* vertices = static_cast<EffectVertex_s*>(mesh.Allocate(4, 6));
  if (vertices == nullptr) return false;
  qvl::Vector4_s bounds[4];
  for (int k = 0; k < 4; ++k) {
    EffectVertex_s& vertex = vertices[k];
    vertex.position[0] = corners[k].x;
    vertex.position[1] = corners[k].y;
    vertex.position[2] = corners[k].z;
    vertex.uv[0] = uv[k][0];
    vertex.uv[1] = uv[k][1];
    for (int c = 0; c < 3; ++c) vertex.colour[c] = colour[c];
    vertex.colour[3] = alphas[k];
    bounds[k] = {corners[k].x, corners[k].y, corners[k].z, 1.0f};
  }
  mesh.AddBoundsPoints(bounds, 4);
  mesh.AddQuadIndices(0, 1, 2, 3);
  return true;
}

bool addFacingQuad(qvl::GeneratedMesh_c& mesh, const EffectCamera_s& camera,
                   const qvl::Vector3_s& centre, float h, float angle, float u0, float v0, float u1,
                   float v1, const float colour[4]) {
  const float c = std::cos(angle), s = std::sin(angle);
  // The corners (-h, h), (h, h), (h, -h), (-h, -h) turned by the angle.
  const float offsets[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
  qvl::Vector3_s corners[4];
  for (int k = 0; k < 4; ++k) {
    // A turn from the right axis towards the up axis: with h = 2 and a quarter turn, the corner
    // (-2, 2) goes to (-2, -2).
    const float x = offsets[k][0] * c - offsets[k][1] * s;
    const float y = offsets[k][0] * s + offsets[k][1] * c;
    corners[k] = effectAdd(centre, effectAdd(effectScale(camera.right, x), effectScale(camera.up, y)));
  }
  // In the order of the offsets: the corner up and to the left has (u0, v0), so v grows downwards
  // on screen.
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  return addEffectQuad(mesh, corners, uv, colour);
}

qvl::Vector3_s effectAdd(const qvl::Vector3_s& a, const qvl::Vector3_s& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
qvl::Vector3_s effectSub(const qvl::Vector3_s& a, const qvl::Vector3_s& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
qvl::Vector3_s effectScale(const qvl::Vector3_s& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
qvl::Vector3_s effectCross(const qvl::Vector3_s& a, const qvl::Vector3_s& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float effectLength(const qvl::Vector3_s& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
qvl::Vector3_s effectNormalised(const qvl::Vector3_s& a) {
  const float length = effectLength(a);
  // The test keeps a zero length out of the division.
  return length > 0.0f ? effectScale(a, 1.0f / length) : qvl::Vector3_s{0.0f, 0.0f, 0.0f};
}
