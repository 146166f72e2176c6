// qvl::Mesh_c: a static model loaded from a ".qvlmesh" file: its vertex and
// index buffers and one draw item per sub-mesh, each with its material,
// draw range and bounds, followed by a shadow-casting copy of every item.
// The materials come from the ".qvlmtl" file of the same name unless the
// caller gives a material set.
//
// The file is little-endian: a 140-byte header whose offsets find the
// bounds, the vertex records, the indices, the sub-mesh table, the skin data
// and the sub-meshes' material names. Every count, offset and range is
// checked against the file before anything is made, so a file that is
// refused leaves the mesh as it was.
#pragma once

#include <cstdint>

#include "engine/components/Resource.h"
#include "engine/core/math/MathTypes.h"
#include "engine/core/memory/Vector.h"
#include "engine/graphics/DrawItem.h"
#include "engine/graphics/Material.h"

namespace qvl {

class BinaryReader_c;
class IndexBuffer_c;
class VertexBuffer_c;
class VertexDeclaration_c;

// The header of a ".qvlmesh" file, as read.
struct MeshHeader_s {
  static constexpr std::uint32_t kVersion = 3;
  static constexpr std::int32_t kSize = 140;

  std::uint32_t version = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t triangleCount = 0;
  std::uint32_t stripFlag = 0;
  std::uint32_t subMeshCount = 0;
  std::uint32_t hasPositions = 0;
  std::uint32_t hasNormals = 0;
  std::uint32_t hasTangents = 0;
  std::uint32_t texCoordSets = 0;
  std::uint32_t hasColours = 0;
  std::uint32_t boneInfluences = 0;
  std::uint32_t boundsOffset = 0;
  std::uint32_t vertexOffset = 0;
  std::uint32_t indexOffset = 0;
  std::uint32_t subMeshOffset = 0;
  std::uint32_t skinOffset = 0;
  std::uint32_t namesOffset = 0;
};

// Geometry built in memory for a mesh: each pointer carries one reference,
// which the mesh takes over, and so do the items' materials.
struct MeshGeometry_s {
  VertexDeclaration_c* fullDeclaration = nullptr;
  VertexDeclaration_c* positionDeclaration = nullptr;
  VertexBuffer_c* attributeBuffer = nullptr;
  VertexBuffer_c* positionBuffer = nullptr;
  IndexBuffer_c* indexBuffer = nullptr;
  std::int32_t vertexCount = 0;
  std::int32_t indexCount = 0;
  std::int32_t triangleCount = 0;
  Vector3_s boundsMin{1e10f, 1e10f, 1e10f};
  Vector3_s boundsMax{-1e10f, -1e10f, -1e10f};
  Vector_c<DrawItem_c> drawItems;
};

class Mesh_c : public Resource_c {
 public:
  // Set when the graphics system registers "Mesh_c" (-1 before).
  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }

  static constexpr std::int32_t kMaxTexCoordSets = 4;
  static constexpr std::int32_t kMaxBoneInfluences = 4;
  // Shadow casters: the dynamic and the static shadow bits.
  static constexpr std::uint32_t kFlagShadowCasters = 0x04u | 0x20u;

  Mesh_c() = default;
  ~Mesh_c() override;
  int GetTypeIndex() const override { return s_typeIndex; }
  // The resource system's load: LoadFromFile.
  bool Load(const char* path) override { return LoadFromFile(path); }
  // Releases the items' materials, the declarations and the buffers.
  void Unload() override;

  // Reads the whole file through the mount manager and loads it.
  bool LoadFromFile(const char* path);
  // Reads the header at the reader's position (seeking back there after
  // with rewind); false, with a debug-log line, for a version other than 3
  // or a header the stream cannot hold.
  static bool ReadHeader(MeshHeader_s& header, BinaryReader_c& reader, bool rewind,
                         const char* path);
  // The file from the reader's position; offsets count from there. With no
  // material set, the path's ".qvlmtl" file gives the materials.
  virtual bool LoadFromStream(const char* path, BinaryReader_c& reader,
                              const MaterialSet_t* materials);

  // Unloads what the mesh holds and takes over the geometry's references.
  void Adopt(MeshGeometry_s& geometry);

  // Shadow casters draw into the static map only.
  void ConvertShadowItemsToStencil();
  // Removes the shadow casters; the last item moves into each freed place.
  void RemoveShadowItems();

  const Vector_c<DrawItem_c>& GetDrawItems() const { return m_geometry.drawItems; }
  VertexDeclaration_c* GetFullDeclaration() const { return m_geometry.fullDeclaration; }
  VertexDeclaration_c* GetPositionDeclaration() const { return m_geometry.positionDeclaration; }
  VertexBuffer_c* GetAttributeBuffer() const { return m_geometry.attributeBuffer; }
  VertexBuffer_c* GetPositionBuffer() const { return m_geometry.positionBuffer; }
  IndexBuffer_c* GetIndexBuffer() const { return m_geometry.indexBuffer; }
  std::int32_t GetVertexCount() const { return m_geometry.vertexCount; }
  std::int32_t GetIndexCount() const { return m_geometry.indexCount; }
  std::int32_t GetTriangleCount() const { return m_geometry.triangleCount; }
  const Vector3_s& GetBoundsMin() const { return m_geometry.boundsMin; }
  const Vector3_s& GetBoundsMax() const { return m_geometry.boundsMax; }

 protected:
  MeshGeometry_s m_geometry;
};

}  // namespace qvl
