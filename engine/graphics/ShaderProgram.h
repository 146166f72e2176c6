// qvl::ShaderProgram_c: the vertex and pixel shader the renderer binds
// together, with the layouts of their constant buffers per stage. Element i
// of a stage's layouts describes buffer i - 1; element 0 is the program's
// loose constants (buffer -1).
#pragma once

#include "engine/components/Resource.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/ConstantBufferLayout.h"

namespace qvl {

class ShaderProgram_c : public Resource_c {
 public:
  const Vector_c<ConstantBufferLayout_c>& GetVertexLayouts() const { return m_vertexLayouts; }
  const Vector_c<ConstantBufferLayout_c>& GetPixelLayouts() const { return m_pixelLayouts; }

 protected:
  Vector_c<ConstantBufferLayout_c> m_vertexLayouts;
  Vector_c<ConstantBufferLayout_c> m_pixelLayouts;
};

}  // namespace qvl
