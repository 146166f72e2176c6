/*
 * Sets up, swaps and forgets the two halves of a memory region under a lock, without allocating or
 * freeing the region itself.
 */
#include "engine/graphics/VfxScratchBuffer.h"

namespace qvl {

void VfxScratchBuffer::Init(void* memory, std::uint32_t size) {
  ScopedLock_c hold(&m_lock);
  m_half0 = static_cast<std::uint8_t*>(memory);
  // An odd size leaves its last byte unused: 257 gives halves of 128.
  m_halfSize = size / 2;
  m_half1 = m_half0 ? m_half0 + m_halfSize : nullptr;
  m_current = m_half0;
  m_index = 0;
  m_used = 0;
  m_valid = memory != nullptr && size != 0;
}

void VfxScratchBuffer::Flip() {
  ScopedLock_c hold(&m_lock);
  m_index = 1 - m_index;
  m_current = m_index == 0 ? m_half0 : m_half1;
  m_used = 0;
}

void VfxScratchBuffer::Reset() {
  ScopedLock_c hold(&m_lock);
  m_half0 = m_half1 = m_current = nullptr;
  m_index = 0;
  m_halfSize = 0;
  m_used = 0;
  m_valid = false;
}

}  // namespace qvl
