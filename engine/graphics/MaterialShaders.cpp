// Choosing a material's shader programs: named explicitly, or assembled from
// the features the material uses.
#include <cmath>
#include <string>
#include <vector>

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

// Callers test only whether the result is above zero, so one nonzero component is enough, the
// fourth included: (0, 0, 0, 1) has length 1 and turns the feature on.
float length4(const float v[4]) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}

}  // namespace

// Leaves the pass as it was when a path is null or empty, or when no factory or program can be
// had. Otherwise the constant-buffer layouts are attached before the program is put into the pass.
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
  // Gives back the reference that came with GetShaderProgram; the pass holds the program from here
  // on.
  program->Release();
}

// Feature words are appended in a fixed order, which is part of the file name. A skinned material
// with diffuse and bump maps and a nonzero specular colour, but no specular map, gets
// vs_SkinNormalMap.hlsl and ps_DiffuseMapNormalMapSpecular.hlsl for pass 0.
std::vector<FeatureShaderPaths_s> SelectFeatureShaderPaths(const MaterialRenderState& state,
                                                          bool skinned, bool shadowFeature) {
  const auto has = [&](std::int32_t slot) { return (state.textureMask & (1u << slot)) != 0; };
  std::string vertex = skinned ? "Skin" : "";
  std::string pixel = has(kSlotDiffuse) ? "DiffuseMap" : "";
  // Full-bright materials skip the lighting words, the light-map and emissive ones included, but
  // can still gain "Fade" below.
  if (state.fullBright) {
    pixel += "Fullbright";
  } else {
    if (has(kSlotBump)) {
      vertex += "NormalMap";
      pixel += "NormalMap";
    }
    if (length4(state.specularColour) > 0.0f) pixel += has(kSlotSpecular) ? "Specmap" : "Specular";
    if (has(kSlotReflect)) pixel += "ReflectionMap";
    if (state.receivesShadows && shadowFeature) pixel += "Shadow";
    if (has(kSlotLightMap)) {
      vertex += "LightMap";
      pixel += "LightMap";
    }
    if (length4(state.emissiveColour) > 0.0f) pixel += "Emissive";
  }
  if (state.alphaBlend) pixel += "Fade";
  if (vertex.empty()) vertex = "Default";
  if (pixel.empty()) pixel = "Default";
  std::vector<FeatureShaderPaths_s> passes;
  const auto pass = [&](std::int32_t index, const std::string& v, const std::string& p,
                        const char* suffix) {
    passes.push_back({index, kFolder + ("vs_" + v) + suffix + ".hlsl",
                      kFolder + ("ps_" + p) + suffix + ".hlsl"});
  };
  pass(0, vertex, pixel, "");
  // The variants of the lit, deferred and point-light passes name only the
  // features; "Default" is dropped from their names.
  const std::string v = vertex == "Default" ? "" : vertex;
  const std::string p = pixel == "Default" ? "" : pixel;
  pass(kDeferredPass, v, p, "Deferred");
  // A full-bright material ends here with two passes, 0 and the deferred one; the others get four.
  if (state.fullBright) return passes;
  pass(1, v, p, "Light1");
  pass(2, v, p, "Light2");
  return passes;
}

// The names depend on the render state as it is now, so a later change of textures or colours
// needs another call.
void Material_c::SelectFeatureShaders(bool skinned) {
  for (const FeatureShaderPaths_s& pass :
       SelectFeatureShaderPaths(*m_renderState, skinned, s_shadowFeature)) {
    SetPassShaders(pass.pass, pass.vertex.c_str(), pass.pixel.c_str());
  }
}

}  // namespace qvl
