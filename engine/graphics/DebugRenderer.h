// qvl::DebugRenderer_c: the debug line renderer. Debug drawing (paths,
// ranges, volumes) is a list of coloured world-space segments drawn over the
// frame with one draw call. Two lists are kept: one emptied by every flush
// and one kept until it is reset. The lines become a CPU vertex array that
// is drawn from a ring of dynamic vertex buffers, one per command recorder,
// with one shared buffer of sequential indices.
#pragma once

#include <cstdint>

#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

class IndexBuffer_c;
class Material_c;
class ShaderProgram_c;
class VertexBuffer_c;
class VertexDeclaration_c;

struct DebugLine {
  Vector4_s start;  // x, y, z used
  Vector4_s end;
  float colour[4];  // r, g, b, a in 0 to 1
};

// One vertex of "+PositionColour", 16 bytes.
struct DebugVertex_s {
  float x, y, z;
  std::uint32_t colour;
};

class DebugRenderer_c {
 public:
  // The vertices of one frame: 16384 lines.
  static constexpr std::int32_t kMaxVertices = 0x8000;

  DebugRenderer_c() = default;
  ~DebugRenderer_c();
  DebugRenderer_c(const DebugRenderer_c&) = delete;
  DebugRenderer_c& operator=(const DebugRenderer_c&) = delete;

  // The declaration, the program, the sequential indices, the vertex array
  // and the "DebugRender" material.
  void Init();
  // Frees the vertex array and releases every resource.
  void Release();
  // Appends count dynamic vertex buffers to the ring, one per recorder.
  void CreateVertexBuffers(std::int32_t count);

  Vector_c<DebugLine>& GetFrameLines() { return m_frameLines; }
  Vector_c<DebugLine>& GetPersistentLines() { return m_persistentLines; }

  // Draws the lines of both lists with one draw from the next buffer of the
  // ring, then empties the frame's lines. A frame of more than 16384 lines
  // draws none of them.
  void Flush();
  // Empties the frame's lines, and the persistent ones with clearPersistent.
  void Reset(bool clearPersistent);

  std::int32_t GetRecorderCount() const { return m_vertexBuffers.Count(); }
  std::int32_t GetCurrentBuffer() const { return m_currentBuffer; }
  std::int32_t GetVertexCount() const { return m_vertexCount; }

 private:
  // Appends both lists to the vertex array, unless they would overflow it.
  void Build();

  Vector_c<DebugLine> m_frameLines;
  Vector_c<DebugLine> m_persistentLines;
  VertexDeclaration_c* m_declaration = nullptr;
  ShaderProgram_c* m_program = nullptr;
  DebugVertex_s* m_vertexData = nullptr;
  Material_c* m_material = nullptr;
  IndexBuffer_c* m_indexBuffer = nullptr;
  Vector_c<VertexBuffer_c*> m_vertexBuffers;
  std::int32_t m_currentBuffer = 0;
  std::int32_t m_vertexCount = 0;
};

}  // namespace qvl
