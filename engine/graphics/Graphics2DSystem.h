// qvl::Graphics2DSystem_c: screen-space textured quads. Callers queue quads
// during the frame; quads of the same material that follow each other form
// one batch. Flush writes every queued vertex once into the frame's dynamic
// vertex buffer and records one indexed draw per batch on the current render
// interface; a flush whose vertices no longer fit in that buffer draws
// nothing.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class IndexBuffer_c;
class Material_c;
class VertexDeclaration_c;

// One vertex of "+Position3TexCoordColour", 24 bytes.
struct Vertex2D_s {
  float x, y, z;
  float u, v;
  std::uint32_t colour;
};

struct Batch2D_s {
  Material_c* material;
  std::int32_t firstVertex;
  std::int32_t vertexCount;
};

class Graphics2DSystem_c : public TEngineSystem_c<Graphics2DSystem_c> {
 public:
  static constexpr std::int32_t kVertexCapacity = 8192;
  static constexpr std::int32_t kBatchCapacity = 256;
  static constexpr std::int32_t kQuadCapacity = kVertexCapacity / 4;

  // Constructs the system, finds its declaration, makes its index buffer and
  // arrays, and registers it without a per-frame update. Without a graphics system the
  // arrays stay empty and every quad is dropped.
  static Graphics2DSystem_c* Create();
  ~Graphics2DSystem_c() override;
  // Frees the arrays and releases the declaration and the index buffer.
  void Shutdown() override;

  // One quad at the current depth with one colour at all four corners.
  void DrawQuad(int x, int y, int width, int height, float u, float v, float du, float dv,
                std::uint32_t colour, Material_c* material);
  // The general form: the colours are given in corner order (top left, top
  // right, bottom right, bottom left). A full queue or a 257th batch drops
  // the quad.
  void QueueQuad(float x, float y, float width, float height, float u, float v, float du,
                 float dv, std::uint32_t colour0, std::uint32_t colour1, std::uint32_t colour2,
                 std::uint32_t colour3, Material_c* material, float depth);
  // Uploads the queue, records one draw per batch and resets; nothing at all
  // when the queue is empty.
  void Flush();
  // Empties the queue, puts the transform back to the identity and takes
  // the projection from the current viewport (the screen size when the
  // viewport is empty).
  void Reset();

  void SetTransform(const Matrix33_s& transform);
  const Matrix33_s& GetTransform() const { return m_transform; }
  const Matrix33_s& GetProjection() const { return m_projection; }
  std::int32_t GetVertexCount() const { return m_vertexCount; }
  std::int32_t GetBatchCount() const { return m_batchCount; }
  const Vertex2D_s* GetVertices() const { return m_vertices; }
  const Batch2D_s& GetBatch(std::int32_t index) const { return m_batches[index]; }

 private:
  Graphics2DSystem_c() = default;
  void Init();
  const Matrix33_s& Combined();

  Matrix33_s m_projection;
  Matrix33_s m_transform;
  Matrix33_s m_combined;
  VertexDeclaration_c* m_declaration = nullptr;
  IndexBuffer_c* m_indexBuffer = nullptr;
  Vertex2D_s* m_vertices = nullptr;
  std::int32_t m_vertexCount = 0;
  Batch2D_s* m_batches = nullptr;
  std::int32_t m_batchCount = 0;
  bool m_combinedDirty = true;
  bool m_transformEnabled = true;
  float m_depth = 1.0f;
};

}  // namespace qvl
