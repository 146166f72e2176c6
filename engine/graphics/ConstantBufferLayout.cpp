/*
 * Copies a block's entries and derives its byte size and a running FNV-1 hash from them. Offsets
 * count floats, four to a register, while the size is in bytes. Init replaces all earlier state,
 * whereas Clear keeps the buffer index and the stage.
 */
#include "engine/graphics/ConstantBufferLayout.h"

namespace qvl {

std::int32_t ConstantBufferLayout_c::FloatsPerElement(std::int32_t elementType) {
  switch (elementType) {
    case kConstantFloat3x4:
    case kConstantInt3x4:
      return 12;
    case kConstantFloat4x4:
    case kConstantInt4x4:
      return 16;
    default:
      // Scalars and short vectors take a whole register of four floats, as does an unknown type.
      return 4;
  }
}

bool ConstantBufferLayout_c::Init(std::int32_t bufferIndex, const ConstantBufferEntry_s* entries,
                                  std::int32_t count, bool isVertex) {
  m_bufferIndex = bufferIndex;
  m_isVertex = isVertex;
  m_entries.RemoveAll();
  m_hash = kFnv1OffsetBasis;
  m_size = 0;
  // An empty layout is a success, with size 0 and the hash at its starting value.
  if (count <= 0) return true;
  m_entries.Reserve(count);
  for (std::int32_t i = 0; i < count; ++i) {
    m_entries.PushBack(entries[i]);
    // Twenty bytes per entry: offset, type, count, whether the name has a
    // text, and the name's hash. The text's address stays out, so the hash
    // is the same in every run.
    const ConstantBufferEntry_s& entry = entries[i];
    const std::int32_t words[3] = {entry.offset, entry.elementType, entry.elementCount};
    m_hash = hashFnv1(words, sizeof(words), m_hash);
    const std::uint32_t nameHash = entry.name.Hash();
    const std::uint32_t textWord = entry.name.Text() ? 1u : 0u;
    m_hash = hashFnv1(&textWord, sizeof(textWord), m_hash);
    m_hash = hashFnv1(&nameHash, sizeof(nameHash), m_hash);
  }
  const ConstantBufferEntry_s& first = m_entries[0];
  const ConstantBufferEntry_s& last = m_entries[count - 1];
  // Only the ends are looked at, hence the need for sorted entries. A first offset of 16 and a
  // last entry of two float4 at 32 give (4 * 2 + 32 - 16) * 4 = 96 bytes.
  m_size = (FloatsPerElement(last.elementType) * last.elementCount + last.offset - first.offset) *
           4;
  return true;
}

void ConstantBufferLayout_c::Clear() {
  m_entries.RemoveAll();
  m_hash = kFnv1OffsetBasis;
  m_size = 0;
}

std::int32_t ConstantBufferLayout_c::GetStartRegister() const {
  return m_entries.IsEmpty() ? 0 : m_entries[0].offset / 4;
}

}  // namespace qvl
