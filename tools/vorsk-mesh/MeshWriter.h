// Writes ".qvlmesh" files from tables of vertices, indices and sub-meshes,
// and the ".qvlmtl" text that names their materials.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorskmesh {

struct SubMesh {
  std::string material;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct MeshTable {
  // Three floats per vertex; the other vertex arrays are empty or hold one
  // entry (of their width) per vertex.
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> tangents;
  // Each set holds two floats per vertex.
  std::vector<std::vector<float>> texCoords;
  // 0xAARRGGBB.
  std::vector<std::uint32_t> colours;
  // Bone indices and weights, influences of each per vertex.
  std::uint32_t influences = 0;
  std::vector<std::uint8_t> bones;
  std::vector<float> weights;
  std::vector<std::uint32_t> indices;
  bool strip = false;
  std::vector<SubMesh> subMeshes;
  // The skeleton in the animation kit's container form, or empty.
  std::string skin;

  std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(positions.size() / 3); }
};

// The file: the 140-byte header, the bounds, the vertex records, the
// indices (16-bit up to 65536 vertices), the sub-mesh table, the skin data
// and the material names. The bounds of the mesh and of each sub-mesh are
// those of its vertices.
std::string writeMesh(const MeshTable& mesh, std::uint32_t version = 3);

// A material file with one material per name, drawn by the feature shaders.
std::string writeMaterials(const std::vector<std::string>& names);

}  // namespace vorskmesh
