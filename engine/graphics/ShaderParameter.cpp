/*
 * Copies a parameter's values into the constant block of its stage and buffer, and does nothing
 * unless the whole range fits.
 */
#include "engine/graphics/ShaderParameter.h"

#include <cstring>

#include "engine/graphics/GraphicsSystem.h"

namespace qvl {

void ShaderParameter_c::Set(const float* data) const {
  RenderInterface_c* renderer = GraphicsSystem_c::GetRenderInterface();
  if (!renderer || !data || floatCount <= 0) return;
  const RenderInterface_c::ConstantEntry_s entry =
      isVertex ? renderer->GetVertexConstants(bufferIndex) : renderer->GetPixelConstants(bufferIndex);
  const std::int32_t bytes = floatCount * 4;
  // In a 256-byte block at offset 248, four floats need 16 bytes but 8 remain, so nothing is
  // written.
  if (!entry.data || byteOffset < 0 || bytes > entry.size - byteOffset) return;
  std::memcpy(static_cast<char*>(entry.data) + byteOffset, data, static_cast<std::size_t>(bytes));
}

}  // namespace qvl
