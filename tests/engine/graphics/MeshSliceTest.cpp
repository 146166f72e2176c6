/*
 * Checks cutting triangle meshes with a plane, at two levels. The first tests hand small vertex
 * arrays to MeshSlicer_c and read the raw result back, with SectionCapBuilder_c gathering the
 * points where edges cross the plane. The fixture tests then run SliceMesh on meshes that were
 * serialised and loaded on a null graphics device, and pass the outline gathered by that cut to
 * BuildCapMesh. An outline is initialised with its plane first, then filled by the slice, and then
 * turned into a cap.
 */
#include "engine/graphics/MeshSlicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SectionCapBuilder.h"
#include "engine/graphics/SectionCapMesh.h"
#include "engine/graphics/SliceMesh.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/VertexDeclaration.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tools/vorsk-mesh/MeshWriter.h"
#include "tools/vorsk-mesh/Shapes.h"

namespace qvl {
namespace {

// A declaration without device: position, normal, texture coordinates and
// one float of a usage the slicer does not interpolate.
class TestDeclaration : public VertexDeclaration_c {
 public:
  // The elements mirror Vertex field by field, 12 + 12 + 8 + 4 = 36 bytes, so a change to one has
  // to be made in the other. Commit() is virtual, but called from this constructor it resolves to
  // the override below.
  TestDeclaration() {
    AddElement(0, kUsagePosition, kElementFloat, 3);
    AddElement(0, kUsageNormal, kElementFloat, 3);
    AddElement(0, kUsageTexCoord, kElementFloat, 2);
    AddElement(0, kUsageNone, kElementFloat, 1);
    Commit();
  }
  int GetTypeIndex() const override { return 0; }
  bool Commit() override {
    FillFirstElementOfUsage();
    return true;
  }
};

// One vertex as the slicer gets it: raw bytes described by TestDeclaration. Field order therefore
// matters, and padding would shift the fields away from their elements, which the size check below
// guards against.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float extra;
};
static_assert(sizeof(Vertex) == 36);

// Geometry of vertices at (x, y, 0) with normal (0, 0, 2), uv = (x, y) and
// extra 9; the plane x = 0.5 keeps x <= 0.5.
struct Geometry {
  TestDeclaration declaration;
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  SliceSource_s source;

