/*
 * Turns queued world-space line segments into coloured vertices and draws them as one indexed line
 * list. Init must come before CreateVertexBuffers, which needs the vertex declaration for its
 * vertex size. After that, callers fill the two line lists and Flush converts, uploads and draws
 * them, then moves on to the next vertex buffer of the ring. Release drops the ring as well, so
 * both set-up calls are needed again before anything is drawn.
 */
#include "engine/graphics/DebugRenderer.h"

#include <cstdio>
#include <vector>

#include "engine/components/Resource.h"
#include "engine/components/ResourceSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderOpcodes.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {

DebugRenderer_c::~DebugRenderer_c() {
  Release();
}

void DebugRenderer_c::Init() {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!graphics) return;
  ResourceInterface_c* factory = GraphicsSystem_c::GetResourceInterface();
  m_declaration = factory->FindVertexDeclaration("+PositionColour");
  m_program = factory->GetShaderProgram("Shaders/vs_Col.hlsl", "Shaders/ps_Col.hlsl");
  m_indexBuffer = factory->CreateIndexBuffer("DebugRenderIB");
  if (m_indexBuffer && m_indexBuffer->Create(kMaxVertices, true, false)) {
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(kMaxVertices));
    // Vertices are drawn in the order they are written, so index i is simply i. The highest,
    // 32767, fits the 16-bit type.
    for (std::int32_t i = 0; i < kMaxVertices; ++i) indices[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    m_indexBuffer->Write(indices.data(), 0, kMaxVertices * 2);
  }
  m_vertexData = new DebugVertex_s[kMaxVertices];
  if (ResourceSystem_c* resources = ResourceSystem_c::GetInstance()) {
    m_material = resources->CreateMaterial("DebugRender");
    if (m_material) {
      m_material->SetShaderProgram(m_program, 0);
      MaterialRenderState& state = m_material->GetRenderState();
      state.cullMode = kCullModeNone;
      state.alphaBlend = false;
      state.zEnable = true;
      state.zCompare = 3;  // less or equal
      // Lines are hidden by nearer geometry but leave the depth buffer as it was, so they do not
      // hide what is drawn after them.
      state.zWrites = false;
      m_material->SetBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeZero,
                                kBlendModeOne);
      m_material->UpdateTransparency();
    }
  }
}

// Pointers are cleared as they are released, so a second call, such as the destructor's, finds
// nothing to free. The two line lists are left alone.
void DebugRenderer_c::Release() {
  delete[] m_vertexData;
  m_vertexData = nullptr;
  releaseAndClear(m_declaration);
  releaseAndClear(m_program);
  releaseAndClear(m_indexBuffer);
  releaseAndClear(m_material);
  for (VertexBuffer_c*& buffer : m_vertexBuffers) releaseAndClear(buffer);
  m_vertexBuffers.RemoveAll();
  m_currentBuffer = 0;
  m_vertexCount = 0;
}

void DebugRenderer_c::CreateVertexBuffers(std::int32_t count) {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!graphics || !m_declaration) return;
  for (std::int32_t i = 0; i < count; ++i) {
    char name[32];
    // Numbered by the ring's current size, so a later call continues the names: after two buffers
    // the next is "DebugRenderVB2".
    std::snprintf(name, sizeof name, "DebugRenderVB%i", m_vertexBuffers.Count());
    VertexBuffer_c* buffer = GraphicsSystem_c::GetResourceInterface()->CreateVertexBuffer(name);
    // Stopping early leaves a shorter ring that still works, since Flush wraps by the actual
    // count.
    if (!buffer) return;
    buffer->Create(kMaxVertices, m_declaration->GetVertexSize(), true);
    m_vertexBuffers.PushBack(buffer);
  }
}

void DebugRenderer_c::Build() {
  // Two vertices per line: 100 frame lines and 20 persistent ones add 240. It is all or nothing:
  // 16384 lines fill the array exactly, and one more leaves the vertex count unchanged, so no
  // partial set is drawn.
  const std::int64_t total =
      std::int64_t(m_vertexCount) + 2 * (std::int64_t(m_frameLines.Count()) + m_persistentLines.Count());
  if (total > kMaxVertices || !m_vertexData) return;
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  DebugVertex_s* out = m_vertexData + m_vertexCount;
  for (const Vector_c<DebugLine>* list : {&m_frameLines, &m_persistentLines}) {
    for (const DebugLine& line : *list) {
      const std::uint32_t colour =
          graphics ? graphics->PackColour(line.colour[0], line.colour[1], line.colour[2],
                                          line.colour[3])
                   : 0;
      *out++ = {line.start.x, line.start.y, line.start.z, colour};
      *out++ = {line.end.x, line.end.y, line.end.z, colour};
    }
  }
  m_vertexCount = static_cast<std::int32_t>(total);
}

void DebugRenderer_c::Flush() {
  if (!m_frameLines.IsEmpty() || !m_persistentLines.IsEmpty()) Build();
  RenderInterface_c* render = GraphicsSystem_c::GetRenderInterface();
  if (m_vertexCount > 0 && render && m_material && !m_vertexBuffers.IsEmpty()) {
    VertexBuffer_c* buffer = m_vertexBuffers[m_currentBuffer];
    buffer->Write(m_vertexData, 0, m_vertexCount * static_cast<std::int32_t>(sizeof(DebugVertex_s)));
    // The lines are already in world space, so the world matrix must not move them; the last row
    // is a zero translation.
    const float identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    render->SetWorldMatrix(identity);
    m_material->Bind(0);
    render->BindVertexDeclaration(m_declaration);
    render->BindVertexBuffer(0, buffer, 0);
    render->BindIndexBuffer(m_indexBuffer);
    render->SetFillMode(kFillModeWireframe);
    render->DrawIndexedPrimitives(kPrimTypeLineList, 0, m_vertexCount, 0, m_vertexCount);
    // Puts solid fill back so that later draws are not left in wireframe.
    render->SetFillMode(kFillModeSolid);
    // Advances only after a draw. With three buffers the order is 0, 1, 2, 0, so consecutive
    // flushes write different buffers.
    m_currentBuffer = (m_currentBuffer + 1) % m_vertexBuffers.Count();
  }
  // Done even when nothing was drawn, so that frame lines cannot pile up. Persistent lines stay
  // and are converted again at the next flush.
  m_vertexCount = 0;
  m_frameLines.RemoveAll();
}

void DebugRenderer_c::Reset(bool clearPersistent) {
  m_frameLines.RemoveAll();
  if (clearPersistent) m_persistentLines.RemoveAll();
  m_vertexCount = 0;
}

}  // namespace qvl
