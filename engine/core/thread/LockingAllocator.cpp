/*
 * Forwards each locked call to the inner allocator while a ScopedLock_c holds m_lock. The guard is
 * released only after the inner call has produced its result, so two threads never run these calls
 * on the inner allocator at once.
 */
#include "engine/core/thread/LockingAllocator.h"

namespace qvl {

LockingAllocator_c::LockingAllocator_c(Allocator_c* inner) : m_inner(inner) {}

LockingAllocator_c::~LockingAllocator_c() {
  // No lock is taken here, so all other threads must have stopped using the allocator.
  delete m_inner;
}

void* LockingAllocator_c::Allocate(std::uint32_t size) {
  ScopedLock_c lock(&m_lock);
  return m_inner->Allocate(size);
}

void LockingAllocator_c::Free(void* block) {
  ScopedLock_c lock(&m_lock);
  m_inner->Free(block);
}

void* LockingAllocator_c::AllocateAligned(std::uint32_t size, std::uint32_t alignment) {
  ScopedLock_c lock(&m_lock);
  return m_inner->AllocateAligned(size, alignment);
}

void* LockingAllocator_c::Reallocate(void* block, std::uint32_t size, std::int32_t flag) {
  ScopedLock_c lock(&m_lock);
  return m_inner->Reallocate(block, size, flag);
}

std::uint32_t LockingAllocator_c::GetAllocationSize(void* block) {
  ScopedLock_c lock(&m_lock);
  return m_inner->GetAllocationSize(block);
}

}  // namespace qvl
