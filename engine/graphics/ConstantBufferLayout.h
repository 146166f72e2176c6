// qvl::ConstantBufferLayout_c: the layout of one numbered block of shader
// constants of one stage. The renderer fills such a block as a whole; the
// layout's hash over its entries tells two layouts apart.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"
#include "engine/core/string/HashedName.h"

namespace qvl {

// Element types of a layout entry.
enum ConstantElementType_e : std::int32_t {
  kConstantFloat = 0,
  kConstantFloat2 = 1,
  kConstantFloat3 = 2,
  kConstantFloat4 = 3,
  kConstantFloat3x4 = 4,
  kConstantFloat4x4 = 5,
  kConstantInt = 6,
  kConstantInt2 = 7,
  kConstantInt3 = 8,
  kConstantInt4 = 9,
  kConstantInt3x4 = 10,
  kConstantInt4x4 = 11,
};

// One constant of a block: its position in floats in the stage's register
// file, its element type and count, and its name. Twenty bytes.
struct ConstantBufferEntry_s {
  std::int32_t offset;
  std::int32_t elementType;
  std::int32_t elementCount;
  HashedName_c name;
};

class ConstantBufferLayout_c {
 public:
  // Floats one element of the type takes in the register file.
  static std::int32_t FloatsPerElement(std::int32_t elementType);

  // Copies the entries (sorted by offset); the size spans the first entry's
  // offset to the end of the last entry. True.
  bool Init(std::int32_t bufferIndex, const ConstantBufferEntry_s* entries, std::int32_t count,
            bool isVertex);
  // Forgets the entries; the size becomes 0.
  void Clear();

  const Vector_c<ConstantBufferEntry_s>& GetEntries() const { return m_entries; }
  std::uint32_t GetHash() const { return m_hash; }
  std::int32_t GetSize() const { return m_size; }
  std::int32_t GetBufferIndex() const { return m_bufferIndex; }
  bool IsVertex() const { return m_isVertex; }
  // The first register of the block: the first entry's offset / 4.
  std::int32_t GetStartRegister() const;

 private:
  Vector_c<ConstantBufferEntry_s> m_entries;
  std::uint32_t m_hash = kFnv1OffsetBasis;
  std::int32_t m_size = 0;
  std::int32_t m_bufferIndex = 0;
  bool m_isVertex = false;
};

}  // namespace qvl
