/*
 * Turns a choice of world space, row and fill type into a pair of shader file names, keeps the
 * loaded programs in a table indexed by the same three values, and unpacks the kit's vertex
 * formats into UIVertex. CellFiles alone decides the names, and both AllFiles and LoadShaders go
 * through it, so the file list and the table agree. In a row number, bit 0 is the colour transform
 * and bit 1 is multiply. The converters take the start of the vertex data and an index, and each
 * applies its own format's stride.
 */
#include "engine/ui/QVLGFxShaderSet.h"

#include <cstring>
#include <set>

#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/VertexDeclaration.h"

namespace qvl {
namespace {

// Suffixes of the rows: plain, colour transform, multiply, both.
constexpr const char* kRowSuffix[QVLGFxShaderSet_c::kRows] = {"", "_Cxform", "_Mul",
                                                              "_Cxform_Mul"};

// The base names of the pixel shaders of fill types 5 to 10.
constexpr const char* kTexturePixel[] = {"ps_SF_Texture",           "ps_SF_Texture_EAlpha",
                                         "ps_SF_Texture_VCol",      "ps_SF_Texture_VCol_EAlpha",
                                         "ps_SF_Texture_Texture",   "ps_SF_Texture_Texture_EAlpha"};

std::string vertexName(bool worldSpace, const std::string& rest) {
  return std::string(worldSpace ? "vs_SF_WS_" : "vs_SF_") + rest;
}

// Copying the bytes avoids an unaligned read, since nothing here requires the vertex data to be
// aligned.
std::uint16_t read16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
std::uint32_t read32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float readFloat(const std::uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
// The cast to signed comes before the one to float, so 0xFFFE becomes -2 and not 65534.
void position16(const std::uint8_t* p, UIVertex& out) {
  out.x = static_cast<float>(static_cast<std::int16_t>(read16(p)));
  out.y = static_cast<float>(static_cast<std::int16_t>(read16(p + 2)));
  out.z = 0;
}

// Formats without a colour get opaque white and all factors set. As in the other converters
// without texture coordinates, u and v keep whatever the caller left in them.
void convertXY16(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  position16(data + i * 4u, out);
  out.colour = out.factors = 0xFFFFFFFFu;
}
void convertXYf(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  const std::uint8_t* p = data + i * 8u;
  out.x = readFloat(p);
  out.y = readFloat(p + 4);
  out.z = 0;
  out.colour = out.factors = 0xFFFFFFFFu;
}
void convertXY16Colour(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  const std::uint8_t* p = data + i * 8u;
  position16(p, out);
  out.colour = read32(p + 4);
  out.factors = 0xFFFFFFFFu;
}
void convertXY16Alpha(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  const std::uint8_t* p = data + i * 8u;
  position16(p, out);
  // The single alpha byte goes on top of white: 0x80 gives 0x80FFFFFF.
  out.colour = (static_cast<std::uint32_t>(p[4]) << 24) | 0xFFFFFFu;
  out.factors = 0xFFFFFFFFu;
}
void convertXY16ColourFactors(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  const std::uint8_t* p = data + i * 12u;
  position16(p, out);
  out.colour = read32(p + 4);
  // Only two of the last four bytes are used: 0x40 and 0x80 give 0x40800000, and the low half
  // stays zero.
  out.factors = (static_cast<std::uint32_t>(p[8]) << 24) | (static_cast<std::uint32_t>(p[9]) << 16);
}
void convertXYfColourUV(const std::uint8_t* data, std::uint32_t i, UIVertex& out) {
  const std::uint8_t* p = data + i * 20u;
  out.x = readFloat(p);
  out.y = readFloat(p + 4);
  out.z = 0;
  out.colour = read32(p + 8);
  out.u = readFloat(p + 12);
  out.v = readFloat(p + 16);
  out.factors = 0xFFFFFFFFu;
}

}  // namespace

// Only fill types 1 to 12 have files, and the two strings are left untouched on false. For
// example, world space, row 3 and fill type 7 give vs_SF_WS_Texture_Cxform.hlsl and
// ps_SF_Texture_VCol_Cxform_Mul.hlsl.
bool QVLGFxShaderSet_c::CellFiles(bool worldSpace, int row, int fillType,
                                  std::string& vertexFile, std::string& pixelFile) {
  if (row < 0 || row >= kRows || fillType <= 0 || fillType >= 13) return false;
  const std::string suffix = kRowSuffix[row];
  std::string vs;
  std::string ps;
  if (fillType <= 4) {
    // The vertex stage carries the variants; "_EAlpha" goes after them,
    // before "_Mul".
    if (fillType == 4) {
      const char* withAlpha[kRows] = {"VCol_EAlpha", "VCol_Cxform_EAlpha", "VCol_EAlpha_Mul",
                                      "VCol_Cxform_EAlpha_Mul"};
      vs = vertexName(worldSpace, withAlpha[row]);
    } else {
      vs = vertexName(worldSpace, "VCol" + suffix);
    }
    // The pixel shader is the same for all four rows here, because the row is already in the
    // vertex shader's name.
    ps = fillType == 1 ? "ps_SF_Blank" : "ps_SF_VCol";
  } else if (fillType == 12) {
    vs = vertexName(worldSpace, "Texture_A8");
    // Only the multiply bit matters for this fill type, so rows 0 and 1 share one pair of files,
    // and rows 2 and 3 another.
    ps = row >= 2 ? "ps_SF_Texture_A8_Mul" : "ps_SF_Texture_A8";
  } else {
    // Textured fills: the vertex stage has only the colour-transform
    // variant; the pixel stage carries them all.
    vs = vertexName(worldSpace, (row & 1) ? "Texture_Cxform" : "Texture");
    // Fill type 11 uses the first entry, as type 5 does; subtracting 5 would give 6, past the end
    // of the six names.
    ps = std::string(kTexturePixel[fillType == 11 ? 0 : fillType - 5]) + suffix;
  }
  vertexFile = vs + ".hlsl";
  pixelFile = ps + ".hlsl";
  return true;
}

std::vector<std::string> QVLGFxShaderSet_c::AllFiles() {
  // Many cells name the same file, so the set removes the repeats and also leaves the result
  // sorted.
  std::set<std::string> files;
  for (bool worldSpace : {false, true}) {
    for (int row = 0; row < kRows; ++row) {
      for (int fill = 0; fill < kFillTypes; ++fill) {
        std::string vs, ps;
        if (!CellFiles(worldSpace, row, fill, vs, ps)) continue;
        files.insert(vs);
        files.insert(ps);
      }
    }
  }
  return {files.begin(), files.end()};
}

QVLGFxShaderSet_c::~QVLGFxShaderSet_c() { Release(); }

void QVLGFxShaderSet_c::Release() {
  for (auto& table : m_programs) {
    for (auto& row : table) {
      for (ShaderProgram_c*& program : row) releaseAndClear(program);
    }
  }
  releaseAndClear(m_declaration);
}

bool QVLGFxShaderSet_c::LoadShaders() {
  ResourceInterface_c* resources = GraphicsSystem_c::GetResourceInterface();
  if (!resources) return false;
  // Done only once the resource interface is known to exist, so a call that fails above leaves the
  // loaded programs in place.
  Release();
  for (int space = 0; space < 2; ++space) {
    for (int row = 0; row < kRows; ++row) {
      for (int fill = 0; fill < kFillTypes; ++fill) {
        std::string vs, ps;
        if (!CellFiles(space == 1, row, fill, vs, ps)) continue;
        // Cells with equal names each make their own request and keep their own pointer, which
        // matches Release going through every cell.
        m_programs[space][row][fill] =
            resources->GetShaderProgram((kFolder + vs).c_str(), (kFolder + ps).c_str());
      }
    }
  }
  m_declaration = resources->CreateVertexDeclaration(kDeclarationName);
  if (m_declaration) {
    // The two colour elements have the same usage and type, so only their order tells them apart.
    m_declaration->AddElement(0, kUsagePosition, kElementFloat, 3);
    m_declaration->AddElement(0, kUsageTexCoord, kElementFloat, 2);
    m_declaration->AddElement(0, kUsageColour, kElementColour, 4);
    m_declaration->AddElement(0, kUsageColour, kElementColour, 4);
    m_declaration->Commit();
  }
  return true;
}

ShaderProgram_c* QVLGFxShaderSet_c::GetProgram(bool worldSpace, int row, int fillType) const {
  if (row < 0 || row >= kRows || fillType < 0 || fillType >= kFillTypes) return nullptr;
  return m_programs[worldSpace ? 1 : 0][row][fillType];
}

// Null for a value that matches no case, so the result needs a check before it is called.
UIVertexConverter_t SelectVertexConverter(uikit::VertexFormat format) {
  switch (format) {
    case uikit::VertexFormat::kXY16: return convertXY16;
    case uikit::VertexFormat::kXYf: return convertXYf;
    case uikit::VertexFormat::kXY16Colour: return convertXY16Colour;
    case uikit::VertexFormat::kXY16Alpha: return convertXY16Alpha;
    case uikit::VertexFormat::kXY16ColourFactors: return convertXY16ColourFactors;
    case uikit::VertexFormat::kXYfColourUV: return convertXYfColourUV;
  }
  return nullptr;
}

}  // namespace qvl
