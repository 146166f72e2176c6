/*
 * Skins a mesh on the CPU into a new vertex buffer at each update, then points the draw items at
 * it and passes the result to the owner's stencil mesh, if there is one. The instance keeps one
 * buffer and releases it on replacement or destruction.
 */
#include "engine/graphics/CpuSkinInstance.h"

#include "engine/components/Object.h"
#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinning.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/VertexBuffer.h"

namespace qvl {

CpuSkinInstance_c::~CpuSkinInstance_c() {
  if (m_vertexBuffer) m_vertexBuffer->Release();
}

void CpuSkinInstance_c::Update(const AffineMatrix_s& world, const Matrix44_s* bones,
                               std::int32_t boneCount) {
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  if (!m_skinData || m_skinData->vertexCount <= 0 || !resources) return;
  VertexBuffer_c* buffer = resources->CreateVertexBuffer(nullptr);
  if (!buffer) return;
  // The old buffer goes only once a new one exists, so a failed creation leaves the previous one
  // in use.
  if (m_vertexBuffer) m_vertexBuffer->Release();
  m_vertexBuffer = buffer;
  // Two records per vertex: 100 vertices ask for 200, which the check below compares with the
  // buffer's count.
  const std::int32_t records = 2 * m_skinData->vertexCount;
  buffer->Create(records, 8, false);
  void* data = buffer->Lock(0, buffer->GetSize());
  for (DrawItem_c* item : m_drawItems) item->vertexBuffer = buffer;
  if (!data || buffer->GetVertexCount() < records) {
    if (data) buffer->Unlock();
    return;
  }
  SkinVertices(*m_skinData, static_cast<std::int16_t*>(data), bones, boneCount);
  // The stencil mesh is handed the locked memory, so this has to come before Unlock.
  if (Object_c* owner = GetOwner()) {
    if (auto* stencil = static_cast<StencilMesh_c*>(
            owner->FindComponent(StencilMesh_c::Pool_t::Instance().GetTypeId())))
      stencil->UpdateFromSkin(world, m_skinData->triangles.data(),
                              static_cast<std::int32_t>(m_skinData->triangles.size()), buffer,
                              data);
  }
  buffer->Unlock();
}

}  // namespace qvl
