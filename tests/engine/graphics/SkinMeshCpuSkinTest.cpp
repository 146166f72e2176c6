/*
 * Checks the record for skinning on the CPU that a mesh builds when it is first asked for.
 * Building it moves the vertices to a new order, so the position, attribute and index buffers and
 * the draw items have to change together. The tests therefore copy the buffers or resolve the
 * triangles before they call GetCpuSkinData, and compare afterwards. The last two load meshes that
 * give no record and must keep their buffers as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinning.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/SkinMesh.h"
#include "engine/graphics/VertexBuffer.h"
#include "tests/engine/graphics/support/SkinnedMeshWorld.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace qvl {
namespace {

// A small head box above a body box, as two sub-meshes of one table. The
// head comes first, so the head's top vertices, which only the upper bone
// moves, are placed behind the body's.
vorskmesh::MeshTable headOverBody() {
  vorskmesh::MeshTable mesh = vorskmesh::makeBox(0.25f, 0.25f, 0.25f, "body");
  // Positions are flat x, y, z triples, so starting at 1 in steps of 3 raises the y of each
  // vertex.
  for (std::size_t v = 1; v < mesh.positions.size(); v += 3) mesh.positions[v] += 1.25f;
  const vorskmesh::MeshTable body = vorskmesh::makeBox(0.5f, 0.5f, 0.5f, "body");
  // Both starts are taken before the body is appended. Read later, they would point behind it.
  const std::uint32_t base = mesh.VertexCount();
  const std::uint32_t firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
  mesh.positions.insert(mesh.positions.end(), body.positions.begin(), body.positions.end());
  mesh.normals.insert(mesh.normals.end(), body.normals.begin(), body.normals.end());
  mesh.texCoords[0].insert(mesh.texCoords[0].end(), body.texCoords[0].begin(), body.texCoords[0].end());
  // The body's indices count from its own first vertex and have to be shifted past the head's
  // vertices.
  for (std::uint32_t index : body.indices) mesh.indices.push_back(base + index);
  mesh.subMeshes.push_back({"body", base, body.VertexCount(), firstIndex,
                            static_cast<std::uint32_t>(body.indices.size())});
  return mesh;
}

using SkinMeshCpuSkinTest = SkinnedMeshWorld_c;

TEST_F(SkinMeshCpuSkinTest, TheRecordSkinsTheRestPoseAndTheBuffersFollowItsOrder) {
  SkinMesh_c mesh;
  ASSERT_TRUE(Load(mesh, readFile(VORSK_SOURCE_DIR "/tests/fixtures/gfx/meshes/soldier.qvlmesh")));
  ASSERT_NE(mesh.GetPositionBuffer(), nullptr);
  const std::int32_t n = mesh.GetVertexCount();
  // These are copies of the original order; the request for the record below rewrites the buffers.
  const std::vector<std::uint8_t> positions = contents(mesh.GetPositionBuffer());
  const std::vector<std::uint8_t> attributes = contents(mesh.GetAttributeBuffer());
  const std::vector<std::uint16_t> indices = indicesOf(mesh.GetIndexBuffer());
  const std::size_t stride = static_cast<std::size_t>(mesh.GetAttributeBuffer()->GetStride());
  ASSERT_GT(stride, 0u);

  CpuSkinData* data = mesh.GetCpuSkinData();
  ASSERT_NE(data, nullptr);
  // A second request returns the same record and does not reorder the buffers again.
  EXPECT_EQ(mesh.GetCpuSkinData(), data);
  ASSERT_EQ(data->vertexCount, n);

  // Where each original vertex went, read back from the moved records.
  const std::vector<std::uint8_t> movedPositions = contents(mesh.GetPositionBuffer());
  const std::vector<std::uint8_t> movedAttributes = contents(mesh.GetAttributeBuffer());
  std::vector<std::int32_t> to(n, -1);
  std::vector<bool> taken(n, false);
  for (std::int32_t v = 0; v < n; ++v) {
    for (std::int32_t w = 0; w < n && to[v] < 0; ++w) {
      // Position and attributes must both match, since vertices at one place can differ in their
      // attributes. Marking the taken places keeps the mapping one to one: vertices with identical
      // records are matched to separate places.
      if (!taken[w] && std::memcmp(&positions[32 * v], &movedPositions[32 * w], 32) == 0 &&
          std::memcmp(&attributes[stride * v], &movedAttributes[stride * w], stride) == 0) {
        to[v] = w;
        taken[w] = true;
      }
    }
    ASSERT_GE(to[v], 0) << "vertex " << v << " lost its position or attributes";
  }

  // Every index names the same vertex as before, and the record's
  // triangles are the mesh's own, sorted.
  const std::vector<std::uint16_t> moved = indicesOf(mesh.GetIndexBuffer());
  ASSERT_EQ(moved.size(), indices.size());
  std::vector<std::array<std::uint16_t, 3>> triangles;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    ASSERT_LT(moved[i], n);
    // The index buffer keeps its order and only the values change: where it named vertex 7, it
    // must now name to[7].
    EXPECT_EQ(moved[i], to[indices[i]]) << i;
    // Each third index completes a triangle. Its corners stay in their order, so the winding is
    // kept.
    if (i % 3 == 2) triangles.push_back({moved[i - 2], moved[i - 1], moved[i]});
  }
  // Sorts by the first corner, then the second, then the third: {2, 5, 1} comes before {2, 6, 0}.
  // The corners within a triangle are not sorted.
  std::sort(triangles.begin(), triangles.end());
  ASSERT_EQ(data->triangles.size(), 3 * triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(data->triangles[3 * t + k], triangles[t][k]);
  }

  // The rest pose: the weights sum to one exactly, so a coordinate is off
  // by the truncation of the rest position (under one unit of 1 / scale)
  // and one unit per influence at most: 5 units in all.
  constexpr float kBound = 5.0f;
  // Default matrices are the identity, so skinning has to give back the rest pose.
  std::vector<Matrix44_s> bones(256);
  // Room for eight values per vertex is passed, but the check reads only the first 4 * n, where
  // vertex w has its coordinates at 4 * w to 4 * w + 2.
  std::vector<std::int16_t> output(8 * static_cast<std::size_t>(n));
  SkinVertices(*data, output.data(), bones.data(), static_cast<std::int32_t>(bones.size()));
  for (std::int32_t v = 0; v < n; ++v) {
    float rest[3];
    // The position is the first 12 bytes of the 32-byte record.
    std::memcpy(rest, &positions[32 * v], sizeof(rest));
    for (int k = 0; k < 3; ++k) {
      // The output follows the new order and the saved positions the old one, hence to[v] on one
      // side and v on the other. The output is in fixed point, so the rest position is scaled
      // before comparing.
      EXPECT_LE(std::fabs(output[4 * to[v] + k] - rest[k] * data->scale), kBound) << v << " " << k;
    }
  }
}

TEST_F(SkinMeshCpuSkinTest, EveryItemDrawsTheVerticesOfItsIndicesAfterTheReorder) {
  SkinMesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeSkinned(
                             headOverBody(), readFile(VORSK_SOURCE_DIR "/tests/fixtures/anim/biped.hkx")))));
  ASSERT_EQ(mesh.GetDrawItems().Count(), 4);
  // Each item's triangles as the rest positions they name.
  const auto corners = [&mesh](const DrawItem_c& item) {
    const std::vector<std::uint8_t> positions = contents(mesh.GetPositionBuffer());
    const std::vector<std::uint16_t> indices = indicesOf(mesh.GetIndexBuffer());
    std::vector<std::array<float, 3>> out;
    for (std::int32_t i = item.startIndex; i < item.startIndex + item.indexCount; ++i) {
      const std::uint16_t index = indices[static_cast<std::size_t>(i)];
      EXPECT_GE(index, item.minVertexIndex) << i;
      EXPECT_LT(index, item.minVertexIndex + item.vertexCount) << i;
      std::array<float, 3> corner;
      std::memcpy(corner.data(), &positions[32u * index], sizeof(corner));
      out.push_back(corner);
    }
    return out;
  };
  std::vector<std::vector<std::array<float, 3>>> before;
  std::vector<std::array<std::int32_t, 2>> ranges;
  for (const DrawItem_c& item : mesh.GetDrawItems()) {
    before.push_back(corners(item));
    ranges.push_back({item.startIndex, item.indexCount});
  }

  // This request does the reorder. As vertices move, the vertex range of an item can become wrong,
  // and corners checks it again below.
  ASSERT_NE(mesh.GetCpuSkinData(), nullptr);
  for (std::int32_t i = 0; i < mesh.GetDrawItems().Count(); ++i) {
    const DrawItem_c& item = mesh.GetDrawItems()[i];
    // Triangles keep their places in the index buffer, so the index range of an item must not
    // change.
    EXPECT_EQ(item.startIndex, ranges[i][0]) << i;
    EXPECT_EQ(item.indexCount, ranges[i][1]) << i;
    // The lists are compared in order, so each item must still draw the same triangles in the same
    // sequence.
    EXPECT_EQ(corners(item), before[i]) << i;
  }
}

TEST_F(SkinMeshCpuSkinTest, AMeshWithoutAttributesGivesNoRecord) {
  SkinMesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeSkinned(
                             vorskmesh::makeGrid(9, "body"),
                             readFile(VORSK_SOURCE_DIR "/tests/fixtures/anim/biped.hkx")))));
  // This mesh has no separate position buffer; its vertices lie in the attribute buffer alone,
  // which must come through unchanged.
  ASSERT_EQ(mesh.GetPositionBuffer(), nullptr);
  const std::vector<std::uint8_t> before = contents(mesh.GetAttributeBuffer());
  EXPECT_EQ(mesh.GetCpuSkinData(), nullptr);
  EXPECT_EQ(contents(mesh.GetAttributeBuffer()), before);
}

TEST_F(SkinMeshCpuSkinTest, AStripMeshGivesNoRecordAndKeepsItsBuffers) {
  SkinMesh_c mesh;
  ASSERT_TRUE(Load(mesh, vorskmesh::writeMesh(vorskmesh::makeSkinned(
                             vorskmesh::makeStrip("body"),
                             readFile(VORSK_SOURCE_DIR "/tests/fixtures/anim/biped.hkx")))));
  // The mesh does have a position buffer, so the missing record below is due to the strip and not
  // to the case of the test above.
  ASSERT_NE(mesh.GetPositionBuffer(), nullptr);
  // In a strip, each index after the second forms a triangle with the two before it, so reading
  // the indices in groups of three would give the wrong triangles.
  ASSERT_EQ(mesh.GetDrawItems()[0].primitiveType, kPrimTypeTriangleStrip);
  const std::vector<std::uint8_t> positions = contents(mesh.GetPositionBuffer());
  const std::vector<std::uint8_t> attributes = contents(mesh.GetAttributeBuffer());
  const std::vector<std::uint16_t> indices = indicesOf(mesh.GetIndexBuffer());
  EXPECT_EQ(mesh.GetCpuSkinData(), nullptr);
  // A reorder touches all three buffers, so each is compared. The mesh has to be turned down
  // before the first of them is written.
  EXPECT_EQ(contents(mesh.GetPositionBuffer()), positions);
  EXPECT_EQ(contents(mesh.GetAttributeBuffer()), attributes);
  EXPECT_EQ(indicesOf(mesh.GetIndexBuffer()), indices);
}

}  // namespace
}  // namespace qvl
