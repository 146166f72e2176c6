/*
 * Tests stencil shadow volumes from a mesh's edge list up to a deferred frame. The first tests
 * build stencil meshes from small shapes and compare the silhouette edges they give for a light; a
 * skinned test does the same with planes taken from quantised records. The render tests put such
 * meshes on objects, record a shadow pass and replay it into a log of strings, so the order of
 * state changes and draws is compared as text. A volume works on two runs of the mesh's n
 * vertices: index v is the vertex itself and v + n its extruded copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/SkeletonComponent.h"
#include "engine/components/GameObject.h"
#include "engine/components/Object.h"
#include "engine/components/TransformComponent.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandReplay.h"
#include "engine/graphics/CpuSkinData.h"
#include "engine/graphics/CpuSkinInstance.h"
#include "engine/graphics/CpuSkinning.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/Lights.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PointLightingComponentPool.h"
#include "engine/graphics/RenderView.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/StencilMesh.h"
#include "engine/graphics/StencilShadow.h"
#include "engine/graphics/StencilShadowResources.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/gfx/NullDevice.h"
#include "tests/engine/animation/FakeGraph.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace qvl {
namespace {

using Edge = std::pair<int, int>;

// The corner at the origin and one on each axis, wound outwards.
const float kTetrahedron[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
// The faces are, in order, z = 0, y = 0, x = 0 and the slanted one. Each of the six edges is run
// once in each direction, so the shape is closed.
const std::vector<std::uint16_t> kTetrahedronIndices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};

// The edges of a silhouette, each from the first six indices of its quad,
// with the check that the quad joins the edge to its extruded copy.
std::set<Edge> silhouetteEdges(StencilMesh_c& mesh, const Vector4_s& light,
                               std::int32_t* count = nullptr) {
  const std::int32_t n = static_cast<std::int32_t>(mesh.GetVertexCount());
  // Room for a quad on every edge plus one spare quad. The capacity passed on leaves the spare
  // out, so its filler value shows whether anything was written past the returned count.
  std::vector<std::uint16_t> out(6 * mesh.GetEdges().Count() + 6, 0xABCD);
  const std::int32_t written = mesh.BuildSilhouette(out.data(), 6 * mesh.GetEdges().Count(), light);
  if (count) *count = written;
  std::set<Edge> edges;
  // A quad is two triangles over the edge h, g. With n = 4, h = 1 and g = 2 the six indices are 5,
  // 2, 1 and 2, 5, 6.
  for (std::int32_t q = 0; q < written; q += 6) {
    const int h = out[q + 2], g = out[q + 1];
    EXPECT_LT(h, n);
    EXPECT_LT(g, n);
    EXPECT_EQ(out[q + 0], h + n);
    EXPECT_EQ(out[q + 3], g);
    EXPECT_EQ(out[q + 4], h + n);
    EXPECT_EQ(out[q + 5], g + n);
    // The smaller vertex goes first so that the expected sets need not care about direction. A set
    // also swallows duplicates, which is why callers that must notice them compare the index count
    // as well.
    edges.insert({std::min(h, g), std::max(h, g)});
  }
  EXPECT_EQ(out[written], 0xABCD);
  return edges;
}

TEST(StencilShadowTest, TheSilhouetteHoldsTheEdgesBetweenLitAndUnlitFaces) {
  struct Case {
    Vector4_s light;
    std::set<Edge> edges;
  };
  // With w = 1 the light is a position, with w = 0 a direction towards it. An edge counts when
  // exactly one of its two faces is lit. In the fourth case the faces y = 0 and x = 0 are lit;
  // their common edge {0, 3} lies between two lit faces and drops out, which leaves four. The
  // first two cases share one outline because it is the same line seen from either side.
  const Case cases[] = {
      // The three faces at the origin lit, the slanted one not.
      {{-10, -10, -10, 1}, {{1, 2}, {1, 3}, {2, 3}}},
      // Only the slanted face lit.
      {{10, 10, 10, 1}, {{1, 2}, {1, 3}, {2, 3}}},
      // Only the face x = 0 lit.
      {{-10, 0.2f, 0.2f, 1}, {{0, 2}, {0, 3}, {2, 3}}},
      // The faces x = 0 and y = 0 lit: four edges.
      {{-10, -10, 0.2f, 1}, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}},
      // A directional light from below lights the face z = 0 alone.
      {{0.1f, 0.1f, -1, 0}, {{0, 1}, {0, 2}, {1, 2}}},
  };
  StencilMesh_c mesh;
  ASSERT_TRUE(mesh.BuildStencilMesh(kTetrahedronIndices.data(), 12, kTetrahedron, 4, 3,
                                    StencilMesh_c::kMergeCoplanarFaces));
  EXPECT_EQ(mesh.GetEdges().Count(), 6);
  for (const Case& c : cases) {
    std::int32_t count = 0;
    EXPECT_EQ(silhouetteEdges(mesh, c.light, &count), c.edges) << c.light.x << " " << c.light.y;
    // Six indices for each expected edge: an edge written twice would vanish in the set but not
    // here.
    EXPECT_EQ(count, 6 * static_cast<std::int32_t>(c.edges.size()));
  }
}

TEST(StencilShadowTest, ASilhouetteStopsAtTheCapacity) {
  StencilMesh_c mesh;
  ASSERT_TRUE(mesh.BuildStencilMesh(kTetrahedronIndices.data(), 12, kTetrahedron, 4, 3,
                                    StencilMesh_c::kMergeCoplanarFaces));
  std::uint16_t out[16] = {};
  // This light gives four edges, 24 indices. Sixteen places hold two whole quads, so the result is
  // 12 and no quad is cut short.
  EXPECT_EQ(mesh.BuildSilhouette(out, 16, {-10, -10, 0.2f, 1}), 12);
}

TEST(StencilShadowTest, AnEdgeTraversedBothWaysNamesBothFaces) {
  // Eight triangles in ascending order; triangle 3 runs 10 -> 11 and
  // triangle 7 runs 11 -> 10.
  std::vector<std::uint16_t> indices;
  // The other six triangles take two vertices of their own, 20 + 2t and 21 + 2t, so 10 to 11 is
  // the one edge that two triangles have in common. The highest index is 21 + 2 * 6 = 33, within
  // the 40 vertices.
  for (std::uint16_t t = 0; t < 8; ++t) {
    const std::uint16_t a = static_cast<std::uint16_t>(20 + 2 * t),
                        b = static_cast<std::uint16_t>(21 + 2 * t);
    if (t == 3)
      indices.insert(indices.end(), {3, 10, 11});
    else if (t == 7)
      indices.insert(indices.end(), {7, 11, 10});
    else
      indices.insert(indices.end(), {t, a, b});
  }
  // The points lie on one line at different x, so no two coincide and no triangle has an area. The
  // edges can therefore come from the indices alone, with neither welding nor merging asked for.
  std::vector<float> positions(3 * 40);
  for (int v = 0; v < 40; ++v) positions[3 * v] = static_cast<float>(v);
  StencilMesh_c mesh;
  ASSERT_TRUE(mesh.BuildStencilMesh(indices.data(), 24, positions.data(), 40, 3, 0));
  std::vector<StencilEdge> shared;
  for (const StencilEdge& edge : mesh.GetEdges()) {
    if (edge.face0 != StencilEdge::kNoFace && edge.face1 != StencilEdge::kNoFace)
      shared.push_back(edge);
  }
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].face0, 3);
  EXPECT_EQ(shared[0].face1, 7);
  EXPECT_EQ(shared[0].vertex0, 10);
  EXPECT_EQ(shared[0].vertex1, 11);
  // The list is sorted by its faces; the open edges name their two vertices.
  for (std::int32_t i = 1; i < mesh.GetEdges().Count(); ++i) {
    const StencilEdge& a = mesh.GetEdges()[i - 1];
    const StencilEdge& b = mesh.GetEdges()[i];
    EXPECT_LE(std::make_pair(a.face0, a.face1), std::make_pair(b.face0, b.face1));
    // Triangle 7 runs its open edge from 10 to 7, yet the list names it 7, 10.
    EXPECT_LT(b.vertex0, b.vertex1);
  }
}

TEST(StencilShadowTest, WeldingJoinsDuplicatedVerticesIntoOneEdge) {
  // Two triangles of a folded quad whose shared edge uses copies of its two
  // vertices (4 and 5 are at the positions of 1 and 2).
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[] = {0, 1, 2, 3, 5, 4};
  struct Case {
    std::uint32_t flags;
    int edges;
    int shared;
  };
  // Without welding, 1 to 2 and 5 to 4 are unrelated, so two triangles give six open edges. With
  // it, 4 becomes 1 and 5 becomes 2, the second triangle runs 2 to 1, and the two meet in one
  // edge, leaving five.
  for (const Case& c : {Case{0, 6, 0}, Case{StencilMesh_c::kWeldVertices, 5, 1}}) {
    StencilMesh_c mesh;
    ASSERT_TRUE(mesh.BuildStencilMesh(indices, 6, positions, 6, 3, c.flags));
    int shared = 0;
    for (const StencilEdge& edge : mesh.GetEdges()) {
      if (edge.face0 != StencilEdge::kNoFace && edge.face1 != StencilEdge::kNoFace) {
        ++shared;
        // The shared edge goes by the first copies, 1 and 2, not by 4 and 5.
        EXPECT_EQ(edge.vertex0, 1);
        EXPECT_EQ(edge.vertex1, 2);
      }
    }
    EXPECT_EQ(mesh.GetEdges().Count(), c.edges) << c.flags;
    EXPECT_EQ(shared, c.shared) << c.flags;
  }
}

TEST(StencilShadowTest, CoplanarTrianglesShareAFaceWithoutAnEdgeBetweenThem) {
  // A flat square of two triangles: only its four outer edges are kept.
  const float positions[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  StencilMesh_c mesh;
  ASSERT_TRUE(
      mesh.BuildStencilMesh(indices, 6, positions, 4, 3, StencilMesh_c::kMergeCoplanarFaces));
  // The square has five distinct edges; the diagonal from 0 to 2 lies between two triangles of one
  // plane, could never be an outline, and is dropped.
  EXPECT_EQ(mesh.GetEdges().Count(), 4);
  // The sum equals kNoFace when the smaller index is 0 and the larger one is kNoFace. That means
  // the merged face 0 on one side and nothing on the other, in whichever slot each one sits.
  for (const StencilEdge& edge : mesh.GetEdges())
    EXPECT_EQ(std::min(edge.face0, edge.face1) * 0x10000 + std::max(edge.face0, edge.face1),
              StencilEdge::kNoFace);
}

TEST(StencilShadowTest, AnOpenMeshCastsAClosedVolumeFromItsLitSide) {
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[] = {0, 1, 2};
  StencilMesh_c mesh;
  ASSERT_TRUE(
      mesh.BuildStencilMesh(indices, 3, positions, 3, 3, StencilMesh_c::kMergeCoplanarFaces));
  const std::set<Edge> all = {{0, 1}, {0, 2}, {1, 2}};
  // The triangle faces +z. A missing neighbour counts as unlit, so from the front each of the
  // three edges is an outline, while from behind nothing is lit and nothing is cast.
  EXPECT_EQ(silhouetteEdges(mesh, {0.2f, 0.2f, 5, 1}), all);
  EXPECT_TRUE(silhouetteEdges(mesh, {0.2f, 0.2f, -5, 1}).empty());
}

TEST(StencilShadowTest, BadTriangleListsAreRefused) {
  // Four vertices allow the indices 0 to 3, so 4 is the first one out of range.
  const std::uint16_t outOfRange[] = {0, 1, 4};
  StencilMesh_c mesh;
  EXPECT_FALSE(mesh.BuildStencilMesh(outOfRange, 3, kTetrahedron, 4, 3, 0));
  EXPECT_EQ(mesh.GetEdges().Count(), 0);
  // The index list is valid this time, so the refusal can come only from the vertex count, one
  // above the limit.
  std::vector<float> many(3 * (StencilMesh_c::kMaxVertices + 1));
  EXPECT_FALSE(mesh.BuildStencilMesh(kTetrahedronIndices.data(), 12, many.data(),
                                     StencilMesh_c::kMaxVertices + 1, 3, 0));
  std::uint16_t out[6];
  // After a refused build the mesh stays empty, and asking it for a silhouette yields 0 indices.
  EXPECT_EQ(mesh.BuildSilhouette(out, 6, {1, 1, 1, 1}), 0);
}

// A loaded mesh: the box's four vertices per face are welded into its eight
// corners, so that lit from beyond one face the silhouette is that face's
// outline, from either vertex layout.
TEST(StencilShadowTest, AMeshBuildsItsStencilMeshFromItsBuffers) {
  // Declared first and so destroyed last: the meshes below are loaded with this graphics system in
  // place and go away before it does.
  NullGraphics systems;
  vorskmesh::MeshTable withNormals = vorskmesh::makeBox(1, 1, 1, "crate");
  vorskmesh::MeshTable positionsOnly = withNormals;
  // Dropping the normals and texture coordinates is what turns the same box into the one-stream
  // layout.
  positionsOnly.normals.clear();
  positionsOnly.texCoords.clear();
  vorskmesh::MeshTable strip = vorskmesh::makeStrip("crate");
  const MaterialSet_t materials;
  struct Case {
    const char* what;
    const vorskmesh::MeshTable& table;
    bool builds;
  } const cases[] = {{"two streams", withNormals, true},
                     {"one stream", positionsOnly, true},
                     {"a triangle strip", strip, false}};
  for (const Case& c : cases) {
    const std::string bytes = vorskmesh::writeMesh(c.table);
    MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    BinaryReader_c reader(&stream, kLittleEndian);
    Mesh_c mesh;
    ASSERT_TRUE(mesh.LoadFromStream("Crate.qvlmesh", reader, &materials)) << c.what;
    StencilMesh_c stencil;
    ASSERT_EQ(stencil.BuildFromMesh(&mesh), c.builds) << c.what;
    if (!c.builds) {
      EXPECT_EQ(stencil.GetEdges().Count(), 0) << c.what;
      continue;
    }
    EXPECT_EQ(stencil.GetVertexCount(), static_cast<std::uint32_t>(mesh.GetVertexCount())) << c.what;
    // Two triangles on each of the six sides. No coplanar merging takes place here, or there would
    // be 6 planes and the diagonals would be missing from the edges.
    EXPECT_EQ(stencil.GetPlanes().Count(), 12) << c.what;
    // Twelve sides and a diagonal on each face, each shared by two faces.
    ASSERT_EQ(stencil.GetEdges().Count(), 18) << c.what;
    for (const StencilEdge& edge : stencil.GetEdges()) {
      EXPECT_NE(edge.face0, StencilEdge::kNoFace) << c.what;
      EXPECT_NE(edge.face1, StencilEdge::kNoFace) << c.what;
    }
    // The planes come from skinned records, here the positions times 100
    // with the triangles in the order the faces are numbered in.
    const std::int32_t n = mesh.GetVertexCount();
    // Eight shorts per vertex: two runs of n records with four shorts each. Both runs get the same
    // position, and the fourth short stays 0 because nothing is drawn from these records.
    std::vector<std::int16_t> records(8 * n, 0);
    for (std::int32_t v = 0; v < n; ++v) {
      for (int k = 0; k < 3; ++k) {
        records[4 * v + k] = records[4 * (n + v) + k] =
            static_cast<std::int16_t>(c.table.positions[3 * v + k] * 100);
      }
    }
    std::vector<std::array<std::uint16_t, 3>> sorted;
    for (std::size_t i = 0; i < c.table.indices.size(); i += 3) {
      sorted.push_back({static_cast<std::uint16_t>(c.table.indices[i]),
                        static_cast<std::uint16_t>(c.table.indices[i + 1]),
                        static_cast<std::uint16_t>(c.table.indices[i + 2])});
    }
    std::sort(sorted.begin(), sorted.end());
    // The scale 0.01 undoes the factor of 100 in the records, so the planes end up in the box's
    // own units, the ones the lights below are given in.
    AffineMatrix_s world;
    for (int k = 0; k < 3; ++k) world.m[k][k] = 0.01f;
    // The arrays of three lie back to back, so the pointer to the first reads as a flat list of 36
    // indices. No vertex buffer is passed, since only the planes are wanted.
    stencil.UpdateFromSkin(world, sorted[0].data(), 36, nullptr, records.data());
    // Both lights stand in front of the same side, so their silhouettes agree. That side's
    // diagonal lies between two lit triangles and drops out, leaving 4 outline edges of 6 indices,
    // 24 in all.
    std::int32_t count = 0;
    EXPECT_EQ(silhouetteEdges(stencil, {10, 0.1f, 0.2f, 1}, &count),
              silhouetteEdges(stencil, {10, -0.1f, -0.2f, 1}))
        << c.what;
    EXPECT_EQ(count, 24) << c.what;
  }
  StencilMesh_c none;
  EXPECT_FALSE(none.BuildFromMesh(nullptr));
}

// Brings up the configuration and then a graphics system on a null device, so vertex buffers can
// be created and locked without a real one. TearDown goes the other way: graphics first, then the
// configuration, which the test owns through a plain pointer and deletes itself.
class SkinnedStencilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
  }
  void TearDown() override {
    graphics.reset();
    config->Shutdown();
    delete config;
  }
  ConfigSystem_c* config = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
};

// The tetrahedron reordered for CPU skinning (its corners on bones 3, 1, 2
// and 0, so that each bone places one), skinned in the identity pose and
// placed by a world matrix of the quantisation's inverse scale and a shift:
// its silhouettes are those of the float mesh at that place.
TEST_F(SkinnedStencilTest, PlanesFromSkinnedPositionsBelongToTheirFaces) {
  std::vector<CpuSkinInputVertex_s> vertices;
  const std::uint8_t bones[] = {3, 1, 2, 0};
  for (int v = 0; v < 4; ++v)
    vertices.push_back({{kTetrahedron[3 * v], kTetrahedron[3 * v + 1], kTetrahedron[3 * v + 2]},
                        {bones[v], 0, 0, 0},
                        {1, 0, 0, 0}});
  // Copied because the build renumbers the list it is given, and the shared constant must keep its
  // order for the other tests.
  std::vector<std::uint16_t> indices = kTetrahedronIndices, remap;
  CpuSkinData data;
  ASSERT_TRUE(BuildCpuSkinData(indices.data(), 12, vertices.data(), 4, remap, data));
  // Vertices are put in order of their bone: corner 3 on bone 0 comes first and corner 0 on bone 3
  // last. The table is its own inverse, so it reads the same from old to new and from new to old.
  ASSERT_EQ(remap, (std::vector<std::uint16_t>{3, 1, 2, 0}));

  StencilMesh_c mesh;
  // The stride is counted in floats: three for the position, one for the four bone bytes and four
  // for the weights make 8, where a plain position list has 3.
  ASSERT_TRUE(mesh.BuildStencilMesh(indices.data(), 12, vertices[0].position, 4, 8,
                                    StencilMesh_c::kWeldVertices));
  VertexBuffer_c* buffer = GraphicsSystem_c::GetResourceInterface()->CreateVertexBuffer(nullptr);
  // Eight vertices of 8 bytes: the four skinned ones and their four copies, with four shorts in
  // each.
  ASSERT_TRUE(buffer->Create(8, 8, false));
  auto* records = static_cast<std::int16_t*>(buffer->Lock(0, buffer->GetSize()));
  ASSERT_NE(records, nullptr);
  const std::vector<Matrix44_s> pose(4);
  SkinVertices(data, records, pose.data(), 4);
  AffineMatrix_s world;
  // Skinning writes positions multiplied by the scale, so the inverse brings them back to size
  // one. Row 3 of the matrix holds the shift.
  for (int k = 0; k < 3; ++k) world.m[k][k] = data.invScale;
  world.m[3][0] = 5;
  mesh.UpdateFromSkin(world, data.triangles.data(),
                      static_cast<std::int32_t>(data.triangles.size()), buffer, records);
  buffer->Unlock();
  EXPECT_EQ(mesh.GetVertexBuffer(), buffer);
  buffer->Release();

  // In output order the corners 0, 1, 2, 3 are vertices 3, 1, 2, 0.
  const std::set<Edge> slanted = {{0, 1}, {0, 2}, {1, 2}};
  const std::set<Edge> sideX = {{0, 2}, {0, 3}, {2, 3}};
  // The mesh stands at x = 5, so the two point lights move with it. The directional one below
  // stays as it is, because a shift does not change a direction.
  EXPECT_EQ(silhouetteEdges(mesh, {10 + 5, 10, 10, 1}), slanted);
  EXPECT_EQ(silhouetteEdges(mesh, {-10 + 5, 0.2f, 0.2f, 1}), sideX);
  EXPECT_EQ(silhouetteEdges(mesh, {-1, 0.1f, 0.1f, 0}), sideX);
}

// Writes down the calls of a replayed frame that the stencil passes make.
class CallLog : public RenderInterface_c {
 public:
  // Labels for programs and buffers, looked up during the replay. They can therefore be added
  // after a frame was recorded, as long as it has not been replayed.
  std::map<const void*, std::string> names;
  std::vector<std::string> calls;

  // A program without a label is logged as "program " with nothing after it, so a stray one still
  // breaks a comparison.
  void BindShaderProgram(ShaderProgram_c* program) override {
    calls.push_back("program " + names[program]);
  }
  void SetColourMask(std::int32_t mask) override { log("colour mask", mask); }
  void SetStencilMode(std::int32_t mode) override { log("stencil", mode); }
  // The flag reaches the log as a number, so "z writes 0" means they were turned off.
  void SetZWrites(bool enable) override { log("z writes", enable); }
  void SetAlphaBlend(bool enable) override { log("blend", enable); }
  // A tetrahedron with three silhouette edges reads "volume 8 18": its four vertices twice over,
  // and three quads of six indices.
  void DrawIndexedPrimitives(std::int32_t, std::int32_t, std::int32_t vertexCount, std::int32_t,
                             std::int32_t indexCount) override {
    calls.push_back("volume " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
  }
  void DrawPrimitives(std::int32_t, std::int32_t) override { calls.push_back("full screen"); }
  void PushMarker(const char* text) override { calls.push_back(std::string("marker ") + text); }
  // Only the buffers the test named.
  void BindVertexBuffer(std::int32_t, VertexBuffer_c* buffer, std::int32_t) override {
    // count, unlike the subscript, adds no entry for an unknown buffer, so the full-screen quad's
    // own buffer stays out of the log.
    if (names.count(buffer)) calls.push_back("vertices " + names[buffer]);
  }

 private:
  void log(const char* call, std::int32_t value) {
    calls.push_back(std::string(call) + " " + std::to_string(value));
  }
};

// Puts stand-alone shadow passes on record. SetUp fills the shared shadow resources with labelled
// programs and opens a scene, meshAt places stencil meshes, a shadow records its commands, and
// replay() turns them into strings. Nobody hands the meshes to the shadow: it finds them itself,
// so whatever a test leaves in objects takes part in the pass.
class StencilShadowRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The full-screen quad's vertex format is found by its name in the
    // resource system.
    systems = std::make_unique<NullGraphics>();
    recorder = systems->recorder;
    StencilShadowResources& resources = StencilShadowResources::Get();
    const std::pair<ShaderProgram_c**, const char*> programs[] = {
        {&resources.extrudeProgram, "extrude"},
        {&resources.extrudeDirProgram, "extrude dir"},
        {&resources.pointLightProgram, "point light"},
        {&resources.dirLightProgram, "dir light"}};
    // The resources are shared beyond a single test, so what is put in here has to be taken out
    // again by the Release in TearDown.
    for (int i = 0; i < 4; ++i) {
      *programs[i].first = new D3DShaderProgram_c(10 + i, 20 + i);
      (*programs[i].first)->AddRef();
      log.names[*programs[i].first] = programs[i].second;
    }
    // Four shorts, the layout of the skinned records; the fourth one tells a vertex from its
    // extruded copy.
    const VertexElementRecord_s position[] = {{kUsagePosition, 0, kElementShort, 4}};
    resources.declaration = systems->graphics->GetVertexDeclaration(1, position);
    recorder->BeginScene(true);
  }
  // Goes from user to used: recorded commands refer to programs and buffers, the objects'
  // components hold buffers, and the graphics system that made them goes last.
  void TearDown() override {
    recorder->ResetCommands();
    StencilShadowResources::Get().Release();
    objects.clear();
    systems.reset();
  }
  // An object whose stencil mesh is the tetrahedron (100 units a side) at x.
  void meshAt(float x) {
    objects.push_back(std::make_unique<Object_c>());
    auto* mesh = static_cast<StencilMesh_c*>(
        objects.back()->AddComponent(StencilMesh_c::Pool_t::Instance().GetTypeId()));
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->BuildStencilMesh(kTetrahedronIndices.data(), 12, kTetrahedron, 4, 3, 0));
    VertexBuffer_c* buffer = systems->graphics->CreateVertexBuffer(nullptr);
    ASSERT_TRUE(buffer->Create(8, 8, false));
    std::vector<std::int16_t> records(32, 0);
    for (int v = 0; v < 4; ++v) {
      for (int c = 0; c < 3; ++c) {
        const auto value = static_cast<std::int16_t>(kTetrahedron[3 * v + c] * 100);
        records[4 * v + c] = records[4 * (4 + v) + c] = value;
      }
      // Marks the second run as the copies; the first run keeps 0. The two are otherwise
      // identical, so this is all that sets an extruded vertex apart.
      records[4 * (4 + v) + 3] = 1;
    }
    AffineMatrix_s world;
    for (int k = 0; k < 3; ++k) world.m[k][k] = 0.01f;
    world.m[3][0] = x;
    mesh->UpdateFromSkin(world, kTetrahedronIndices.data(), 12, buffer, records.data());
    // Gives up the reference from the creation. The shadow pass draws from this buffer later on,
    // so the mesh has to hold it by then.
    buffer->Release();
  }
  // Rewinds the list and plays it into the log from the start. The log is not emptied first, so a
  // test that replays twice has to clear calls in between.
  std::vector<std::string> replay() {
    RenderCommandList_c& list = *recorder->GetCommandList();
    list.SetReadPosition(0);
    ReplayStats_s stats;
    replayCommandList(list, log, stats);
    return log.calls;
  }

  std::unique_ptr<NullGraphics> systems;
  RenderInterface_c* recorder = nullptr;
  std::vector<std::unique_ptr<Object_c>> objects;
  CallLog log;
};

TEST_F(StencilShadowRenderTest, VolumesCountInTheStencilThenTheLightAddsWhereItIsZero) {
  meshAt(0);
  meshAt(50);  // beyond the point light's range
  StencilShadow_c shadow;
  StencilShadowLight_s light;
  // Only the face x = 0 sees this light, hence three edges and 18 indices. The mesh at 0 is 5 away
  // and within the range of 10; the one at 50 is 55 away and leaves no volume in the list.
  light.vector = {-5, 0.2f, 0.2f, 1};
  light.range = 10;
  shadow.RenderForLight(light);
  const std::vector<std::string> expected = {"program extrude",     "blend 1",        "z writes 0",
                                             "colour mask 0",       "stencil 2",      "volume 8 18",
                                             "program point light", "colour mask 15", "stencil 4",
                                             "full screen",         "stencil 0"};
  // The order matters: with the colour mask at 0 the volumes leave no trace in the picture, only
  // in the stencil, and the mask must be back at 15 before the full-screen light can show.
  EXPECT_EQ(replay(), expected);
  // The mode must not stay on, or it would affect whatever is drawn after the shadow.
  EXPECT_EQ(recorder->GetStencilMode(), kStencilOff);
}

TEST_F(StencilShadowRenderTest, TheDirectionalLightDrawsEveryMesh) {
  meshAt(0);
  meshAt(50);
  StencilShadow_c shadow;
  StencilShadowLight_s light;
  // With w = 0 there is no position to measure a range from, so the mesh at 50 casts a volume as
  // well. The light itself is still drawn once, after both.
  light.vector = {-1, 0.1f, 0.1f, 0};
  shadow.RenderForLight(light);
  const std::vector<std::string> calls = replay();
  EXPECT_EQ(calls.front(), "program extrude dir");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "volume 8 18"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "program dir light"), 1);
}

TEST_F(StencilShadowRenderTest, AShadowDrawsForItsOwnersPointLightOrElseForTheSun) {
  meshAt(0);
  objects.push_back(std::make_unique<Object_c>());
  Object_c& lamp = *objects.back();
  auto* point = static_cast<PointLight_c*>(
      lamp.AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
  auto* onLamp = static_cast<StencilShadow_c*>(
      lamp.AddComponent(StencilShadow_c::Pool_t::Instance().GetTypeId()));
  ASSERT_NE(point, nullptr);
  ASSERT_NE(onLamp, nullptr);
  point->SetPosition({-5, 0.2f, 0.2f});
  point->radius = 1;  // the mesh is out of its reach
  // Render takes its light from the point light on the same object. No volume is in reach, but the
  // light pass must run all the same, or a lamp with nothing near it would give no light.
  onLamp->Render();
  std::vector<std::string> calls = replay();
  EXPECT_EQ(calls.front(), "program extrude");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "volume 8 18"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "program point light"), 1);

  // Both the log and the command list still hold the lamp's pass; without this the second replay
  // would begin with it.
  log.calls.clear();
  recorder->ResetCommands();
  recorder->BeginScene(true);
  // This shadow belongs to no object and so has no point light beside it, which makes it fall back
  // to the directional light.
  StencilShadow_c forTheSun;
  forTheSun.Render();
  calls = replay();
  EXPECT_EQ(calls.front(), "program extrude dir");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "volume 8 18"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "program dir light"), 1);
}

TEST_F(StencilShadowRenderTest, NothingIsDrawnWithoutTheResources) {
  meshAt(0);
  // TearDown releases the resources a second time, so Release has to cope with being called when
  // they are already gone.
  StencilShadowResources::Get().Release();
  StencilShadow_c shadow;
  shadow.RenderForLight({});
  EXPECT_TRUE(replay().empty());
}

// A skeleton instance in the pose the test gives it.
class PosedInstance : public FakeInstance {
 public:
  // Replaces the whole matrix list with a single entry, which is enough for vertices that follow
  // bone 0 alone.
  void Pose(const Matrix44_s& bone) {
    m_skinMatrices.Clear();
    m_skinMatrices.PushBack(bone);
  }
};

// Makes skeleton instances of the posed kind, which is what permits the cast to PosedInstance in
// unitAt. The loaders return null because the test needs no skeleton or animation files.
class PosedAnimation : public AnimationSystem_c {
 public:
  Skeleton_c* CreateSkeleton(const char*) override { return nullptr; }
  Skeleton_c* LoadSkeleton(const char*) override { return nullptr; }
  Animation_c* LoadAnimation(const char*) override { return nullptr; }
  SkeletonInstance_c* CreateSkeletonInstance() override { return new PosedInstance(); }
};

// A deferred view whose frame is the scene pass with its lighting pass.
class DeferredView : public RenderView_c {
 public:
  // The deferred flag and the sizes are set before the calls below, which take no sizes of their
  // own. The quarter sizes follow from the full ones: 320 / 4 = 80 and 240 / 4 = 60. The view
  // takes its own reference to each program before it keeps the pointer.
  DeferredView(ShaderProgram_c* clearLight, ShaderProgram_c* compositeLight) {
    m_deferred = true;
    m_width = 320;
    m_height = 240;
    m_quarterWidth = 80;
    m_quarterHeight = 60;
    Init(false);
    CreateTargets();
    BuildScreenQuads();
    CreatePostResources();
    clearLight->AddRef();
    compositeLight->AddRef();
    m_clearLightProgram = clearLight;
    m_compositeLightProgram = compositeLight;
  }
  // Cuts the frame down to the lighting settings and the scene pass, so the log holds nothing from
  // other passes.
  void RenderFrame() override {
    ApplyLightingConfig();
    ScenePass(camera.GetView());
  }
  Camera_c camera;
};

// Extends the shadow fixture to a whole lighting pass: unitAt builds objects that are skinned
// during the frame, and lightAt builds objects that carry a shadow with or without a lamp. The
// vertex records are not written by hand here but by the skinning itself.
class DeferredStencilFrameTest : public StencilShadowRenderTest {
 protected:
  void SetUp() override {
    StencilShadowRenderTest::SetUp();
    // Discards the scene the base class opened, because the view records a frame of its own.
    recorder->ResetCommands();
    animation.Init();
  }
  // A unit at x: the tetrahedron on bone 0, CPU-skinned into its stencil
  // mesh, on an object whose renderable carries the posed skeleton.
  CpuSkinInstance_c* unitAt(float x) {
    skinData.push_back(std::make_unique<CpuSkinData>());
    CpuSkinData& data = *skinData.back();
    std::vector<CpuSkinInputVertex_s> vertices;
    for (int v = 0; v < 4; ++v)
      vertices.push_back({{kTetrahedron[3 * v], kTetrahedron[3 * v + 1], kTetrahedron[3 * v + 2]},
                          {0, 0, 0, 0},
                          {1, 0, 0, 0}});
    std::vector<std::uint16_t> indices = kTetrahedronIndices, remap;
    EXPECT_TRUE(BuildCpuSkinData(indices.data(), 12, vertices.data(), 4, remap, data));

    auto* object = new GameObject_c();
    objects.emplace_back(object);
    auto add = [object](int typeId) { return object->AddComponent(typeId); };
    auto* renderable = static_cast<RenderableComponent_c*>(
        add(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
    auto* skeleton =
        static_cast<SkeletonComponent_c*>(add(SkeletonComponent_c::Pool_t::Instance().GetTypeId()));
    auto* skin =
        static_cast<CpuSkinInstance_c*>(add(CpuSkinInstance_c::Pool_t::Instance().GetTypeId()));
    auto* stencil = static_cast<StencilMesh_c*>(add(StencilMesh_c::Pool_t::Instance().GetTypeId()));
    EXPECT_TRUE(renderable && skeleton && skin && stencil);
    // A failed EXPECT goes on, and the lines below use all four components; the caller checks the
    // result for null.
    if (!renderable || !skeleton || !skin || !stencil) return nullptr;
    object->InitialiseComponents();
    // The instance has to exist before it can be posed, and it is posed before the frame skins
    // anything.
    skeleton->CreateInstance();
    Matrix44_s lifted;
    // Half a unit up, so the skinned vertices differ from the ones at rest.
    lifted.m[3][1] = 0.5f;
    static_cast<PosedInstance*>(skeleton->GetInstance())->Pose(lifted);
    renderable->SetSkeleton(skeleton);
    object->GetTransform()->SetPosition({x, 0, 0});
    // The skinned shorts are positions multiplied by the scale, so the object's own transform has
    // to carry the inverse, or the unit would be drawn at its quantised size.
    object->GetTransform()->SetScale({data.invScale, data.invScale, data.invScale});
    EXPECT_TRUE(stencil->BuildStencilMesh(indices.data(), 12, vertices[0].position, 4, 8, 0));
    skin->SetSkinData(&data);
    return skin;
  }
  // An object with a stencil shadow, and a point light when lamp is set.
  void lightAt(const Vector3_s* lamp) {
    objects.push_back(std::make_unique<Object_c>());
    Object_c& object = *objects.back();
    if (lamp) {
      auto* point = static_cast<PointLight_c*>(
          object.AddComponent(PointLightingComponentPool_c::Instance().GetTypeId()));
      ASSERT_NE(point, nullptr);
      point->SetPosition(*lamp);
      // Far enough for the unit at 0, which is about 5 away from the lamp, but not for the one at
      // 50.
      point->radius = 10;
    }
    ASSERT_NE(object.AddComponent(StencilShadow_c::Pool_t::Instance().GetTypeId()), nullptr);
  }

  PosedAnimation animation;
  // The skin instances are given plain pointers to these. Holding each one by unique_ptr keeps its
  // address when the vector grows, and as a member the vector outlives the objects, which TearDown
  // clears.
  std::vector<std::unique_ptr<CpuSkinData>> skinData;
};

// Within the lighting pass, after the ambient and directional light, every
// unit is skinned for this frame, then each stencil shadow counts the volumes
// of the units in its light's range into the stencil and adds its light
// where the count is 0; the composite follows with the stencil off.
TEST_F(DeferredStencilFrameTest, TheLightingPassSkinsThenDrawsEachLightsVolumesThenTheLight) {
  D3DShaderProgram_c* clearLight = new D3DShaderProgram_c(30, 31);
  D3DShaderProgram_c* compositeLight = new D3DShaderProgram_c(32, 33);
  log.names[clearLight] = "clear light";
  log.names[compositeLight] = "composite light";
  DeferredView view(clearLight, compositeLight);
  CpuSkinInstance_c* nearUnit = unitAt(0);
  CpuSkinInstance_c* farUnit = unitAt(50);  // beyond the lamp's range
  ASSERT_TRUE(nearUnit && farUnit);
  const Vector3_s lamp = {-5, 0.7f, 0.2f};
  lightAt(&lamp);
  // With no point light on its object this shadow uses the directional light, which has no range,
  // so its pass draws both units. It is added second, and its pass is expected second.
  lightAt(nullptr);  // the sun's

  view.RenderFrame();
  ASSERT_NE(nearUnit->GetVertexBuffer(), nullptr);
  // The buffers are known only once the frame has skinned the units, so they get their labels
  // here, between recording and replay.
  log.names[nearUnit->GetVertexBuffer()] = "near";
  log.names[farUnit->GetVertexBuffer()] = "far";
  // The volumes bind the buffers each unit was skinned into this frame.
  const std::vector<std::string> expected = {"marker Scene render",
                                             "marker Lighting",
                                             "program clear light",
                                             "z writes 0",
                                             "full screen",
                                             "program extrude",
                                             "blend 1",
                                             "colour mask 0",
                                             "stencil 2",
                                             "vertices near",
                                             "volume 8 24",
                                             "program point light",
                                             "colour mask 15",
                                             "stencil 4",
                                             "full screen",
                                             "stencil 0",
                                             "program extrude dir",
                                             "colour mask 0",
                                             "stencil 2",
                                             "vertices near",
                                             "volume 8 18",
                                             "vertices far",
                                             "volume 8 18",
                                             "program dir light",
                                             "colour mask 15",
                                             "stencil 4",
                                             "full screen",
                                             "stencil 0",
                                             "marker Deferred composite",
                                             "program composite light",
                                             "blend 0",
                                             "full screen",
                                             "marker Transparent pass"};
  // A state already in force does not show up again: the depth writes went off for the first
  // full-screen draw and blending came on for the lamp, so neither is listed for the sun. The
  // colour mask and the stencil mode do return, because each light's own pass changes them in
  // between.
  EXPECT_EQ(replay(), expected);
  // The composite and the transparent pass follow the last light, and a stencil mode still on
  // would affect them.
  EXPECT_EQ(recorder->GetStencilMode(), kStencilOff);
}

}  // namespace
}  // namespace qvl