  // Returns the index of the new vertex, for use in item(). The index is 16 bits wide, like the
  // source's index array.
  std::uint16_t vertex(float x, float y) {
    // The normal has length 2 so that a renormalised result (1) can be told from a merely
    // interpolated one (2). Since uv repeats x and y, interpolated texture coordinates can be
    // checked against the cut position.
    vertices.push_back({{x, y, 0.0f}, {0.0f, 0.0f, 2.0f}, {x, y}, 9.0f});
    return static_cast<std::uint16_t>(vertices.size() - 1);
  }
  // Appends the indices and an item that covers them. The item's vertex range is 0 up to the
  // vertices added so far, so add the vertices an item uses before calling this.
  void item(std::initializer_list<std::uint16_t> triangleIndices, std::uint32_t flags = 0) {
    SliceItem_s item;
    item.startIndex = static_cast<std::int32_t>(indices.size());
    item.indexCount = static_cast<std::int32_t>(triangleIndices.size());
    item.minVertexIndex = 0;
    item.vertexCount = static_cast<std::int32_t>(vertices.size());
    item.flags = flags;
    indices.insert(indices.end(), triangleIndices);
    source.items.push_back(item);
  }
  // Refreshes the pointers and counts on each call, because vertex() and item() can make the
  // vectors reallocate. Adding geometry after the call may leave the returned source pointing at
  // freed storage, so call it again for each slice.
  const SliceSource_s& Source() {
    source.declaration = &declaration;
    source.vertices = reinterpret_cast<const std::uint8_t*>(vertices.data());
    source.vertexCount = static_cast<std::int32_t>(vertices.size());
    source.indices = indices.data();
    source.indexCount = static_cast<std::int32_t>(indices.size());
    return source;
  }
};

const SlicePlane_s kPlane{1.0f, 0.0f, 0.0f, -0.5f};

// Copies one vertex out of the result's byte array, which has the same 36-byte layout as the
// source. The index is not checked and must be below the result's vertex count.
Vertex outputVertex(const SliceResult_s& result, std::int32_t index) {
  Vertex v;
  std::memcpy(&v, result.vertices.data() + index * sizeof(Vertex), sizeof v);
  return v;
}

TEST(MeshSliceTest, KeptTrianglesKeepTheirIndicesAndCutOnesBecomeFans) {
  Geometry g;
  // The vertices get the indices 0 to 3 in this order; only far, at x = 1, lies on the removed
  // side.
  const auto a = g.vertex(0, 0), b = g.vertex(0.2f, 0), c = g.vertex(0, 1), far = g.vertex(1, 0);
  g.item({c, a, b, a, far, c});
  MeshSlicer_c slicer;
  SliceResult_s result;
  const char* reason = nullptr;
  ASSERT_TRUE(slicer.Slice(g.Source(), kPlane, nullptr, result, reason)) << reason;
  // The kept triangle, then the quad left of (a, far, c) as two fan
  // triangles over two new vertices.
  ASSERT_EQ(result.indices.size(), 9u);
  EXPECT_EQ(std::vector<std::uint16_t>(result.indices.begin(), result.indices.begin() + 3),
            (std::vector<std::uint16_t>{c, a, b}));
  // Four source vertices plus the two crossings, (0.5, 0) on the edge from a to far and (0.5, 0.5)
  // on the edge from far to c. Index 4 is thus the first new vertex.
  EXPECT_EQ(result.vertexCount, 6);
  const Vertex cut = outputVertex(result, 4);
  EXPECT_FLOAT_EQ(cut.position[0], 0.5f);
  EXPECT_FLOAT_EQ(cut.uv[0], 0.5f);
  EXPECT_FLOAT_EQ(cut.normal[2], 1.0f);  // renormalised
  EXPECT_FLOAT_EQ(cut.extra, 0.0f);     // not interpolated: zero
  // Goes through the indices, not the vertex array, because the count of 6 still includes far at x
  // = 1; what matters is that no triangle refers to it.
  for (std::size_t i = 3; i < result.indices.size(); ++i) {
    const Vertex v = outputVertex(result, result.indices[i]);
    EXPECT_LE(v.position[0], 0.5f);
  }
  ASSERT_EQ(result.items.size(), 1u);
  EXPECT_EQ(result.items[0].indexCount, 9);
  EXPECT_EQ(result.items[0].vertexCount, 6);
}

TEST(MeshSliceTest, RemovedTrianglesAndEmptyItemsGoAndShadowCopiesFollow) {
  Geometry g;
  const auto a = g.vertex(0, 0), b = g.vertex(0.2f, 0), c = g.vertex(0, 1);
  const auto d = g.vertex(1, 0), e = g.vertex(2, 0), f = g.vertex(1, 1);
  g.item({a, b, c});
  g.item({d, e, f});
  // item() appends a second set of indices, so in the source this copy starts at index 6 while the
  // item it repeats starts at 0. In the result both must start at the same index, which shows that
  // the copy takes over the range of its cut original.
  g.item({a, b, c}, MeshSlicer_c::kShadowCopyFlags);
  g.item({d, e, f}, MeshSlicer_c::kShadowCopyFlags);
  MeshSlicer_c slicer;
  SliceResult_s result;
  const char* reason = nullptr;
  ASSERT_TRUE(slicer.Slice(g.Source(), kPlane, nullptr, result, reason)) << reason;
  // Items two and four have x >= 1 throughout, so they lose their triangles and are dropped,
  // leaving one item and one shadow copy.
  ASSERT_EQ(result.items.size(), 2u);
  EXPECT_EQ(result.items[0].flags, 0u);
  EXPECT_EQ(result.items[1].flags, MeshSlicer_c::kShadowCopyFlags);
  EXPECT_EQ(result.items[1].startIndex, result.items[0].startIndex);
  EXPECT_EQ(result.items[1].indexCount, 3);
  EXPECT_EQ(result.items[1].vertexCount, result.items[0].vertexCount);

  // Nothing left, or no plane at all, is refused.
  Geometry gone;
  // The braced vertex() calls run before the body of item(), so the item's vertex count already
  // includes the three new vertices.
  gone.item({gone.vertex(1, 0), gone.vertex(2, 0), gone.vertex(1, 1)});
  EXPECT_FALSE(slicer.Slice(gone.Source(), kPlane, nullptr, result, reason));
  EXPECT_FALSE(slicer.Slice(g.Source(), SlicePlane_s{0, 0, 0, -1}, nullptr, result, reason));
  EXPECT_STREQ(reason, "the plane has no normal");
}

TEST(MeshSliceTest, CrossingPointsSnapToSharedSectionPoints) {
  Geometry g;
  const auto a = g.vertex(0, 0), b = g.vertex(1, 0), c = g.vertex(0, 1), d = g.vertex(1, 1);
  // The two triangles form a unit square and run through their common edge in opposite directions,
  // b to c and c to b. Both crossings must still end up as one section point.
  g.item({a, b, c, c, b, d});
  SectionCapBuilder_c cap;
  cap.Init(kPlane, 0.01f);
  MeshSlicer_c slicer;
  SliceResult_s result;
  const char* reason = nullptr;
  ASSERT_TRUE(slicer.Slice(g.Source(), kPlane, &cap, result, reason)) << reason;
  // The shared edge (b, c) crosses at (0.5, 0.5) in both triangles: one
  // point, so three in all, and two segments.
  EXPECT_EQ(cap.Points().Count(), 3);
  // Two indices a segment: (0.5, 0) to (0.5, 0.5) and (0.5, 0.5) to (0.5, 1).
  EXPECT_EQ(cap.SegmentIndices().Count(), 4);
  // The source has four vertices, so those from index 4 on were made by the cut.
  for (std::int32_t i = 4; i < result.vertexCount; ++i) {
    EXPECT_FLOAT_EQ(outputVertex(result, i).position[0], 0.5f);
  }
}

TEST(MeshSliceTest, ASquareOutlineCapsOnlyCounterClockwise) {
  const SlicePlane_s plane{0.0f, 0.0f, 1.0f, 0.0f};
  // Corners listed so that the joined loop runs counter-clockwise in the
  // plane's (u, v) coordinates, and the same corners the other way round.
  struct Case {
    bool counterClockwise;
    // Expected index count: 6 for the square's two triangles. The clockwise loop still makes the
    // build succeed, but with no triangles.
    std::size_t triangleIndices;
  } const cases[] = {{true, 6u}, {false, 0u}};
  for (const Case& c : cases) {
    SectionCapBuilder_c cap;
    cap.Init(plane, 0.01f);
    std::vector<Vector3_s> corners;
    for (int k = 0; k < 4; ++k) {
      // k = 0 to 3 gives (0, 0), (1, 0), (1, 1), (0, 1) in plane coordinates. They are mapped to
      // space through the builder's own axes, so the winding holds whichever axes it picks for the
      // plane.
      const Vector3_s onPlane{k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f, 0.0f};
      corners.push_back({onPlane.x * cap.AxisU().x + onPlane.y * cap.AxisV().x,
                         onPlane.x * cap.AxisU().y + onPlane.y * cap.AxisV().y,
                         onPlane.x * cap.AxisU().z + onPlane.y * cap.AxisV().z});
    }
    // Loops are joined backwards from the last segment, so segments along
    // the clockwise order give a counter-clockwise loop.
    for (int k = 0; k < 4; ++k) {
      // The counter-clockwise case adds the segments 0-3, 3-2, 2-1, 1-0, the other one 0-1, 1-2,
      // 2-3, 3-0. Points go in as pairs, two calls to a segment.
      const int from = c.counterClockwise ? (4 - k) % 4 : k;
      const int to = c.counterClockwise ? (3 - k) % 4 : (k + 1) % 4;
      cap.AddSectionPoint(corners[from]);
      cap.AddSectionPoint(corners[to]);
    }
    Vector_c<std::uint16_t> triangles;
    ASSERT_TRUE(cap.BuildCapTriangles(triangles)) << c.counterClockwise;
    EXPECT_EQ(static_cast<std::size_t>(triangles.Count()), c.triangleIndices) << c.counterClockwise;
    // In both orders the third distinct point is corner 2 at (1, 1). With a scale of 2 its texture
    // coordinates have the size 2 and 2, which add up to 4; the absolute values leave the signs
    // free.
    const CapVertex_s corner = cap.CapVertex(2, 2.0f);
    EXPECT_NEAR(corner.normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(corner.texCoord[0]) + std::fabs(corner.texCoord[1]), 4.0f, 1e-4f);
  }
  // An open outline builds no cap.
  SectionCapBuilder_c open;
  open.Init(plane, 0.01f);
  // Three sides of the unit square as point pairs; the side from (0, 1) back to (0, 0) is left
  // out.
  for (const Vector3_s& p : {Vector3_s{0, 0, 0}, Vector3_s{1, 0, 0}, Vector3_s{1, 0, 0},
                             Vector3_s{1, 1, 0}, Vector3_s{1, 1, 0}, Vector3_s{0, 1, 0}}) {
    open.AddSectionPoint(p);
  }
  Vector_c<std::uint16_t> triangles;
  EXPECT_FALSE(open.BuildCapTriangles(triangles));
}

// Meshes on the null device: the box of vorsk-mesh (half size 1, four
// vertices and two triangles a face) cut by the plane x = 0.5.
class SliceMeshTest : public ::testing::Test {
 protected:
  // The graphics systems come first because the materials are created through their resource
  // system; TearDown releases the materials before it destroys the systems.
  void SetUp() override {
    systems = std::make_unique<NullGraphics>();
    material = systems->resources->CreateMaterial("Walls/WallEndCap");
    shadow = systems->resources->CreateMaterial("Graphics/shadowMaterial");
  }
  void TearDown() override {
    material->Release();
    shadow->Release();
    systems.reset();
  }
  // The empty set is passed on purpose: a null set would make the load look for a material file
  // beside the mesh. The stream reads from bytes, which stays alive until the load has returned.
  bool Load(Mesh_c& mesh, const vorskmesh::MeshTable& table) {
    const std::string bytes = vorskmesh::writeMesh(table);
    MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
    BinaryReader_c reader(&stream, kLittleEndian);
    const MaterialSet_t none;
    return mesh.LoadFromStream("Walls/Box.qvlmesh", reader, &none);
  }
  // The x of every vertex the mesh's items draw, read back from its buffer.
  static std::vector<float> drawnX(Mesh_c& mesh, VertexBuffer_c* positions, std::int32_t stride) {
    std::vector<float> xs;
    const auto* indices = static_cast<const std::uint16_t*>(
        mesh.GetIndexBuffer()->Lock(0, mesh.GetIndexBuffer()->GetSize()));
    const auto* bytes = static_cast<const std::uint8_t*>(positions->Lock(0, positions->GetSize()));
    for (std::int32_t i = 0; indices && bytes && i < mesh.GetIndexCount(); ++i) {
      float x;
      std::memcpy(&x, bytes + indices[i] * stride, sizeof x);
      xs.push_back(x);
    }
    positions->Unlock();
    mesh.GetIndexBuffer()->Unlock();
    return xs;
  }

