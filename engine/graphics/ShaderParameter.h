// qvl::ShaderParameter_c: one constant a shader uses: its name, shape,
// register range and where it lives in its constant buffer's data block.
#pragma once

#include <cstdint>

#include "engine/core/string/HashedName.h"

namespace qvl {

class ShaderParameter_c {
 public:
  enum ValueType_e : std::int32_t { kInteger = 1, kFloat = 2 };

  virtual ~ShaderParameter_c() = default;

  // Copies floatCount words from data into the block of the parameter's
  // buffer that the current command list reserved this frame; nothing when
  // there is none or the parameter lies outside it.
  void Set(const float* data) const;

  HashedName_c name;
  // 1 to 4 for scalars and vectors (the columns of matrices), 5 for a 3x4
  // and 6 for a 4x4 block; 0 for any other shape.
  std::int32_t componentCount = 0;
  std::int32_t valueType = kFloat;
  // -1: in no bound layout (loose).
  std::int32_t bufferIndex = -1;
  std::int32_t byteOffset = 0;
  // The shader register x 4, and the registers used x 4.
  std::int32_t registerOffset = 0;
  std::int32_t floatCount = 0;
  bool isVertex = false;
};

}  // namespace qvl
