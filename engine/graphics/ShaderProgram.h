// qvl::ShaderProgram_c: the vertex and pixel shader the renderer binds
// together, with its own copies of both shaders' constants grouped into
// constant-buffer layouts per stage. Element i of a stage's layouts
// describes buffer i - 1; element 0 is the program's loose constants
// (buffer -1), the constants no bound layout covers. Buffer 16 of the vertex
// stage is kept apart.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/ConstantBufferLayout.h"
#include "engine/graphics/ResourceStatistic.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderParameter.h"

namespace qvl {

class ShaderProgram_c : public Resource_c {
 public:
  // How a stage places its loose constants: 0 packed one after another,
  // 1 at their register positions, 2 binding a layout leaves the loose
  // buffer as it is.
  static std::int32_t GetConstantBufferMode(bool vertex);
  static void SetConstantBufferMode(bool vertex, std::int32_t mode);

  ~ShaderProgram_c() override;
  void Unload() override;

  // Obtains both shaders from the factory (a missing one gives its stage's
  // default) and links them; false when either is still missing.
  bool Load(const char* vertexPath, const char* pixelPath);
  using Resource_c::Load;
  // Holds both shaders, copies their parameters (the pixel shader's copy
  // wins for a name both declare) and builds the layouts. True.
  virtual bool Link(VertexShader_c* vertexShader, PixelShader_c* pixelShader);
  // A copy of the parameter of this program's flavour.
  virtual ShaderParameter_c* CloneParameter(const ShaderParameter_c& parameter) = 0;
  // Tells the program a global layout: its parameters move into the
  // layout's buffer. False when the same layout is bound already, the
  // layout is empty, or none of its entries is a constant of the program.
  bool SetConstantBufferLayout(const ConstantBufferLayout_c& layout);
  ShaderParameter_c* FindParameter(std::uint32_t hash) const;
  ShaderParameter_c* FindParameterByName(const char* name) const;

  VertexShader_c* GetVertexShader() const { return m_vertexShader; }
  PixelShader_c* GetPixelShader() const { return m_pixelShader; }
  const Vector_c<ShaderParameter_c*>& GetParameters() const { return m_parameters; }
  const Vector_c<ConstantBufferLayout_c>& GetVertexLayouts() const { return m_vertexLayouts; }
  const Vector_c<ConstantBufferLayout_c>& GetPixelLayouts() const { return m_pixelLayouts; }
  const ConstantBufferLayout_c& GetVertexBuffer16Layout() const { return m_vertexBuffer16Layout; }

 protected:
  // Rebuilds the layouts from the parameters (only the loose ones when
  // onlyLoose).
  void BuildConstantBuffers(bool onlyLoose);
  void Clear();

  VertexShader_c* m_vertexShader = nullptr;
  PixelShader_c* m_pixelShader = nullptr;
  // In merge order: the vertex shader's, then the pixel shader's.
  Vector_c<ShaderParameter_c*> m_parameters;
  Vector_c<ConstantBufferLayout_c> m_vertexLayouts;
  Vector_c<ConstantBufferLayout_c> m_pixelLayouts;
  ConstantBufferLayout_c m_vertexBuffer16Layout;
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kShaderProgram};
};

}  // namespace qvl