  std::unique_ptr<NullGraphics> systems;
  Material_c* material = nullptr;
  Material_c* shadow = nullptr;
};

TEST_F(SliceMeshTest, AMeshSlicesIntoANewMeshAndItsCap) {
  Mesh_c box;
  ASSERT_TRUE(Load(box, vorskmesh::makeBox(1, 1, 1, "wall")));
  SectionCapBuilder_c outline;
  outline.Init(kPlane, 0.001f);
  // Besides making the new mesh, the cut fills outline, which BuildCapMesh needs further down. The
  // caller holds a reference to the result and releases it at the end.
  Mesh_c* cut = SliceMesh(&box, {kPlane, &outline});
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetFullDeclaration(), box.GetFullDeclaration());
  EXPECT_NE(cut->GetIndexBuffer(), box.GetIndexBuffer());
  EXPECT_FLOAT_EQ(cut->GetBoundsMax().x, 0.5f);
  EXPECT_FLOAT_EQ(cut->GetBoundsMin().x, -1.0f);
  EXPECT_EQ(cut->GetTriangleCount() * 3, cut->GetIndexCount());
  // Stride 12 is three floats: the box has normals and texture coordinates too, but they are in
  // the attribute buffer.
  for (float x : drawnX(*cut, cut->GetPositionBuffer(), 12)) EXPECT_LE(x, 0.5f);
  // The item and its shadow copy draw the same range of the new buffers,
  // each through its own declaration.
  ASSERT_EQ(cut->GetDrawItems().Count(), 2);
  const DrawItem_c& item = cut->GetDrawItems()[0];
  const DrawItem_c& copy = cut->GetDrawItems()[1];
  EXPECT_EQ(item.indexCount, cut->GetIndexCount());
  EXPECT_EQ(item.primitiveCount, cut->GetTriangleCount());
  EXPECT_EQ(item.vertexBuffer, cut->GetPositionBuffer());
  EXPECT_EQ(item.secondVertexBuffer, cut->GetAttributeBuffer());
  EXPECT_EQ(item.name.Hash(), cut->GetName().Hash());
  EXPECT_EQ(item.boundsMax.x, 0.5f);
  EXPECT_EQ(copy.startIndex, item.startIndex);
  EXPECT_EQ(copy.indexCount, item.indexCount);
  EXPECT_EQ(copy.vertexBuffer, cut->GetPositionBuffer());
  EXPECT_EQ(copy.secondVertexBuffer, nullptr);
  EXPECT_EQ(copy.declaration, box.GetPositionDeclaration());
  EXPECT_EQ(copy.material, box.GetDrawItems()[1].material);

