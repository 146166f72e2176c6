/*
 * Drives GeneratedMesh_c through its build cycle of Begin, settings, Allocate, index calls and
 * End, then compares the draw items it yields with the pools, command words and free segments of a
 * GeneratedSegmentBuilder_c. No test hands the builder to a mesh, yet what the meshes record shows
 * up in it, so the fixture makes one before the test body runs and the meshes of a test share it.
 * The graphics system runs on a null device. Expected ranges follow from one quad taking four
 * vertices and six indices.
 */
#include "engine/graphics/GeneratedMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/components/ComponentSystem.h"
#include "engine/components/Object.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexBuffer.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

// The meshes are locals of the test bodies, so they are destroyed before TearDown takes the
// builder away.
class GeneratedMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    components = ComponentSystem_c::Create();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    // One position of three floats makes a 12-byte vertex, which is three command words per vertex
    // in lastIndexBlock().
    const VertexElementRecord_s position[] = {{kUsagePosition, 0, kElementFloat, 3}};
    declaration = GraphicsSystem_c::GetResourceInterface()->GetVertexDeclaration(1, position);
    builder = std::make_unique<GeneratedSegmentBuilder_c>();
  }
  // Undoes SetUp backwards. The declaration came from the graphics system's resource interface, so
  // it is released while that system still exists.
  void TearDown() override {
    builder.reset();
    if (declaration) declaration->Release();
    graphics.reset();
    components->Shutdown();
    delete components;
    config->Shutdown();
    delete config;
  }

  // One quad of four vertices in the mesh's open segment.
  void addQuad(GeneratedMesh_c& mesh) {
    // Room for six indices matches the two triangles AddQuadIndices writes. A failed ASSERT
    // returns from this helper only, so the test body carries on after it.
    ASSERT_NE(mesh.Allocate(4, 6), nullptr);
    mesh.AddQuadIndices(0, 1, 2, 3);
  }
  // The declaration is set after Begin and before the first Allocate. A build that goes from
  // Begin(true) straight to End, as the pool test does, empties the mesh.
  void begin(GeneratedMesh_c& mesh) {
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
  }
  // The indices of the last index block recorded.
  std::vector<std::uint32_t> lastIndexBlock() const {
    const Vector_c<std::uint32_t>& words = builder->GetCommands();
    std::vector<std::uint32_t> indices;
    // A block is a header of four words, with its kind in word 0 and its count in word 3, followed
    // by the payload. Kind 2 holds one word per index; another kind is stepped over as that many
    // whole vertices. A quad thus takes 4 + 4 * 12 / 4 = 16 words of vertices and 4 + 6 = 10 of
    // indices. Each match overwrites the result, so the last block wins, and the list stays empty
    // when no index block was recorded.
    for (std::int32_t i = 0; i < words.Count();) {
      const std::int32_t count = static_cast<std::int32_t>(words[i + 3]);
      if (words[i] == 2) indices.assign(&words[i + 4], &words[i + 4] + count);
      i += 4 + (words[i] == 2 ? count : count * declaration->GetVertexSize() / 4);
    }
    return indices;
  }

  ConfigSystem_c* config = nullptr;
  ComponentSystem_c* components = nullptr;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  VertexDeclaration_c* declaration = nullptr;
  std::unique_ptr<GeneratedSegmentBuilder_c> builder;
};

TEST_F(GeneratedMeshTest, MeshesBuiltInOneFrameShareAPoolWithConsecutiveRanges) {
  GeneratedMesh_c first, second;
  begin(first);
  addQuad(first);
  first.End();
  begin(second);
  addQuad(second);
  second.End();
  ASSERT_EQ(first.GetDrawItems().Count(), 1);
  ASSERT_EQ(second.GetDrawItems().Count(), 1);
  const DrawItem_c& a = first.GetDrawItems()[0];
  const DrawItem_c& b = second.GetDrawItems()[0];
  EXPECT_EQ(builder->GetVertexPools().Count(), 1);
  EXPECT_EQ(a.vertexBuffer, b.vertexBuffer);
  // In the shared buffer the first mesh has vertices 0 to 3 and indices 0 to 5, so the second
  // starts at vertex 4 and index 6.
  EXPECT_EQ(a.minVertexIndex, 0);
  EXPECT_EQ(b.minVertexIndex, 4);
  EXPECT_EQ(b.startIndex, 6);
  EXPECT_EQ(b.indexCount, 6);
  EXPECT_EQ(b.primitiveType, kPrimTypeTriangleList);
}

