// qvl::VertexBuffer_c: a buffer of vertices the renderer streams from. The
// device class D3DVertexBuffer_c makes the device buffer.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/graphics/ResourceStatistic.h"

namespace qvl {

class VertexBuffer_c : public Resource_c {
 public:
  // Makes the device buffer of vertexCount vertices of stride bytes; a
  // dynamic buffer is rewritten often and lost with the device.
  virtual bool Create(std::int32_t vertexCount, std::int32_t stride, bool dynamic) = 0;
  // The bytes [offset, offset + size), or null on failure.
  virtual void* Lock(std::int32_t offset, std::int32_t size) = 0;
  virtual void Unlock() = 0;
  // Lock, copy and unlock; nothing when the lock fails.
  virtual void Write(const void* data, std::int32_t offset, std::int32_t size);

  std::int32_t GetVertexCount() const { return m_vertexCount; }
  std::int32_t GetStride() const { return m_stride; }
  bool IsDynamic() const { return m_dynamic; }
  std::int32_t GetSize() const { return m_vertexCount * m_stride; }
  void* GetLockedData() const { return m_lockedData; }

 protected:
  std::int32_t m_vertexCount = 0;
  std::int32_t m_stride = 0;
  bool m_dynamic = false;
  void* m_lockedData = nullptr;
  std::int32_t m_lockOffset = 0;
  std::int32_t m_lockSize = 0;
  ResourceStatistic_c m_statistic{ResourceStatistic_c::kVertexBuffer};
};

}  // namespace qvl
