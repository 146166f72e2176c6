/*
 * Collects 2D quads on the CPU and sends them to the current render interface in one go. Init
 * builds a fixed index pattern and the vertex and batch arrays once. QueueQuad turns corners into
 * clip space as they arrive and extends or opens a batch; Flush uploads the vertices, draws the
 * batches and calls Reset. Vertices are finished when queued, so SetTransform affects later quads
 * only, and it has to be called again after a flush that emptied the queue.
 */
#include "engine/graphics/Graphics2DSystem.h"

#include <vector>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

namespace {

// Six indices for the two triangles of a quad: 8192 vertices make 2048 quads and so 12288 indices.
constexpr std::int32_t kIndexCount = Graphics2DSystem_c::kQuadCapacity * 6;

// Vectors are rows here, so the product applies a first and b second, and the translation sits in
// row 2.
Matrix33_s Multiply(const Matrix33_s& a, const Matrix33_s& b) {
  Matrix33_s out;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      out.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                           a.m[row][2] * b.m[2][column];
    }
  }
  return out;
}

}  // namespace

Graphics2DSystem_c* Graphics2DSystem_c::Create() {
  Graphics2DSystem_c* system = new Graphics2DSystem_c();
  system->Init();
  system->Register(false);
  return system;
}

Graphics2DSystem_c::~Graphics2DSystem_c() {
  Shutdown();
}

void Graphics2DSystem_c::Init() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (graphics) {
    m_declaration = graphics->FindVertexDeclaration("+Position3TexCoordColour");
    m_indexBuffer = graphics->CreateIndexBuffer(nullptr);
    // Sixteen-bit indices suffice because the highest vertex number is 8191; a capacity above
    // 65536 would need wider ones.
    if (m_indexBuffer && m_indexBuffer->Create(kIndexCount, true, false)) {
      std::vector<std::uint16_t> indices(static_cast<std::size_t>(kIndexCount));
      for (std::int32_t quad = 0; quad < kQuadCapacity; ++quad) {
        const auto first = static_cast<std::uint16_t>(quad * 4);
        // The two triangles share the diagonal between corners 0 and 2; quad 1, for example, gets
        // 4, 5, 6, 6, 7, 4.
        std::uint16_t* out = &indices[static_cast<std::size_t>(quad * 6)];
        out[0] = first;
        out[1] = static_cast<std::uint16_t>(first + 1);
        out[2] = static_cast<std::uint16_t>(first + 2);
        out[3] = static_cast<std::uint16_t>(first + 2);
        out[4] = static_cast<std::uint16_t>(first + 3);
        out[5] = first;
      }
      m_indexBuffer->Write(indices.data(), 0, kIndexCount * 2);
    }
    m_vertices = new Vertex2D_s[kVertexCapacity];
    m_batches = new Batch2D_s[kBatchCapacity];
  }
  Reset();
}

void Graphics2DSystem_c::Shutdown() {
  // Pointers and counts are cleared as well, because the destructor runs this again after an
  // explicit call.
  delete[] m_vertices;
  m_vertices = nullptr;
  delete[] m_batches;
  m_batches = nullptr;
  m_vertexCount = 0;
  m_batchCount = 0;
  if (m_declaration) m_declaration->Release();
  m_declaration = nullptr;
  if (m_indexBuffer) m_indexBuffer->Release();
  m_indexBuffer = nullptr;
}

void Graphics2DSystem_c::Reset() {
  m_vertexCount = 0;
  m_batchCount = 0;
  m_transform = Matrix33_s();
  m_combinedDirty = true;
  float width = 0.0f;
  float height = 0.0f;
  if (RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface()) {
    const Viewport& viewport = render->GetViewport();
    width = static_cast<float>(viewport.right - viewport.left);
    height = static_cast<float>(viewport.bottom - viewport.top);
  }
  // If either side is zero both are replaced, so width and height come from the same source.
  if (width == 0.0f || height == 0.0f) {
    if (GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance()) {
      width = static_cast<float>(graphics->GetScreenWidth());
      height = static_cast<float>(graphics->GetScreenHeight());
    }
  }
  // A size of zero leaves a projection that maps everything to one point
  // rather than a division by zero.
  m_projection = Matrix33_s();
  // Pixels with y down become clip space with y up. At 800 by 600, x 400 gives 400 * 2 / 800 - 1 =
  // 0 and y 150 gives 150 * -2 / 600 + 1 = 0.5.
  m_projection.m[0][0] = width != 0.0f ? 2.0f / width : 0.0f;
  m_projection.m[1][1] = height != 0.0f ? -2.0f / height : 0.0f;
  m_projection.m[2][0] = -1.0f;
  m_projection.m[2][1] = 1.0f;
}

