// qvl::LightingManager_c: the renderer's lights. It owns the ambient colour,
// the fog settings and the two directional lights (light 0 is the sun), and
// the two constant layouts through which those values reach every program.
// The point lights are components of game objects; their pool files them in
// a grid that FindPointLights asks for the lights touching a box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Aabb.h"
#include "engine/core/math/MathTypes.h"
#include "engine/graphics/ConstantBufferLayout.h"

namespace qvl {

class DirectionalLight_c;
class Object_c;
class PointLight_c;
class ShaderProgram_c;
class ShadowMapComponent_c;

class LightingManager_c {
 public:
  static constexpr std::int32_t kVertexBlockBytes = 128;
  static constexpr std::int32_t kPixelBlockBytes = 96;

  // Registers the light pools, makes the light object with its two
  // directional lights (null when no component system runs) and the layouts.
  LightingManager_c();
  LightingManager_c(const LightingManager_c&) = delete;
  LightingManager_c& operator=(const LightingManager_c&) = delete;
  virtual ~LightingManager_c();

  // Lets the program know the registers of both layouts.
  void AttachLayouts(ShaderProgram_c* program) const;
  // Writes the fog, light, ambient and shadow constants of the frame.
  void UploadConstants() const;
  // The plane whose dot product with a world point (w 1) gives the fog
  // amount; all zero while the fog is off.
  Vector4_s ComputeFogPlane() const;

  void SetFog(float start, float end, bool byHeight);
  void SetFogColour(float r, float g, float b, float a);
  void SetAmbientColour(float r, float g, float b) {
    m_ambientColour[0] = r;
    m_ambientColour[1] = g;
    m_ambientColour[2] = b;
  }
  void SetAmbientIntensity(float intensity) { m_ambientIntensity = intensity; }
  const float* GetAmbientColour() const { return m_ambientColour; }
  float GetAmbientIntensity() const { return m_ambientIntensity; }
  // Light 0 or 1; null without a component system.
  DirectionalLight_c* GetLight(std::int32_t index) const {
    return index == 0 || index == 1 ? m_lights[index] : nullptr;
  }
  Object_c* GetLightObject() const { return m_lightObject; }
  void SetShadowDepthBias(float bias) { m_shadowDepthBias = bias; }
  float GetShadowDepthBias() const { return m_shadowDepthBias; }
  const ConstantBufferLayout_c& GetVertexLayout() const { return m_vertexLayout; }
  const ConstantBufferLayout_c& GetPixelLayout() const { return m_pixelLayout; }

  std::int32_t GetActivePointLightCount() const;
  // The point lights whose grid box overlaps the box (touching counts), in
  // creation order. Without any point light the list is left as it is.
  void FindPointLights(const Aabb_c& box, std::vector<const PointLight_c*>& lights) const;

 private:
  // The shadow constants: the exponent and the bleed remapping 1 / (1 - b)
  // and -b / (1 - b); zero without a shadow map.
  static Vector4_s ShadowParams(const ShadowMapComponent_c* shadow);
  void WriteVertexBlock(float* area) const;
  void WritePixelBlock(float* area) const;

  float m_ambientColour[3] = {0.2f, 0.2f, 0.2f};
  float m_ambientIntensity = 1.0f;
  Object_c* m_lightObject = nullptr;
  DirectionalLight_c* m_lights[2] = {nullptr, nullptr};
  float m_shadowDepthBias = 0.0f;
  bool m_heightFog = false;
  float m_fogColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_fogStart = 0.0f;
  float m_fogEnd = 0.0f;
  ConstantBufferLayout_c m_vertexLayout;
  ConstantBufferLayout_c m_pixelLayout;
};

}  // namespace qvl
