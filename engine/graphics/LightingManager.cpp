/*
 * Supplies the lighting part of the shader constants and finds point lights by box. The
 * constructor registers the light pools, makes an object with two directional lights and describes
 * a vertex and a pixel block, whose layouts AttachLayouts gives to a program. The fog setters only
 * store values; UploadConstants works out fog, lights and the first light's shadow data when
 * called, so it has to run again after any of these or the camera change.
 */
#include "engine/graphics/LightingManager.h"

#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderInterface.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/ShadowMapComponent.h"

namespace qvl {

namespace {

constexpr int kLightPoolBlock = 64;

void writeFloat4(float* at, float x, float y, float z, float w) {
  at[0] = x;
  at[1] = y;
  at[2] = z;
  at[3] = w;
}

}  // namespace

LightingManager_c::LightingManager_c() {
  // The lights below are created through their pool's type id, so the pools are registered first.
  if (ComponentSystem_c* components = ComponentSystem_c::GetInstance()) {
    components->RegisterPool("DirectionalLight_c", &DirectionalLight_c::Pool_t::Instance(),
                             kLightPoolBlock, true);
    components->RegisterPool("PointLight_c", &PointLightingComponentPool_c::Instance(),
                             kLightPoolBlock, true);
  }
  m_lightObject = new Object_c();
  for (DirectionalLight_c*& light : m_lights) {
    light = static_cast<DirectionalLight_c*>(
        m_lightObject->AddComponent(DirectionalLight_c::Pool_t::Instance().GetTypeId()));
  }
  m_lightObject->InitialiseComponents();
  if (m_lights[0]) {
    m_lights[0]->SetDirection({-2.0f, -2.0f, -2.0f});
    writeFloat4(m_lights[0]->colour, 0.8f, 0.8f, 0.8f, 1.0f);
  }
  if (m_lights[1]) {
    m_lights[1]->SetDirection({2.0f, -3.0f, 2.0f});
    writeFloat4(m_lights[1]->colour, 0.2f, 0.2f, 0.2f, 1.0f);
  }
  // Offsets count floats: a float4 takes 4 and the matrix 16, so this block spans 96 to 127.
  // WriteVertexBlock addresses the same places from zero, lightDirection1 at 104 - 96 = 8, and
  // must change together with this table.
  const ConstantBufferEntry_s vertex[] = {
      {96, kConstantFloat4, 1, HashedName_c("fogPlane")},
      {100, kConstantFloat4, 1, HashedName_c("lightDirection0")},
      {104, kConstantFloat4, 1, HashedName_c("lightDirection1")},
      {108, kConstantFloat4, 1, HashedName_c("shadowParams")},
      {112, kConstantFloat4x4, 1, HashedName_c("shadowMatrix")}};
  const ConstantBufferEntry_s pixel[] = {
      {64, kConstantFloat4, 1, HashedName_c("fogColour")},
      {68, kConstantFloat4, 1, HashedName_c("ambientLightColour")},
      {72, kConstantFloat4, 1, HashedName_c("lightColour0")},
      {76, kConstantFloat4, 1, HashedName_c("lightColour1")},
      {80, kConstantFloat4, 1, HashedName_c("shadowPixelParams")},
      {84, kConstantFloat4, 1, HashedName_c("shadowMapSize")}};
  // The counts 5 and 6 must match the lengths of the two tables.
  m_vertexLayout.Init(1, vertex, 5, true);
  m_pixelLayout.Init(0, pixel, 6, false);
}

LightingManager_c::~LightingManager_c() {
  delete m_lightObject;
}

void LightingManager_c::AttachLayouts(ShaderProgram_c* program) const {
  if (!program) return;
  program->SetConstantBufferLayout(m_vertexLayout);
  program->SetConstantBufferLayout(m_pixelLayout);
}

void LightingManager_c::SetFog(float start, float end, bool byHeight) {
  m_fogStart = start;
  m_fogEnd = end;
  m_heightFog = byHeight;
}

void LightingManager_c::SetFogColour(float r, float g, float b, float a) {
  writeFloat4(m_fogColour, r, g, b, a);
}

Vector4_s LightingManager_c::ComputeFogPlane() const {
  // An empty or reversed range turns fog off: a zero plane yields 0 at every point, and no
  // division by a zero range takes place.
  if (m_fogStart >= m_fogEnd) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float range = m_fogEnd - m_fogStart;
  // The plane yields 0 where fog starts and 1 where it ends. By height the measure is -y: with
  // start 10 and end 30, y -10 gives 10 / 20 - 10 / 20 = 0 and y -30 gives 1.
  if (m_heightFog) return {0.0f, -1.0f / range, 0.0f, -m_fogStart / range};
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  const AffineMatrix_s camera = invertOrthonormalAffine(
      render ? affineFromMatrix44(render->GetViewMatrix()) : AffineMatrix_s());
  // The inverse of the view matrix places the camera in the world: row 2 is its forward axis and
  // row 3 its position.
  const Vector3_s forward{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
  const Vector3_s position{camera.m[3][0], camera.m[3][1], camera.m[3][2]};
  // Depth is measured along the view direction, not radially. A camera at the origin facing +z
  // with start 10 and end 110 gets {0, 0, 0.01, -0.1}, so z 60 gives 0.5.
  return {forward.x / range, forward.y / range, forward.z / range,
          -(dot(position, forward) + m_fogStart) / range};
}

void LightingManager_c::WriteVertexBlock(float* area) const {
  const Vector4_s fog = ComputeFogPlane();
  writeFloat4(area, fog.x, fog.y, fog.z, fog.w);
  for (int i = 0; i < 2; ++i) {
    const Vector3_s d = m_lights[i] ? m_lights[i]->GetDirection() : Vector3_s{};
    // Negated, so the constant points back against the light's direction; a missing light writes
    // zeros.
    writeFloat4(area + 4 + i * 4, -d.x, -d.y, -d.z, 0.0f);
  }
  const ShadowMapComponent_c* shadow = m_lights[0] ? m_lights[0]->GetShadowMap() : nullptr;
  const Vector4_s params = ShadowParams(shadow);
  writeFloat4(area + 12, params.x, params.y, params.z, params.w);
  const Matrix44_s matrix = shadow ? shadow->GetShadowMatrix() : Matrix44_s();
  for (int row = 0; row < 4; ++row) {
    // Written transposed: m[3][0], for example, lands at area[19], the end of the first group of
    // four.
    for (int column = 0; column < 4; ++column) area[16 + row * 4 + column] = matrix.m[column][row];
  }
}

Vector4_s LightingManager_c::ShadowParams(const ShadowMapComponent_c* shadow) {
  if (!shadow) return {0.0f, 0.0f, 0.0f, 0.0f};
  float exponent = 0.0f;
  float bleedBias = 0.0f;
  shadow->GetShadowFilterValues(exponent, bleedBias);
  // The second and third values are scale and offset of a ramp that takes bleedBias to 0 and 1 to
  // 1: for 0.2 they are 1.25 and -0.25. bleedBias must stay below 1, where the divisor becomes
  // zero.
  return {exponent, 1.0f / (1.0f - bleedBias), -bleedBias / (1.0f - bleedBias), 0.0f};
}

void LightingManager_c::WritePixelBlock(float* area) const {
  writeFloat4(area, m_fogColour[0], m_fogColour[1], m_fogColour[2], m_fogColour[3]);
  // Every component, the intensity in the fourth included, is multiplied by
  // the intensity.
  const float k = m_ambientIntensity;
  writeFloat4(area + 4, m_ambientColour[0] * k, m_ambientColour[1] * k, m_ambientColour[2] * k,
              k * k);
  for (int i = 0; i < 2; ++i) {
    const float* c = m_lights[i] ? m_lights[i]->colour : nullptr;
    if (c) {
      // The fourth component is the intensity and scales itself too: {0.2, 0.2, 0.2, 0.5} is
      // written as {0.1, 0.1, 0.1, 0.25}.
      writeFloat4(area + 8 + i * 4, c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3] * c[3]);
    } else {
      writeFloat4(area + 8 + i * 4, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }
  const ShadowMapComponent_c* shadow = m_lights[0] ? m_lights[0]->GetShadowMap() : nullptr;
  const Vector4_s params = ShadowParams(shadow);
  writeFloat4(area + 16, params.x, params.y, params.z, params.w);
  const float width = shadow ? static_cast<float>(shadow->GetMapWidth()) : 0.0f;
  writeFloat4(area + 20, width, width, width, width);
}

void LightingManager_c::UploadConstants() const {
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (!render) return;
  if (float* area = static_cast<float*>(render->BindVertexConstants(m_vertexLayout,
                                                                    kVertexBlockBytes))) {
    WriteVertexBlock(area);
  }
  if (float* area =
          static_cast<float*>(render->BindPixelConstants(m_pixelLayout, kPixelBlockBytes))) {
    WritePixelBlock(area);
  }
}

std::int32_t LightingManager_c::GetActivePointLightCount() const {
  return PointLightingComponentPool_c::Instance().GetActiveCount();
}

void LightingManager_c::FindPointLights(const Aabb_c& box,
                                        std::vector<const PointLight_c*>& lights) const {
  const PointLightingComponentPool_c& pool = PointLightingComponentPool_c::Instance();
  if (pool.GetActiveCount() == 0) return;
  lights.clear();
  pool.Query(box, lights);
  std::size_t kept = 0;
  for (const PointLight_c* light : lights) {
    // The query may return lights whose bounds miss the box, so each is tested here. Survivors
    // move to the front in place; kept never passes the read position, so no unread entry is
    // overwritten and the order stays.
    if (light->gridBounds.Intersects(box)) lights[kept++] = light;
  }
  lights.resize(kept);
}

}  // namespace qvl
