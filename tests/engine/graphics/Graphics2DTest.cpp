/*
 * Follows 2D quads through three stages: queued by Graphics2DSystem_c as vertices and batches,
 * recorded by Flush as indexed draws, and replayed on the null device. The queue is read through
 * its counts, batches and vertices, the recorded list through its text dump, and the replay
 * through the device's call log. A scene is begun on the recorder before the 2D system is created,
 * and the recorded commands are dropped before that system and the materials go.
 */
#include "engine/graphics/Graphics2DSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderCommandDump.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

class Graphics2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = std::make_unique<ResourceSystem_c>();
    device = gfx::NullDevice::Create(false);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    ASSERT_NE(graphics, nullptr);
    recorder = GraphicsSystem_c::GetRenderInterface();
    recorder->BeginScene(true);
    g2d.reset(Graphics2DSystem_c::Create());
    // The fixture holds a reference of its own on both materials and gives it back in TearDown,
    // once the 2D system is gone, so the pointers stay usable throughout a test.
    for (Material_c* material : materials) material->AddRef();
  }
  void TearDown() override {
    recorder->ResetCommands();
    g2d.reset();
    for (Material_c* material : materials) material->Release();
    graphics.reset();
    resources->Shutdown();
    config->Shutdown();
    delete config;
  }

  // Queues an 8 by 8 white quad, which is four vertices, with one of the two fixture materials, so
  // the index must be 0 or 1.
  void quad(int material, int x = 0) {
    g2d->DrawQuad(x, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFFu, materials[material]);
  }
  // The frame's draws as the dump prints them.
  std::vector<std::string> draws() const {
    String_c text;
    dumpCommandList(*recorder->GetCommandList(), text);
    std::vector<std::string> out;
    std::string all = text.Data();
    // Cuts out each call from its name to the end of its line, then searches on from the next
    // character. On a last line without a line break, npos - at exceeds what is left and substr
    // stops at the end of the text.
    for (std::size_t at = all.find("DrawIndexedPrimitives("); at != std::string::npos;
         at = all.find("DrawIndexedPrimitives(", at + 1)) {
      out.push_back(all.substr(at, all.find('\n', at) - at));
    }
    return out;
  }

  ConfigSystem_c* config = nullptr;
  // Handed to the graphics system in SetUp; the fixture keeps a plain pointer and does not delete
  // it.
  gfx::NullDevice* device = nullptr;
  std::unique_ptr<ResourceSystem_c> resources;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  RenderInterface_c* recorder = nullptr;
  std::unique_ptr<Graphics2DSystem_c> g2d;
  Material_c* materials[2] = {new Material_c(), new Material_c()};
};

TEST_F(Graphics2DTest, QuadsOfOneMaterialShareABatchAndEachMaterialChangeOpensOne) {
  quad(0);
  quad(0);
  ASSERT_EQ(g2d->GetBatchCount(), 1);
  EXPECT_EQ(g2d->GetBatch(0).vertexCount, 8);
  quad(1);
  // Returning to material 0 opens a third batch instead of joining the first, which keeps the
  // quads in the order they were drawn. Three quads precede it, so it starts at vertex 12.
  quad(0);
  ASSERT_EQ(g2d->GetBatchCount(), 3);
  EXPECT_EQ(g2d->GetBatch(2).firstVertex, 12);

  g2d->Flush();
  // One indexed draw per batch, six indices per quad.
  const std::vector<std::string> expected = {
      "DrawIndexedPrimitives(PrimTypeTriangleList, 0, 8, 0, 12);",
      "DrawIndexedPrimitives(PrimTypeTriangleList, 8, 4, 12, 6);",
      "DrawIndexedPrimitives(PrimTypeTriangleList, 12, 4, 18, 6);"};
  // After the primitive type come first vertex, vertex count, first index and index count. The
  // second batch follows two quads, hence vertex 8 and index 12.
  EXPECT_EQ(draws(), expected);
  EXPECT_EQ(g2d->GetVertexCount(), 0);
  EXPECT_EQ(g2d->GetBatchCount(), 0);
}

TEST_F(Graphics2DTest, AFullQueueAndThe257thBatchDropQuads) {
  // One quad more than fits: the last is dropped and the vertex count stays at its limit.
  for (int i = 0; i < Graphics2DSystem_c::kQuadCapacity + 1; ++i) quad(0);
  EXPECT_EQ(g2d->GetVertexCount(), Graphics2DSystem_c::kVertexCapacity);
  g2d->Reset();

  // Alternating materials give each quad a batch of its own. The last of the 256 has material 1,
  // since 255 % 2 is 1.
  for (int i = 0; i < Graphics2DSystem_c::kBatchCapacity; ++i) quad(i % 2);
  EXPECT_EQ(g2d->GetBatchCount(), 256);
  quad(Graphics2DSystem_c::kBatchCapacity % 2);  // would open batch 257
  EXPECT_EQ(g2d->GetBatchCount(), 256);
  EXPECT_EQ(g2d->GetVertexCount(), 256 * 4);
  // A full batch table stops only quads that need a new batch. This one has the last batch's
  // material and is taken, which makes 257 quads.
  quad((Graphics2DSystem_c::kBatchCapacity - 1) % 2);  // joins the last batch
  EXPECT_EQ(g2d->GetVertexCount(), 257 * 4);
}