  // The outline runs round the four faces the plane crosses.
  Vector_c<Vector3_s> positions;
  // Fills positions in the cap's vertex order, so the cap's indices can be used on it directly
  // below.
  Mesh_c* cap = BuildCapMesh({2.0f, material, nullptr}, outline, positions);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(positions.Count(), cap->GetVertexCount());
  EXPECT_GE(cap->GetTriangleCount(), 2);
  for (const Vector3_s& p : positions) EXPECT_FLOAT_EQ(p.x, 0.5f);
  // Its triangles face out of the cut, along the plane's normal.
  const auto* capIndices = static_cast<const std::uint16_t*>(
      cap->GetIndexBuffer()->Lock(0, cap->GetIndexBuffer()->GetSize()));
  ASSERT_NE(capIndices, nullptr);
  for (std::int32_t t = 0; t < cap->GetIndexCount(); t += 3) {
    const Vector3_s& a = positions[capIndices[t]];
    const Vector3_s& b = positions[capIndices[t + 1]];
    const Vector3_s& c = positions[capIndices[t + 2]];
    // The x component of (b - a) x (c - a). With a = (0, 0), b = (1, 0) and c = (0, 1) in (y, z)
    // it is 1; swapping b and c gives -1, a triangle facing into the kept part.
    const float facing = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
    EXPECT_GT(facing, 0.0f) << "triangle " << t / 3;
  }
  cap->GetIndexBuffer()->Unlock();
  // The section of the box at x = 0.5 is the full square from -1 to 1 in y and z.
  EXPECT_FLOAT_EQ(cap->GetBoundsMin().y, -1.0f);
  EXPECT_FLOAT_EQ(cap->GetBoundsMax().z, 1.0f);
  ASSERT_EQ(cap->GetDrawItems().Count(), 2);
  EXPECT_EQ(cap->GetDrawItems()[0].material, material);
  EXPECT_EQ(cap->GetDrawItems()[0].indexCount, cap->GetIndexCount());
  EXPECT_EQ(cap->GetDrawItems()[0].vertexBuffer->GetStride(), 44);
  EXPECT_EQ(cap->GetDrawItems()[1].material, shadow);
  EXPECT_EQ(cap->GetDrawItems()[1].flags & 0x24u, 0x24u);
  cap->Release();
  cut->Release();
}

