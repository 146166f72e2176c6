// The shaders and the vertex format of the stencil shadows, loaded with the
// render view's resources when stencil shadows are on: the two extrusion
// programs (point and directional light), the two full-screen light
// programs and the declaration of the skinned 16-bit positions.
#pragma once

namespace qvl {

class ShaderProgram_c;
class VertexDeclaration_c;

struct StencilShadowResources {
  ShaderProgram_c* extrudeProgram = nullptr;
  ShaderProgram_c* extrudeDirProgram = nullptr;
  ShaderProgram_c* pointLightProgram = nullptr;
  ShaderProgram_c* dirLightProgram = nullptr;
  VertexDeclaration_c* declaration = nullptr;

  // The one record; the stencil shadows draw only while it is loaded.
  static StencilShadowResources& Get();
  // Loads what is missing from the factory; false without a factory.
  bool Load();
  // Releases the declaration and the four programs.
  void Release();
  bool IsLoaded() const {
    return extrudeProgram && extrudeDirProgram && pointLightProgram && dirLightProgram &&
           declaration;
  }
};

}  // namespace qvl
