// qvl::D3DVertexBuffer_c and qvl::D3DIndexBuffer_c: the buffers on the
// device. A static buffer lives in the managed pool and survives a device
// reset with its contents; a dynamic one lives in the device's pool,
// registers for resets and is made again, empty, after one. Locking a
// dynamic buffer at offset 0 discards it; elsewhere it promises not to
// overwrite what the device may still read.
#pragma once

#include "engine/graphics/D3DResetHandler.h"
#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

class D3DVertexBuffer_c : public VertexBuffer_c,
                          public D3DResetHandler_c,
                          public D3DResourceType_s<D3DVertexBuffer_c> {
 public:
  D3DVertexBuffer_c() = default;
  ~D3DVertexBuffer_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Create(std::int32_t vertexCount, std::int32_t stride, bool dynamic) override;
  void* Lock(std::int32_t offset, std::int32_t size) override;
  void Unlock() override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  gfx::Handle GetDeviceBuffer() const { return m_buffer; }

 private:
  gfx::Handle m_buffer = 0;
};

class D3DIndexBuffer_c : public IndexBuffer_c,
                         public D3DResetHandler_c,
                         public D3DResourceType_s<D3DIndexBuffer_c> {
 public:
  D3DIndexBuffer_c() = default;
  ~D3DIndexBuffer_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  bool Create(std::int32_t indexCount, bool sixteenBit, bool dynamic) override;
  void* Lock(std::int32_t offset, std::int32_t size) override;
  void Unlock() override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  gfx::Handle GetDeviceBuffer() const { return m_buffer; }

 private:
  gfx::Handle m_buffer = 0;
};

}  // namespace qvl
