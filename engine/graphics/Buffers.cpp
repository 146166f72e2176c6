/*
 * Copies a caller's bytes into a vertex or index buffer through a lock on that byte range; when
 * Lock gives null, nothing is written and Unlock is not called.
 */
#include <cstring>

#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"

namespace qvl {

void VertexBuffer_c::Write(const void* data, std::int32_t offset, std::int32_t size) {
  void* target = Lock(offset, size);
  if (!target) return;
  std::memcpy(target, data, static_cast<std::size_t>(size));
  Unlock();
}

void IndexBuffer_c::Write(const void* data, std::int32_t offset, std::int32_t size) {
  void* target = Lock(offset, size);
  if (!target) return;
  std::memcpy(target, data, static_cast<std::size_t>(size));
  Unlock();
}

}  // namespace qvl
