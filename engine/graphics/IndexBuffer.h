// qvl::IndexBuffer_c: a buffer of 16- or 32-bit vertex indices. The device
// class D3DIndexBuffer_c makes the device buffer.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/graphics/ResourceStatistic.h"

namespace qvl {

class IndexBuffer_c : public Resource_c {
 public:
  virtual bool Create(std::int32_t indexCount, bool sixteenBit, bool dynamic) = 0;
  // The bytes [offset, offset + size), or null on failure.
  virtual void* Lock(std::int32_t offset, std::int32_t size) = 0;
  virtual void Unlock() = 0;
  // Lock, copy and unlock; nothing when the lock fails.
  virtual void Write(const void* data, std::int32_t offset, std::int32_t size);

  std::int32_t GetIndexCount() const { return m_indexCount; }
  std::int32_t GetIndexSize() const { return m_indexSize; }
  bool IsDynamic() const { return m_dynamic; }
  std::int32_t GetSize() const { return m_indexCount * m_indexSize; }
  void* GetLockedData() const { return m_lockedData; }

 protected:
  std::int32_t m_indexCount = 0;
  std::int32_t m_indexSize = 2;
  bool m_dynamic = false;
  void* m_lockedData = nullptr;
  std::int32_t m_lockOffset = 0;
  std::int32_t m_lockSize = 0;
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kIndexBuffer};
};

}  // namespace qvl
