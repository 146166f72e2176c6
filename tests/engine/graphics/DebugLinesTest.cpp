/*
 * Checks which debug lines reach the command list. Tests queue frame or persistent lines, and the
 * fixture's flush() records them, dumps the command list as text and keeps just the draw calls,
 * whose vertex counts show how many lines were drawn. The recorder needs an open scene, so SetUp
 * begins one and flush() begins the next.
 */
#include "engine/graphics/DebugRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/RenderCommandDump.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

class DebugLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    resources = std::make_unique<ResourceSystem_c>();
    graphics.reset(D3DGraphicsSystem_c::Create(gfx::NullDevice::Create(false)));
    ASSERT_NE(graphics, nullptr);
    lines = GraphicsSystem_c::GetDebugRenderer();
    ASSERT_NE(lines, nullptr);
    recorder = GraphicsSystem_c::GetRenderInterface();
    recorder->BeginScene(true);
  }
  void TearDown() override {
    recorder->ResetCommands();
    graphics.reset();
    resources->Shutdown();
    config->Shutdown();
    delete config;
  }

  static DebugLine line(float x) { return {{x, 0, 0, 1}, {x, 1, 0, 1}, {1, 0, 0, 1}}; }
  // The line draws the frame recorded, as the dump prints them, and a new
  // list for the next flush.
  std::string flush() {
    lines->Flush();
    String_c text;
    dumpCommandList(*recorder->GetCommandList(), text);
    // The dump has already been copied into text, so the list can be cleared. Without this, the
    // next flush would find the earlier draws again.
    recorder->ResetCommands();
    recorder->BeginScene(true);
    std::string all = text.Data();
    std::string out;
    for (std::size_t at = all.find("DrawIndexedPrimitives("); at != std::string::npos;
         at = all.find("DrawIndexedPrimitives(", at + 1)) {
      out += all.substr(at, all.find('\n', at) - at);
    }
    return out;
  }

  ConfigSystem_c* config = nullptr;
  std::unique_ptr<ResourceSystem_c> resources;
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  DebugRenderer_c* lines = nullptr;
  RenderInterface_c* recorder = nullptr;
};

TEST_F(DebugLinesTest, FrameLinesDrawOnceAndPersistentLinesEveryFrame) {
  for (int i = 0; i < 3; ++i) lines->GetFrameLines().PushBack(line(float(i)));
  lines->GetPersistentLines().PushBack(line(9));
  // Three frame lines and one persistent line make 4 lines of 2 vertices, hence 8. The second
  // flush has just the persistent one left, hence 2.
  EXPECT_EQ(flush(), "DrawIndexedPrimitives(PrimTypeLineList, 0, 8, 0, 8);");
  EXPECT_EQ(flush(), "DrawIndexedPrimitives(PrimTypeLineList, 0, 2, 0, 2);");

  lines->GetFrameLines().PushBack(line(1));
  // False drops the frame lines and keeps the persistent ones; true clears both.
  lines->Reset(false);
  EXPECT_EQ(flush(), "DrawIndexedPrimitives(PrimTypeLineList, 0, 2, 0, 2);");
  lines->Reset(true);
  EXPECT_EQ(flush(), "");
}

TEST_F(DebugLinesTest, AFrameOfMoreThan16384LinesDrawsNone) {
  for (int i = 0; i < 16384; ++i) lines->GetFrameLines().PushBack(line(float(i)));
  // The limit itself still fits: 16384 lines use 32768 vertices. One line more drops the whole
  // batch instead of cutting it to size.
  EXPECT_EQ(flush(), "DrawIndexedPrimitives(PrimTypeLineList, 0, 32768, 0, 32768);");
  for (int i = 0; i < 16385; ++i) lines->GetFrameLines().PushBack(line(float(i)));
  EXPECT_EQ(flush(), "");
  // The dropped lines were the frame's: the next frame starts empty.
  EXPECT_TRUE(lines->GetFrameLines().IsEmpty());
}

TEST_F(DebugLinesTest, EachFlushTakesTheNextBufferOfTheRing) {
  // The device set-up made one buffer for its one recorder; a second
  // recorder brings a second.
  ASSERT_EQ(lines->GetRecorderCount(), 1);
  lines->CreateVertexBuffers(1);
  ASSERT_EQ(lines->GetRecorderCount(), 2);
  std::vector<int> written;
  for (int frame = 0; frame < 3; ++frame) {
    // Read before the flush, which moves on to the next buffer. With two buffers the third frame
    // is back at 0.
    written.push_back(lines->GetCurrentBuffer());
    lines->GetFrameLines().PushBack(line(0));
    EXPECT_FALSE(flush().empty());
  }
  EXPECT_EQ(written, (std::vector<int>{0, 1, 0}));
}

}  // namespace
}  // namespace qvl