TEST_F(SliceMeshTest, MeshesThatCannotBeSlicedGiveNothing) {
  Mesh_c box, strip;
  ASSERT_TRUE(Load(box, vorskmesh::makeBox(1, 1, 1, "wall")));
  ASSERT_TRUE(Load(strip, vorskmesh::makeStrip("wall")));
  // The box spans x from -1 to 1. The plane with distance 5 keeps x <= -5 and so nothing of it,
  // while the one with -5 used further down keeps x <= 5 and so the whole box.
  struct Case {
    const char* what;
    Mesh_c* mesh;
    SlicePlane_s plane;
  } const cases[] = {{"no mesh", nullptr, kPlane},
                     {"a zero normal", &box, {0, 0, 0, -0.5f}},
                     {"everything removed", &box, {1, 0, 0, 5}},
                     {"a triangle strip", &strip, kPlane}};
  for (const Case& c : cases) EXPECT_EQ(SliceMesh(c.mesh, {c.plane, nullptr}), nullptr) << c.what;
  // Everything kept gives a copy.
  Mesh_c* whole = SliceMesh(&box, {{1, 0, 0, -5}, nullptr});
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->GetIndexCount(), box.GetIndexCount());
  whole->Release();

  // A cap needs a material and a closed outline.
  SectionCapBuilder_c empty;
  empty.Init(kPlane, 0.001f);
  Vector_c<Vector3_s> positions;
  EXPECT_EQ(BuildCapMesh({1.0f, material, nullptr}, empty, positions), nullptr);
  SectionCapBuilder_c outline;
  outline.Init(kPlane, 0.001f);
  // This outline is filled and closed by a real cut, so the missing material is the one reason
  // left for BuildCapMesh to refuse. The refusal must also leave positions empty.
  Mesh_c* cut = SliceMesh(&box, {kPlane, &outline});
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(BuildCapMesh({1.0f, nullptr, nullptr}, outline, positions), nullptr);
  EXPECT_EQ(positions.Count(), 0);
  cut->Release();
}

}  // namespace
}  // namespace qvl
