// The UI renderer's shader set: the vertex every UI draw is written in
// (`UIVertex`, declared as "+SFPositionTexCoordColourFactors"), the table
// of programs by world-space flag, row (plain, colour transform, multiply,
// both) and fill type, and the converters from the kit's source vertex
// formats into `UIVertex`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uikit/Frame.h"

namespace qvl {

class ShaderProgram_c;
class VertexDeclaration_c;

struct UIVertex {
  float x, y, z;
  float u, v;
  std::uint32_t colour;   // packed in the graphics system's colour order
  std::uint32_t factors;  // the same; the extra-alpha factor in the top byte
};
static_assert(sizeof(UIVertex) == 28);

class QVLGFxShaderSet_c {
 public:
  static constexpr int kRows = 4;
  static constexpr int kFillTypes = 14;
  static constexpr const char* kFolder = "Shaders/SFShaders/";
  static constexpr const char* kDeclarationName = "+SFPositionTexCoordColourFactors";

  // The files of a table cell under the folder ("vs_SF_VCol_Cxform.hlsl");
  // false for the empty cells (fill types 0 and 13, and out of range).
  static bool CellFiles(bool worldSpace, int row, int fillType, std::string& vertexFile,
                        std::string& pixelFile);
  // Every file the table names, in name order.
  static std::vector<std::string> AllFiles();

  QVLGFxShaderSet_c() = default;
  QVLGFxShaderSet_c(const QVLGFxShaderSet_c&) = delete;
  QVLGFxShaderSet_c& operator=(const QVLGFxShaderSet_c&) = delete;
  ~QVLGFxShaderSet_c();

  // Obtains every cell's program from the resource interface (equal pairs
  // share one) and the vertex declaration; false without a resource
  // interface.
  bool LoadShaders();
  ShaderProgram_c* GetProgram(bool worldSpace, int row, int fillType) const;
  VertexDeclaration_c* GetDeclaration() const { return m_declaration; }

 private:
  void Release();

  ShaderProgram_c* m_programs[2][kRows][kFillTypes] = {};
  VertexDeclaration_c* m_declaration = nullptr;
};

// Writes one source vertex (vertex `index` of `data`) into a UIVertex,
// leaving its texture coordinates to the renderer unless the source has
// its own.
using UIVertexConverter_t = void (*)(const std::uint8_t* data, std::uint32_t index,
                                     UIVertex& out);

// The converter of a source format; null for a format without one (its
// meshes are not drawn).
UIVertexConverter_t SelectVertexConverter(uikit::VertexFormat format);

}  // namespace qvl
