/*
 * Draws the stencil shadows of one light in two passes: mesh volumes go into the stencil buffer
 * with colour writes off, then a full-screen quad adds the light under the stencil test. Render
 * chooses the light and hands it to RenderForLight, which runs both passes and calls drawVolume
 * for the enabled meshes in range. The w of the light vector, 1 for a position and 0 for a
 * direction, selects the programs and parameters of both passes. The volumes must come first,
 * because the quad depends on the counts they leave.
 */
#include "engine/graphics/StencilShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/components/Object.h"
#include "engine/core/math/AffineMath.h"

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/StencilShadowResources.h"
#include "engine/graphics/VertexBuffer.h"

namespace qvl {

namespace {

// The hashes of the parameter names the stencil shaders declare.
constexpr std::uint32_t kLightVector = 0x9e95a9dau;
constexpr std::uint32_t kInverseProjection = 0x4372f317u;
constexpr std::uint32_t kNearPlane = 0x34c8bc4bu;
constexpr std::uint32_t kViewDirection = 0xc13ccb78u;
constexpr std::uint32_t kViewPosition = 0xbb0b24bfu;
constexpr std::uint32_t kLightColour = 0xd5a5c39bu;
constexpr std::uint32_t kRadiusSquared = 0xf5c7db12u;
constexpr std::uint32_t kFalloff = 0xf6e45f71u;

// A program that does not declare the name is left alone, so callers need not check for it first.
void setParameter(const ShaderProgram_c* program, std::uint32_t hash, float x, float y, float z,
                  float w) {
  if (const ShaderParameter_c* parameter = program->FindParameter(hash)) {
    const float values[4] = {x, y, z, w};
    parameter->Set(values);
  }
}

void setBlendOneOne(RenderInterface_c& render) {
  render.SetAlphaBlend(true);
  render.SetAlphaBlendOps(kBlendOpAdd, kBlendOpAdd);
  render.SetAlphaBlendModes(kBlendModeOne, kBlendModeOne, kBlendModeOne, kBlendModeOne);
}

void drawVolume(RenderInterface_c& render, ResourceInterface_c& factory, StencilMesh_c& mesh,
                const Vector4_s& light) {
  // Six indices, two triangles, are reserved per edge: 100 edges give 600. They are 16-bit, hence
  // the capacity * 2 bytes locked below.
  const std::int32_t capacity = 6 * mesh.GetEdges().Count();
  VertexBuffer_c* vertices = mesh.GetVertexBuffer();
  if (capacity == 0 || !vertices) return;
  // The world matrix as the draw operation writes it: by columns.
  if (auto* area =
          static_cast<float*>(render.BindVertexConstants(factory.GetVertexLayout2(), 96))) {
    // The x translation m[3][0] lands in area[3] and the y translation m[3][1] in area[7].
    const Matrix44_s world = expandAffineToMatrix44(mesh.GetWorldMatrix());
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) area[row * 4 + column] = world.m[column][row];
    }
  }
  // The silhouette depends on the light, so each call makes its own index buffer and releases it
  // at the end, also when Create or Lock fails.
  IndexBuffer_c* indices = factory.CreateIndexBuffer(nullptr);
  if (!indices) return;
  // A mesh whose buffer cannot be locked is skipped for this light.
  void* data = indices->Create(capacity, true, false) ? indices->Lock(0, capacity * 2) : nullptr;
  if (data) {
    const std::int32_t count =
        mesh.BuildSilhouette(static_cast<std::uint16_t*>(data), capacity, light);
    indices->Unlock();
    if (count > 0) {
      render.BindIndexBuffer(indices);
      render.BindVertexBuffer(0, vertices, 0);
      render.DrawIndexedPrimitives(kPrimTypeTriangleList, 0,
                                   2 * static_cast<std::int32_t>(mesh.GetVertexCount()), 0, count);
    }
  }
  indices->Release();
}

}  // namespace

void StencilShadow_c::Render() {
  StencilShadowLight_s light;
  Object_c* owner = GetOwner();
  const int pointType = PointLightingComponentPool_c::Instance().GetTypeId();
  if (auto* point = owner ? static_cast<PointLight_c*>(owner->FindComponent(pointType)) : nullptr) {
    light.vector = {point->position.x, point->position.y, point->position.z, 1.0f};
    light.range = point->radius;
    std::copy(point->colour, point->colour + 3, light.colour);
  } else {
    LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager();
    const DirectionalLight_c* sun = lighting ? lighting->GetLight(0) : nullptr;
    if (!sun) return;
    Vector3_s d = sun->GetDirection();
    const float length = std::sqrt(dot(d, d));
    // A zero direction stays zero instead of being divided by zero. A direction of (0, -2, 0)
    // becomes (0, -1, 0), and the vector towards the light (0, 1, 0).
    if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
    light.vector = {-d.x, -d.y, -d.z, 0.0f};
    std::copy(sun->colour, sun->colour + 3, light.colour);
  }
  RenderForLight(light);
}