void Graphics2DSystem_c::SetTransform(const Matrix33_s& transform) {
  m_transform = transform;
  m_combinedDirty = true;
}

const Matrix33_s& Graphics2DSystem_c::Combined() {
  // A run of quads under one transform costs a single multiplication; code that writes m_transform
  // or m_projection must set the flag.
  if (m_combinedDirty) {
    m_combined = Multiply(m_transform, m_projection);
    m_combinedDirty = false;
  }
  return m_combined;
}

void Graphics2DSystem_c::DrawQuad(int x, int y, int width, int height, float u, float v, float du,
                                  float dv, std::uint32_t colour, Material_c* material) {
  QueueQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
            static_cast<float>(height), u, v, du, dv, colour, colour, colour, colour, material,
            m_depth);
}

void Graphics2DSystem_c::QueueQuad(float x, float y, float width, float height, float u, float v,
                                   float du, float dv, std::uint32_t colour0,
                                   std::uint32_t colour1, std::uint32_t colour2,
                                   std::uint32_t colour3, Material_c* material, float depth) {
  // The last quad that fits starts at vertex 8188. This test and the batch limit below return
  // before a count changes, so a dropped quad leaves the queue consistent.
  if (m_vertexCount > kVertexCapacity - 4) return;
  if (!m_vertices || !material) return;
  // Only the latest batch is tried, which keeps the drawing in queue order: materials A, B, A make
  // three batches. At the batch limit a quad of the last material still joins.
  if (m_batchCount > 0 && m_batches[m_batchCount - 1].material == material) {
    m_batches[m_batchCount - 1].vertexCount += 4;
  } else {
    if (m_batchCount == kBatchCapacity) return;
    // The pointer is stored without taking a reference, so the material has to stay alive until
    // the next Flush.
    m_batches[m_batchCount++] = {material, m_vertexCount, 4};
  }
  Vertex2D_s* out = m_vertices + m_vertexCount;
  m_vertexCount += 4;

  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  const float offset = render ? render->GetHalfPixelOffset() : 0.0f;
  const float x0 = x + offset;
  const float y0 = y + offset;
  const float x1 = x0 + width;
  const float y1 = y0 + height;
  const float u1 = u + du;
  const float v1 = v + dv;
  if (!m_transformEnabled) {
    out[0] = {x0, y0, depth, u, v, colour0};
    out[1] = {x1, y0, depth, u1, v, colour1};
    out[2] = {x1, y1, depth, u1, v1, colour2};
    out[3] = {x0, y1, depth, u, v1, colour3};
    return;
  }
  // The transform is read into locals first: the vertex stores could
  // otherwise alias it and make the compiler read it again after each.
  const Matrix33_s& m = Combined();
  const float xx = m.m[0][0];
  const float xy = m.m[0][1];
  const float yx = m.m[1][0];
  const float yy = m.m[1][1];
  const float tx = m.m[2][0];
  const float ty = m.m[2][1];
  out[0] = {x0 * xx + y0 * yx + tx, x0 * xy + y0 * yy + ty, depth, u, v, colour0};
  out[1] = {x1 * xx + y0 * yx + tx, x1 * xy + y0 * yy + ty, depth, u1, v, colour1};
  out[2] = {x1 * xx + y1 * yx + tx, x1 * xy + y1 * yy + ty, depth, u1, v1, colour2};
  out[3] = {x0 * xx + y1 * yx + tx, x0 * xy + y1 * yy + ty, depth, u, v1, colour3};
}

void Graphics2DSystem_c::Flush() {
  if (m_vertexCount <= 0) return;
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (render && m_declaration && m_indexBuffer) {
    render->BindVertexDeclaration(m_declaration);
    // The frame's dynamic vertex buffer takes each flush's vertices after
    // those of the flushes before it, so a list replayed after several
    // flushes still draws every batch from its own vertices.
    if (render->SetUserVertices(m_vertexCount, m_vertices)) {
      render->BindIndexBuffer(m_indexBuffer);
      for (std::int32_t i = 0; i < m_batchCount; ++i) {
        const Batch2D_s& batch = m_batches[i];
        batch.material->Bind(0);
        // Four vertices correspond to six indices, hence 3 / 2: firstVertex 8 with vertexCount 4
        // starts at index 12 and draws 6. Both are multiples of four, so the division is exact.
        render->DrawIndexedPrimitives(kPrimTypeTriangleList, batch.firstVertex,
                                      batch.vertexCount, batch.firstVertex * 3 / 2,
                                      batch.vertexCount * 3 / 2);
      }
    }
  }
  // Also reached when nothing could be drawn, so the queue is discarded rather than carried into
  // the next flush.
  Reset();
}

}  // namespace qvl