TEST_F(GeneratedMeshTest, InterleavedAllocationsOpenANewSegment) {
  GeneratedMesh_c first, second;
  begin(first);
  addQuad(first);
  begin(second);
  addQuad(second);
  // The first mesh's segment is no longer the last writer of its pools: its
  // next quad goes into a segment of its own, with indices on its own base.
  addQuad(first);
  // The new segment starts at vertex 8, behind the quads at 0 to 3 and 4 to 7, so the corner
  // pattern 2, 1, 0, 0, 3, 2 comes out raised by 8.
  EXPECT_EQ(lastIndexBlock(), (std::vector<std::uint32_t>{10, 9, 8, 8, 11, 10}));
  first.End();
  second.End();
  ASSERT_EQ(first.GetDrawItems().Count(), 2);
  const DrawItem_c& later = first.GetDrawItems()[1];
  EXPECT_EQ(later.minVertexIndex, 8);
  EXPECT_EQ(later.vertexCount, 4);
  EXPECT_EQ(later.startIndex, 12);
  EXPECT_EQ(later.indexCount, 6);
  // The late quad of the first mesh does not move the range the second one already had.
  EXPECT_EQ(second.GetDrawItems()[0].startIndex, 6);
}

TEST_F(GeneratedMeshTest, QuadIndicesTurnEachQuadIntoTwoTrianglesFromTheLastAllocation) {
  GeneratedMesh_c mesh;
  begin(mesh);
  addQuad(mesh);
  EXPECT_EQ(lastIndexBlock(), (std::vector<std::uint32_t>{2, 1, 0, 0, 3, 2}));
  addQuad(mesh);
  EXPECT_EQ(lastIndexBlock(), (std::vector<std::uint32_t>{6, 5, 4, 4, 7, 6}));
  // Corners count from the latest allocation, whose base is 4, and are written in reverse: 0, 1, 2
  // becomes 6, 5, 4. No new Allocate is needed, since the triangle uses vertices of the second
  // quad again.
  mesh.AddTriangleIndices(0, 1, 2);
  EXPECT_EQ(lastIndexBlock(), (std::vector<std::uint32_t>{6, 5, 4}));
  mesh.AddQuads(0, 1, false);
  EXPECT_EQ(lastIndexBlock(), (std::vector<std::uint32_t>{6, 5, 4, 4, 7, 6}));
  mesh.End();
  // One segment: the same settings throughout.
  ASSERT_EQ(mesh.GetDrawItems().Count(), 1);
  // Two quads, one triangle and one more quad: 6 + 6 + 3 + 6.
  EXPECT_EQ(mesh.GetDrawItems()[0].indexCount, 21);
  // End leaves no command words behind, which is why lastIndexBlock() has to be called before it.
  EXPECT_EQ(builder->GetCommands().Count(), 0);
}

TEST_F(GeneratedMeshTest, ChangingTheMaterialClosesTheSegment) {
  // Declared before the mesh, the materials are destroyed after it, so its draw items point at
  // live objects throughout.
  Material_c first, second;
  GeneratedMesh_c mesh;
  begin(mesh);
  mesh.SetMaterial(&first);
  addQuad(mesh);
  mesh.SetMaterial(&second);
  addQuad(mesh);
  mesh.End();
  ASSERT_EQ(mesh.GetDrawItems().Count(), 2);
  EXPECT_EQ(mesh.GetDrawItems()[0].material, &first);
  EXPECT_EQ(mesh.GetDrawItems()[1].material, &second);
  // Vertex numbering runs on across the two segments: the second starts behind the four vertices
  // of the first.
  EXPECT_EQ(mesh.GetDrawItems()[1].minVertexIndex, 4);
}

TEST_F(GeneratedMeshTest, AShadowCasterGetsACopyForTheShadowPass) {
  GeneratedMesh_c mesh;
  begin(mesh);
  mesh.SetFlags(0x4 | 0x10000000);
  addQuad(mesh);
  mesh.End();
  ASSERT_EQ(mesh.GetDrawItems().Count(), 2);
  const DrawItem_c& record = mesh.GetDrawItems()[0];
  const DrawItem_c& shadow = mesh.GetDrawItems()[1];
  // The main record shows neither of the bits passed to SetFlags; of the two, only 0x4 turns up
  // again, and only on the copy.
  EXPECT_EQ(record.flags, DrawItem_c::kFlagEnabled | DrawItem_c::kFlagMain);
  EXPECT_EQ(shadow.flags, 0x4 | DrawItem_c::kFlagEnabled);
  EXPECT_EQ(shadow.indexCount, record.indexCount);
}