TEST_F(Graphics2DTest, TheWholeScreenMapsOntoClipSpaceShiftedByThePixelOffset) {
  const int width = graphics->GetScreenWidth();
  const int height = graphics->GetScreenHeight();
  // Both rectangles are given as origin and size, not as two corners: u starts at 0.25 and, with a
  // width of 0.5, ends at 0.75.
  g2d->DrawQuad(0, 0, width, height, 0.25f, 0.5f, 0.5f, 0.25f, 0x80FF0000u, materials[0]);
  const float offset = recorder->GetHalfPixelOffset();
  // Clip space is two units across, so an offset in pixels counts 2 / width each: 0.5 on a width
  // of 1000 would be 0.001. Clip space y points up while screen y points down, hence the minus
  // below.
  const float dx = 2.0f * offset / static_cast<float>(width);
  const float dy = -2.0f * offset / static_cast<float>(height);
  const Vertex2D_s* v = g2d->GetVertices();
  const float expected[4][4] = {{-1, 1, 0.25f, 0.5f},
                                {1, 1, 0.75f, 0.5f},
                                {1, -1, 0.75f, 0.75f},
                                {-1, -1, 0.25f, 0.75f}};
  for (int corner = 0; corner < 4; ++corner) {
    EXPECT_NEAR(v[corner].x, expected[corner][0] + dx, 1e-6f) << corner;
    EXPECT_NEAR(v[corner].y, expected[corner][1] + dy, 1e-6f) << corner;
    EXPECT_EQ(v[corner].z, 1.0f);
    EXPECT_EQ(v[corner].u, expected[corner][2]);
    EXPECT_EQ(v[corner].v, expected[corner][3]);
    EXPECT_EQ(v[corner].colour, 0x80FF0000u);
  }
}

TEST_F(Graphics2DTest, AnEmptyFlushKeepsTheTransformAndAQuadWithoutMaterialIsDropped) {
  Matrix33_s shift;
  shift.m[2][0] = 10.0f;
  g2d->SetTransform(shift);
  g2d->DrawQuad(0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFFu, nullptr);
  EXPECT_EQ(g2d->GetVertexCount(), 0);
  // With nothing queued, Flush records no draw and leaves the transform alone. The later flush,
  // which does draw, resets it, so a transform lasts only up to the next flush with quads in it.
  g2d->Flush();
  EXPECT_TRUE(draws().empty());
  EXPECT_EQ(g2d->GetTransform().m[2][0], 10.0f);
  quad(0);
  g2d->Flush();
  EXPECT_EQ(g2d->GetTransform().m[2][0], 0.0f);
}

TEST_F(Graphics2DTest, AListReplayedAfterTwoFlushesDrawsEachBatchFromItsOwnVertices) {
  const std::uint32_t colours[2] = {0xFF0000FFu, 0xFF00FF00u};
  for (int flush = 0; flush < 2; ++flush) {
    // The colours tell the two flushes apart. If the second reused the vertices of the first, both
    // draws would read the second colour on replay, because nothing is executed until both are
    // recorded.
    g2d->DrawQuad(0, 0, 8, 8, 0, 0, 1, 1, colours[flush], materials[flush]);
    g2d->Flush();
  }
  // Logging is on for the replay alone, so calls from the set-up do not mix with the draws.
  device->SetLogging(true);
  graphics->ExecuteCommandList();
  device->SetLogging(false);

  // The first vertex each replayed draw reads, through the stream bound
  // before it.
  std::vector<std::uint32_t> drawn;
  gfx::DeviceCall_s stream{};
  const std::vector<gfx::DeviceCall_s> log = device->GetLog();
  for (const gfx::DeviceCall_s& call : log) {
    // Keeps the latest binding of stream 0, the one in force when the next draw is issued.
    if (call.kind == gfx::DeviceCall_s::SetStreamSource && call.args[0] == 0) stream = call;
    if (call.kind != gfx::DeviceCall_s::DrawIndexedPrimitive) continue;
    // A binding holds the buffer, its byte offset and the stride in args 1 to 3, and a draw its
    // first vertex in args[2]. With offset 0 and first vertex 4 the read starts four strides into
    // the buffer.
    const std::uint32_t at = stream.args[2] + call.args[2] * stream.args[3];
    const auto* vertex = static_cast<const Vertex2D_s*>(
        device->LockBuffer(stream.args[1], at, sizeof(Vertex2D_s), 0));
    ASSERT_NE(vertex, nullptr);
    drawn.push_back(vertex->colour);
    device->UnlockBuffer(stream.args[1]);
  }
  EXPECT_EQ(drawn, std::vector<std::uint32_t>(colours, colours + 2));
}

}  // namespace
}  // namespace qvl
