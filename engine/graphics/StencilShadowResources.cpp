/*
 * Keeps the one shared set of programs and the vertex declaration that stencil shadows draw with.
 * Load fills the empty pointers from the factory, and Release gives them up; no destructor does
 * this, so Release has to be called explicitly.
 */
#include "engine/graphics/StencilShadowResources.h"

#include "engine/components/Resource.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

StencilShadowResources& StencilShadowResources::Get() {
  static StencilShadowResources resources;
  return resources;
}

bool StencilShadowResources::Load() {
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  if (!factory) return false;
  // Each row refers to the member itself, so the loop below fills the struct's own pointers.
  const struct {
    ShaderProgram_c*& program;
    const char* vertex;
    const char* pixel;
  } programs[] = {
      {extrudeProgram, "Shaders/vs_Extrude.hlsl", "Shaders/ps_Stencil.hlsl"},
      {extrudeDirProgram, "Shaders/vs_ExtrudeDir.hlsl", "Shaders/ps_Stencil.hlsl"},
      {pointLightProgram, "Shaders/Deferred/vs_FullScreen.hlsl",
       "Shaders/Deferred/ps_PointLight.hlsl"},
      {dirLightProgram, "Shaders/Deferred/vs_FullScreen.hlsl", "Shaders/Deferred/ps_DirLight.hlsl"},
  };
  for (const auto& entry : programs) {
    // Only null entries are requested: after a partial failure, Load can be called again without
    // overwriting a program already held.
    if (!entry.program) entry.program = factory->GetShaderProgram(entry.vertex, entry.pixel);
  }
  if (!declaration) {
    const VertexElementRecord_s position[] = {{kUsagePosition, 0, kElementShort, 4}};
    declaration = factory->GetVertexDeclaration(1, position);
  }
  return IsLoaded();
}

void StencilShadowResources::Release() {
  releaseAndClear(declaration);
  releaseAndClear(extrudeProgram);
  releaseAndClear(extrudeDirProgram);
  releaseAndClear(pointLightProgram);
  releaseAndClear(dirLightProgram);
}

}  // namespace qvl
