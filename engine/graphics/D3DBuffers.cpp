/*
 * Makes, locks and frees vertex and index buffers through the graphics system's device. Both
 * classes hand their own handle and lock fields to the shared helpers at the top, so one set of
 * locking rules serves both. Create stores the counts and the dynamic flag, and OnResetDevice
 * later reads them back to make the buffer again, so they must outlive the device buffer.
 */
#include "engine/graphics/D3DBuffers.h"

#include "engine/graphics/D3DGraphicsSystem.h"

namespace qvl {
namespace {

// Null while there is no graphics system, as at shutdown; the callers here test for it before they
// use the device.
gfx::Device* device() {
  D3DGraphicsSystem_c* graphics = D3DGraphicsSystem_c::GetD3DGraphicsSystem();
  return graphics ? graphics->GetDevice() : nullptr;
}

std::uint32_t LockFlags(bool dynamic, std::int32_t offset) {
  if (!dynamic) return 0;
  return offset == 0 ? gfx::LockDiscard : gfx::LockNoOverwrite;
}

// The handle is zeroed even when no device is left to take it, so a second release does nothing.
void ReleaseBuffer(gfx::Handle& buffer) {
  if (!buffer) return;
  if (gfx::Device* d = device()) d->ReleaseObject(buffer);
  buffer = 0;
}

// The lock steps both buffer kinds share; each passes its own lock fields.
void* LockBuffer(gfx::Handle buffer, bool dynamic, std::int32_t offset, std::int32_t size,
                 void*& lockedData, std::int32_t& lockOffset, std::int32_t& lockSize) {
  gfx::Device* d = device();
  if (!d || !buffer || offset < 0 || size < 0) return nullptr;
  void* data = d->LockBuffer(buffer, static_cast<std::uint32_t>(offset),
                             static_cast<std::uint32_t>(size), LockFlags(dynamic, offset));
  // A failed lock leaves the lock fields as they were, so a null result needs no Unlock of its
  // own.
  if (!data) return nullptr;
  lockedData = data;
  lockOffset = offset;
  lockSize = size;
  return data;
}

void UnlockBuffer(gfx::Handle buffer, void*& lockedData) {
  // lockedData doubles as the mark of an open lock. DropBuffer clears it, so an Unlock that comes
  // after the device was lost does nothing.
  if (!lockedData) return;
  if (gfx::Device* d = device()) d->UnlockBuffer(buffer);
  lockedData = nullptr;
}

// Gives the device buffer back; what a lock handed out is gone with it.
void DropBuffer(gfx::Handle& buffer, void*& lockedData) {
  ReleaseBuffer(buffer);
  lockedData = nullptr;
}

}  // namespace

D3DVertexBuffer_c::~D3DVertexBuffer_c() {
  ReleaseBuffer(m_buffer);
}

void D3DVertexBuffer_c::Unload() {
  DropBuffer(m_buffer, m_lockedData);
  m_statistic.Remove();
}

bool D3DVertexBuffer_c::Create(std::int32_t vertexCount, std::int32_t stride, bool dynamic) {
  gfx::Device* d = device();
  // Dividing avoids overflow in vertexCount * stride below: with a stride of 32 at most 67,108,863
  // vertices pass.
  if (!d || vertexCount <= 0 || stride <= 0 || vertexCount > 0x7FFFFFFF / stride) return false;
  const gfx::Handle buffer =
      d->CreateVertexBuffer(static_cast<std::uint32_t>(vertexCount * stride), dynamic);
  if (!buffer) return false;
  // The old buffer goes once the new one exists, so a failed Create leaves the old one and its
  // counts in use.
  ReleaseBuffer(m_buffer);
  m_buffer = buffer;
  m_vertexCount = vertexCount;
  m_stride = stride;
  m_dynamic = dynamic;
  if (dynamic) Register();
  m_statistic.AddBytes(static_cast<std::int64_t>(vertexCount) * stride);
  return true;
}

void* D3DVertexBuffer_c::Lock(std::int32_t offset, std::int32_t size) {
  return LockBuffer(m_buffer, m_dynamic, offset, size, m_lockedData, m_lockOffset, m_lockSize);
}

void D3DVertexBuffer_c::Unlock() {
  UnlockBuffer(m_buffer, m_lockedData);
}

void D3DVertexBuffer_c::OnLostDevice() {
  DropBuffer(m_buffer, m_lockedData);
}

void D3DVertexBuffer_c::OnResetDevice() {
  // OnLostDevice dropped the handle and kept the counts, so they still describe the buffer to
  // make.
  Create(m_vertexCount, m_stride, m_dynamic);
}

D3DIndexBuffer_c::~D3DIndexBuffer_c() {
  ReleaseBuffer(m_buffer);
}

void D3DIndexBuffer_c::Unload() {
  DropBuffer(m_buffer, m_lockedData);
  m_statistic.Remove();
}

bool D3DIndexBuffer_c::Create(std::int32_t indexCount, bool sixteenBit, bool dynamic) {
  gfx::Device* d = device();
  const std::int32_t indexSize = sixteenBit ? 2 : 4;
  if (!d || indexCount <= 0 || indexCount > 0x7FFFFFFF / indexSize) return false;
  const gfx::Handle buffer =
      d->CreateIndexBuffer(static_cast<std::uint32_t>(indexCount * indexSize), sixteenBit, dynamic);
  if (!buffer) return false;
  ReleaseBuffer(m_buffer);
  m_buffer = buffer;
  m_indexCount = indexCount;
  m_indexSize = indexSize;
  m_dynamic = dynamic;
  if (dynamic) Register();
  m_statistic.AddBytes(static_cast<std::int64_t>(indexCount) * indexSize);
  return true;
}

void* D3DIndexBuffer_c::Lock(std::int32_t offset, std::int32_t size) {
  return LockBuffer(m_buffer, m_dynamic, offset, size, m_lockedData, m_lockOffset, m_lockSize);
}

void D3DIndexBuffer_c::Unlock() {
  UnlockBuffer(m_buffer, m_lockedData);
}

void D3DIndexBuffer_c::OnLostDevice() {
  DropBuffer(m_buffer, m_lockedData);
}

void D3DIndexBuffer_c::OnResetDevice() {
  // The stored size in bytes is turned back into the flag Create takes: 2 means sixteen-bit, 4
  // means not.
  Create(m_indexCount, m_indexSize == 2, m_dynamic);
}

}  // namespace qvl
