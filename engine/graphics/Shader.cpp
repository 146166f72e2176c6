#include "engine/graphics/Shader.h"

namespace qvl {

Shader_c::~Shader_c() {
  for (ShaderParameter_c* parameter : m_parameters) delete parameter;
}

}  // namespace qvl
