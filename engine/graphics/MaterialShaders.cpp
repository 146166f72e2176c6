// Choosing a material's shader programs: named explicitly, or assembled from
// the features the material uses.
#include <cmath>
#include <string>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightingManager.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ShaderProgram.h"

namespace qvl {
namespace {

constexpr const char* kFolder = "Shaders/Materials/";
constexpr std::int32_t kSlotDiffuse = 0;
constexpr std::int32_t kSlotSpecular = 1;
constexpr std::int32_t kSlotBump = 3;
constexpr std::int32_t kSlotReflect = 5;
constexpr std::int32_t kSlotLightMap = 8;
// The pass of the deferred scene: surface colour and normal.
constexpr std::int32_t kDeferredPass = 6;

float length4(const float v[4]) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}

}  // namespace

void Material_c::SetPassShaders(std::int32_t pass, const char* vertexPath, const char* pixelPath) {
  if (!vertexPath || !pixelPath || !*vertexPath || !*pixelPath) return;
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return;
  ShaderProgram_c* program = factory->GetShaderProgram(vertexPath, pixelPath);
  if (!program) return;
  // The lighting registers first: every lit pass reads the lights and fog.
  if (LightingManager_c* lighting = GraphicsSystem_c::GetLightingManager()) {
    lighting->AttachLayouts(program);
  }
  program->SetConstantBufferLayout(GetPixelLayout());
  program->SetConstantBufferLayout(GetVertexLayout());
  SetShaderProgram(program, pass);
  program->Release();
}

void Material_c::SelectFeatureShaders(bool skinned) {
  const MaterialRenderState& state = *m_renderState;
  const auto has = [&](std::int32_t slot) { return (state.textureMask & (1u << slot)) != 0; };
  std::string vertex = skinned ? "Skin" : "";
  std::string pixel = has(kSlotDiffuse) ? "DiffuseMap" : "";
  if (state.fullBright) {
    pixel += "Fullbright";
  } else {
    if (has(kSlotBump)) {
      vertex += "NormalMap";
      pixel += "NormalMap";
    }
    if (length4(state.specularColour) > 0.0f) pixel += has(kSlotSpecular) ? "Specmap" : "Specular";
    if (has(kSlotReflect)) pixel += "ReflectionMap";
    if (state.receivesShadows && s_shadowFeature) pixel += "Shadow";
    if (has(kSlotLightMap)) {
      vertex += "LightMap";
      pixel += "LightMap";
    }
    if (length4(state.emissiveColour) > 0.0f) pixel += "Emissive";
  }
  if (state.alphaBlend) pixel += "Fade";
  if (vertex.empty()) vertex = "Default";
  if (pixel.empty()) pixel = "Default";
  const auto pass = [&](std::int32_t index, const std::string& v, const std::string& p,
                        const char* suffix) {
    SetPassShaders(index, (kFolder + ("vs_" + v) + suffix + ".hlsl").c_str(),
                   (kFolder + ("ps_" + p) + suffix + ".hlsl").c_str());
  };
  pass(0, vertex, pixel, "");
  // The variants of the lit, deferred and point-light passes name only the
  // features; "Default" is dropped from their names.
  const std::string v = vertex == "Default" ? "" : vertex;
  const std::string p = pixel == "Default" ? "" : pixel;
  pass(kDeferredPass, v, p, "Deferred");
  if (state.fullBright) return;
  pass(1, v, p, "Light1");
  pass(2, v, p, "Light2");
}

}  // namespace qvl
