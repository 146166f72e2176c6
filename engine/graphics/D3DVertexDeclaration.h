// qvl::D3DVertexDeclaration_c: a vertex declaration on the device. It is no
// pool resource: a device reset leaves it alone.
#pragma once

#include "engine/graphics/D3DResourceType.h"
#include "engine/graphics/VertexDeclaration.h"
#include "platform/gfx/DeviceTypes.h"

namespace qvl {

class D3DVertexDeclaration_c : public VertexDeclaration_c,
                               public D3DResourceType_s<D3DVertexDeclaration_c> {
 public:
  D3DVertexDeclaration_c() = default;
  ~D3DVertexDeclaration_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  void Unload() override;
  // Ends the device elements with the end marker and makes the device
  // declaration; false when the device refuses it.
  bool Commit() override;
  gfx::Handle GetDeviceDeclaration() const { return m_declaration; }

 private:
  void Release();

  gfx::Handle m_declaration = 0;
};

}  // namespace qvl
