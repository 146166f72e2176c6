/*
 * Serialises a mesh table into one byte string and produces plain material text for a list of
 * names. writeMesh reserves a zeroed header, then appends the sections in file order and, as each
 * one starts, patches its offset into the header from the current length. Moving a section
 * therefore moves its offset with it, but the patch has to stay directly before the section's
 * first byte.
 */
#include "tools/vorsk-mesh/MeshWriter.h"

#include <algorithm>
#include <cstring>

namespace vorskmesh {
namespace {

constexpr std::uint32_t kHeaderSize = 140;
// Two corners of three floats with a zero word between them: 12 + 4 + 12.
constexpr std::uint32_t kBoundsSize = 28;
// Two corners of three floats and five counts: 24 + 20. Unlike the mesh bounds, this box has no
// word between its corners.
constexpr std::uint32_t kSubMeshSize = 44;

void putU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void putF32(std::string& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  putU32(out, bits);
}

// Overwrites four bytes that must already be in the string; it does not make it longer.
void setU32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The box of the vertices first .. first + count - 1.
void boundsOf(const MeshTable& mesh, std::uint32_t first, std::uint32_t count, float lo[3],
              float hi[3]) {
  for (int a = 0; a < 3; ++a) {
    // The box starts inside out so that the first vertex replaces both corners; an empty range
    // gets a box of zeros instead.
    lo[a] = count ? 1e10f : 0.0f;
    hi[a] = count ? -1e10f : 0.0f;
  }
  for (std::uint32_t v = first; v < first + count && v < mesh.VertexCount(); ++v) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], mesh.positions[3 * v + a]);
      hi[a] = std::max(hi[a], mesh.positions[3 * v + a]);
    }
  }
}

}  // namespace

std::string writeMesh(const MeshTable& mesh, std::uint32_t version) {
  const std::uint32_t vertices = mesh.VertexCount();
  const std::uint32_t indices = static_cast<std::uint32_t>(mesh.indices.size());
  // Header fields that are not set below stay zero.
  std::string out(kHeaderSize, '\0');
  setU32(out, 8, version);
  setU32(out, 16, vertices);
  setU32(out, 20, indices);
  setU32(out, 24, indices / 3);
  setU32(out, 32, mesh.strip ? 1 : 0);
  setU32(out, 36, static_cast<std::uint32_t>(mesh.subMeshes.size()));
  setU32(out, 56, 1);
  setU32(out, 60, mesh.normals.empty() ? 0 : 1);
  setU32(out, 64, mesh.tangents.empty() ? 0 : 1);
  setU32(out, 72, static_cast<std::uint32_t>(mesh.texCoords.size()));
  setU32(out, 76, mesh.colours.empty() ? 0 : 1);
  setU32(out, 80, mesh.influences);

  // The length so far is the section's offset: 140 for the bounds, and 140 + 28 = 168 for the
  // vertices after them.
  setU32(out, 100, static_cast<std::uint32_t>(out.size()));
  float lo[3], hi[3];
  boundsOf(mesh, 0, vertices, lo, hi);
  for (float value : lo) putF32(out, value);
  putU32(out, 0);
  for (float value : hi) putF32(out, value);

  setU32(out, 104, static_cast<std::uint32_t>(out.size()));
  // Vertices are interleaved, and an absent array takes no space in the record. Position, normal,
  // one texture set and four influences make 12 + 12 + 8 + 4 + 16 = 52 bytes.
  for (std::uint32_t v = 0; v < vertices; ++v) {
    for (int a = 0; a < 3; ++a) putF32(out, mesh.positions[3 * v + a]);
    if (!mesh.normals.empty()) {
      for (int a = 0; a < 3; ++a) putF32(out, mesh.normals[3 * v + a]);
    }
    if (!mesh.tangents.empty()) {
      for (int a = 0; a < 3; ++a) putF32(out, mesh.tangents[3 * v + a]);
    }
    for (const std::vector<float>& set : mesh.texCoords) {
      putF32(out, set[2 * v]);
      putF32(out, set[2 * v + 1]);
    }
    if (!mesh.colours.empty()) putU32(out, mesh.colours[v]);
    for (std::uint32_t i = 0; i < mesh.influences; ++i) {
      out.push_back(static_cast<char>(mesh.bones[mesh.influences * v + i]));
    }
    for (std::uint32_t i = 0; i < mesh.influences; ++i) {
      putF32(out, mesh.weights[mesh.influences * v + i]);
    }
  }

  setU32(out, 108, static_cast<std::uint32_t>(out.size()));
  for (std::uint32_t index : mesh.indices) {
    // The choice follows the vertex count, not the indices in use: 65536 vertices end at index
    // 65535, the largest that 16 bits hold.
    if (vertices <= 0x10000) {
      putU16(out, index);
    } else {
      putU32(out, index);
    }
  }

  setU32(out, 112, static_cast<std::uint32_t>(out.size()));
  for (const SubMesh& sub : mesh.subMeshes) {
    boundsOf(mesh, sub.firstVertex, sub.vertexCount, lo, hi);
    for (float value : lo) putF32(out, value);
    for (float value : hi) putF32(out, value);
    putU32(out, sub.firstVertex);
    putU32(out, sub.vertexCount);
    putU32(out, sub.firstIndex);
    putU32(out, sub.indexCount);
    putU32(out, sub.indexCount / 3);
  }
  static_assert(kSubMeshSize == 44 && kBoundsSize == 28);

  setU32(out, 116, static_cast<std::uint32_t>(out.size()));
  // A mesh without a skeleton adds nothing here, so the offsets at 116 and 120 are then equal.
  out += mesh.skin;
  setU32(out, 120, static_cast<std::uint32_t>(out.size()));
  for (const SubMesh& sub : mesh.subMeshes) {
    // Names follow the order of the sub-mesh table, and each ends with a zero byte because no
    // length is stored.
    out += sub.material;
    out.push_back('\0');
  }
  return out;
}

std::string writeMaterials(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    out += "<Material Name=\"" + name + "\">\n"
           "  <Shaders><PixelShader Name=\"ps_MeshTest.hlsl\"/>"
           "<VertexShader Name=\"vs_MeshTest.hlsl\"/></Shaders>\n"
           "</Material>\n";
  }
  return out;
}

}  // namespace vorskmesh
