// qvl::DrawItem_c: one indexed draw: the buffers, declaration and material it
// binds, the transform that places it, its bounds and the index range.
// Flag bits select passes: bit 0 main, bits 2 and 5 shadow casters (never
// lit by point lights), bit 3 lit by point lights, bit 24 enabled, bits 28
// to 31 the levels of detail.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/string/HashedName.h"
#include "engine/graphics/RenderOpcodes.h"

namespace qvl {

class IndexBuffer_c;
class Material_c;
class ShaderConstants_c;
class TransformComponent_c;
class VertexBuffer_c;
class VertexDeclaration_c;

class DrawItem_c {
 public:
  static constexpr std::uint32_t kFlagMain = 1u << 0;
  static constexpr std::uint32_t kFlagPointLit = 1u << 3;
  static constexpr std::uint32_t kFlagsNeverLit = (1u << 2) | (1u << 5);
  static constexpr std::uint32_t kFlagEnabled = 1u << 24;

  HashedName_c name;
  // The node transform of the component that the item follows; the root
  // node's name by default.
  HashedName_c nodeName = HashedName_c::FromHash(0xFDC0F137u);
  Vector3_s boundsMin{1e10f, 1e10f, 1e10f};
  Vector3_s boundsMax{-1e10f, -1e10f, -1e10f};
  VertexDeclaration_c* declaration = nullptr;
  VertexBuffer_c* vertexBuffer = nullptr;
  VertexBuffer_c* secondVertexBuffer = nullptr;
  IndexBuffer_c* indexBuffer = nullptr;
  Material_c* material = nullptr;
  TransformComponent_c* transform = nullptr;
  std::uint32_t sortKey = 0x8000;
  std::uint32_t flags = kFlagEnabled | kFlagMain;
  // The sort depth culling writes.
  float depth = 0.0f;
  std::int32_t primitiveType = kPrimTypeTriangleList;
  std::int32_t primitiveCount = 0;
  std::int32_t minVertexIndex = 0;
  std::int32_t vertexCount = 0;
  std::int32_t startIndex = 0;
  std::int32_t indexCount = 0;
  // The per-object constants of the component that holds the item.
  ShaderConstants_c* shaderConstants = nullptr;
};

}  // namespace qvl