TEST_F(GeneratedMeshTest, AnEmptiedPoolWaitsThreeFramesAndIsDestroyedAfterSixtyOne) {
  GeneratedMesh_c mesh, other;
  begin(mesh);
  addQuad(mesh);
  mesh.End();
  const std::int32_t emptied = builder->GetFrame();
  // Ending without an allocation gives the mesh's segment back. Pool 0 is empty from this frame f
  // on, and the waits below are counted from it.
  mesh.Begin(true);
  mesh.End();
  EXPECT_EQ(builder->GetFreeSegments().Count(), 1);

  builder->EndFrame();
  builder->EndFrame();
  // Pool 0 has been empty for two frames only and may not be used again yet, so this quad makes
  // pool 1.
  begin(other);
  addQuad(other);
  other.End();
  EXPECT_EQ(builder->GetVertexPools().Count(), 2);  // frame f + 2: a new pool
  other.Begin(true);
  other.End();

  builder->EndFrame();
  // In frame f + 3 the wait of pool 0 is over and it takes the quad. Pool 1, emptied one frame
  // ago, is still waiting.
  begin(other);
  addQuad(other);
  other.End();
  EXPECT_EQ(other.GetDrawItems()[0].vertexBuffer, builder->GetVertexPools()[0]->buffer);
  other.Begin(true);
  other.End();

  // Pool 1 was emptied at f + 2, pool 0 again at f + 3: each goes at the
  // end of the frame 61 frames later.
  while (builder->GetFrame() < emptied + 2 + 61) builder->EndFrame();
  // The loop stops in frame f + 63 before that frame has ended, so both pools are still there. The
  // next EndFrame removes pool 1 and the one after it, ending f + 64, removes pool 0.
  EXPECT_EQ(builder->GetVertexPools().Count(), 2);
  builder->EndFrame();
  ASSERT_EQ(builder->GetVertexPools().Count(), 1);
  EXPECT_EQ(builder->GetVertexPools()[0]->id, 0);
  EXPECT_EQ(builder->GetIndexPools().Count(), 1);
  builder->EndFrame();
  EXPECT_EQ(builder->GetVertexPools().Count(), 0);
}

TEST_F(GeneratedMeshTest, WrittenVerticesAreInThePoolBufferAfterTheFlush) {
  GeneratedMesh_c first, second;
  const float a[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const float b[12] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
  begin(first);
  begin(second);
  void* roomA = first.Allocate(4, 6);
  void* roomB = second.Allocate(4, 6);
  ASSERT_NE(roomA, nullptr);
  ASSERT_NE(roomB, nullptr);
  // Filled in the opposite order to the allocations: each pointer still leads to its own mesh's
  // room after the other mesh has allocated.
  std::memcpy(roomB, b, sizeof b);
  std::memcpy(roomA, a, sizeof a);
  first.End();
  second.End();
  ASSERT_EQ(builder->GetVertexPools().Count(), 1);
  VertexBuffer_c* buffer = builder->GetVertexPools()[0]->buffer;
  // The pool holds the 48 bytes of the first mesh and then the 48 of the second. They are copied
  // out because the locked pointer may not be used after Unlock.
  const void* bytes = buffer->Lock(0, 2 * sizeof a);
  ASSERT_NE(bytes, nullptr);
  std::vector<float> read(24);
  std::memcpy(read.data(), bytes, 2 * sizeof a);
  buffer->Unlock();
  EXPECT_EQ(std::vector<float>(read.begin(), read.begin() + 12), std::vector<float>(a, a + 12));
  EXPECT_EQ(std::vector<float>(read.begin() + 12, read.end()), std::vector<float>(b, b + 12));
}

TEST_F(GeneratedMeshTest, EndHandsTheDrawRecordsToARenderable) {
  Object_c owner;
  auto* renderable = static_cast<RenderableComponent_c*>(
      owner.AddComponent(RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  owner.InitialiseComponents();
  ASSERT_NE(renderable, nullptr);
  DrawItem_c other;
  other.name = HashedName_c("other");
  renderable->AddDrawItem(other, false, RenderableComponent_c::kLevel0);
  // Rebuilt twice, the mesh's record replaces its last one and leaves the
  // other item be.
  GeneratedMesh_c mesh;
  for (int frame = 0; frame < 2; ++frame) {
    begin(mesh);
    addQuad(mesh);
    // The second build has two quads, so a replaced record shows 12 indices, while one left over
    // from the first build would show 6.
    if (frame == 1) addQuad(mesh);
    mesh.End(renderable, false, 0x20000000u);
  }
  ASSERT_EQ(renderable->GetDrawItems().Count(), 2);
  const DrawItem_c& drawn = renderable->GetDrawItems()[1];
  EXPECT_EQ(renderable->GetDrawItems()[0].name.Hash(), other.name.Hash());
  EXPECT_EQ(drawn.indexCount, 12);
  EXPECT_EQ(drawn.flags & RenderableComponent_c::kLodBits, 0x20000000u);
  EXPECT_EQ(drawn.shaderConstants, renderable->GetShaderConstants());
}

TEST_F(GeneratedMeshTest, ALargeAllocationGetsAPoolOfItsOwnSize) {
  GeneratedMesh_c mesh;
  begin(mesh);
  ASSERT_NE(mesh.Allocate(5000, 7500), nullptr);
  mesh.End();
  ASSERT_EQ(builder->GetVertexPools().Count(), 1);
  // Both pools take exactly the requested size, 5000 vertices and 7500 indices, without rounding
  // up.
  EXPECT_EQ(builder->GetVertexPools()[0]->capacity, 5000);
  EXPECT_EQ(builder->GetVertexPools()[0]->buffer->GetVertexCount(), 5000);
  EXPECT_EQ(builder->GetIndexPools()[0]->capacity, 7500);
}

}  // namespace
}  // namespace qvl
