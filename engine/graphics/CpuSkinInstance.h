// qvl::CpuSkinInstance_c: the CPU skinning of one object's skinned mesh.
// Once per frame it runs the mesh's skinning program over the current bone
// matrices into a fresh vertex buffer of 16-bit positions (each vertex twice:
// w = 0, then w = 1), points the draw items that draw from it at that buffer
// and hands the positions to the owner's stencil mesh.
#pragma once

#include <cstdint>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/core/math/AffineMath.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

struct CpuSkinData;
class DrawItem_c;
class VertexBuffer_c;

class CpuSkinInstance_c : public Component_c {
 public:
  using Pool_t = TComponentPool_c<CpuSkinInstance_c>;

  CpuSkinInstance_c() = default;
  ~CpuSkinInstance_c() override;

  int GetTypeId() const override { return Pool_t::Instance().GetTypeId(); }

  // The mesh's skinning program; not owned.
  void SetSkinData(CpuSkinData* data) { m_skinData = data; }
  // An item that takes its stream-0 positions from the skinned buffer.
  void AddDrawItem(DrawItem_c* item) { m_drawItems.PushBack(item); }
  // Skins the mesh with boneCount matrices (a bone beyond them stays in
  // place) into a new buffer that replaces the last one. When the buffer
  // cannot be locked nothing is written; the items still draw from it.
  void Update(const AffineMatrix_s& world, const Matrix44_s* bones, std::int32_t boneCount);

  const CpuSkinData* GetSkinData() const { return m_skinData; }
  VertexBuffer_c* GetVertexBuffer() const { return m_vertexBuffer; }
  const Vector_c<DrawItem_c*>& GetDrawItems() const { return m_drawItems; }

 private:
  CpuSkinData* m_skinData = nullptr;
  VertexBuffer_c* m_vertexBuffer = nullptr;
  Vector_c<DrawItem_c*> m_drawItems;
};

}  // namespace qvl