void StencilShadow_c::RenderForLight(const StencilShadowLight_s& light) {
  const StencilShadowResources& resources = StencilShadowResources::Get();
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  // Tested before any render state is touched, so a return here changes nothing.
  if (!resources.IsLoaded() || !render || !factory) return;
  const Vector4_s& l = light.vector;
  const bool point = l.w != 0.0f;

  ShaderProgram_c* extrude = point ? resources.extrudeProgram : resources.extrudeDirProgram;
  render->BindShaderProgram(extrude);
  render->BindProgramVertexConstants(-1, 0);
  setParameter(extrude, kLightVector, l.x, l.y, l.z, l.w);
  render->BindVertexDeclaration(resources.declaration);
  setBlendOneOne(*render);
  render->SetZEnable(true);
  // The volumes are tested against the scene's depth but must not write it, or one volume would
  // hide faces of the next and spoil the counts.
  render->SetZWrites(false);
  render->SetColourMask(0);
  render->SetStencilMode(kStencilShadowVolume);
  // Front and back faces must both reach the stencil buffer, since the count balances one against
  // the other.
  render->SetCullMode(kCullModeNone);
  // Without live meshes no volume is drawn, yet the light pass below still runs and adds the
  // unshadowed light.
  if (const Vector_c<Component_c*>* meshes = StencilMesh_c::Pool_t::Instance().GetLive()) {
    const float rangeSquared = light.range * light.range;
    for (Component_c* component : *meshes) {
      auto* mesh = static_cast<StencilMesh_c*>(component);
      if (!mesh->IsEnabled()) continue;
      const float(&t)[3] = mesh->GetWorldMatrix().m[3];
      const float dx = t[0] - l.x, dy = t[1] - l.y, dz = t[2] - l.z;
      // Squared distances save the root. With range 10, a mesh origin at offset (6, 8, 0) gives
      // 100 and is kept; only a greater value is skipped.
      if (dx * dx + dy * dy + dz * dz > rangeSquared) continue;
      drawVolume(*render, *factory, *mesh, l);
    }
  }

  ShaderProgram_c* program = point ? resources.pointLightProgram : resources.dirLightProgram;
  render->BindShaderProgram(program);
  render->BindProgramPixelConstants(-1, 0);
  render->BindProgramVertexConstants(-1, 0);
  const Matrix44_s& p = render->GetProjectionMatrix();
  setParameter(program, kInverseProjection, 1.0f / p.m[0][0], -1.0f / p.m[1][1], 0.0f, 0.0f);
  // In a Direct3D projection with depth 0 to 1, m[3][2] is -near * far / (far - near): near 0.1
  // and far 1000 give about 0.10001 here, close to the near distance.
  setParameter(program, kNearPlane, -p.m[3][2], -p.m[3][2], -p.m[3][2], -p.m[3][2]);
  // Turns all four colour channels back on; under the volume pass's mask of 0 the quad would leave
  // no light.
  render->SetColourMask(15);
  render->SetStencilMode(kStencilShadowApply);
  setBlendOneOne(*render);
  const Matrix44_s& v = render->GetViewMatrix();
  if (point) {
    const Vector4_s at = transformPoint4({l.x, l.y, l.z}, v);
    setParameter(program, kViewPosition, at.x, at.y, at.z, 1.0f);
    setParameter(program, kLightColour, light.colour[0], light.colour[1], light.colour[2], 0.0f);
    setParameter(program, kRadiusSquared, light.range * light.range, 0.0f, 0.0f, 0.0f);
    setParameter(program, kFalloff, -1.0f, -1.0f, 0.0f, 0.0f);
  } else {
    // The light's direction is the opposite of the vector towards it.
    float d[3];
    // Only the rotation rows of the view matrix are used, because a direction must not be moved by
    // the camera's position.
    for (int c = 0; c < 3; ++c) d[c] = -(l.x * v.m[0][c] + l.y * v.m[1][c] + l.z * v.m[2][c]);
    setParameter(program, kViewDirection, d[0], d[1], d[2], 0.0f);
    setParameter(program, kLightColour, light.colour[0], light.colour[1], light.colour[2], 0.0f);
  }
  render->DrawFullScreenQuad(0.0f, 0.0f, 1.0f, 1.0f);
  // The stencil mode is the one state put back here. This method does not restore blending,
  // culling or depth writes, so later draws cannot rely on their earlier values.
  render->SetStencilMode(kStencilOff);
}

}  // namespace qvl
