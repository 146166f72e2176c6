// qvl::VertexShader_c and qvl::PixelShader_c: a compiled shader of one stage
// with the constants it declares, in declaration order. The device classes
// load and compile them.
#pragma once

#include "engine/components/Resource.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/ShaderParameter.h"

namespace qvl {

class Shader_c : public Resource_c {
 public:
  ~Shader_c() override;
  // Takes the parameter.
  void AddParameter(ShaderParameter_c* parameter) { m_parameters.PushBack(parameter); }
  const Vector_c<ShaderParameter_c*>& GetParameters() const { return m_parameters; }

 private:
  Vector_c<ShaderParameter_c*> m_parameters;
};

class VertexShader_c : public Shader_c {};
class PixelShader_c : public Shader_c {};

}  // namespace qvl
