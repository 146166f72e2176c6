/*
 * Records render commands, replays them on a null device and checks the calls the device logged or
 * the states it ended up with. The recorder and the graphics system are one object: recording
 * fills a command list, and executing that list is what reaches the device. Device state carries
 * over from one replay to the next within a test, so a test with several frames also checks what
 * an earlier frame left behind.
 */
#include "engine/graphics/CommandReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/graphics/D3DGraphicsSystem.h"
#include "engine/graphics/D3DBuffers.h"
#include "engine/graphics/D3DResources.h"
#include "engine/graphics/D3DTexture.h"
#include "engine/graphics/TextureFormat.h"
#include "engine/graphics/RenderOpcodes.h"
#include "platform/gfx/NullDevice.h"

namespace qvl {
namespace {

using Call = gfx::DeviceCall_s;

class CommandReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = ConfigSystem_c::Create();
    // The fixture keeps this raw pointer to read the log and the states. It must not be used once
    // graphics is reset.
    device = gfx::NullDevice::Create(false);
    device->SetBackBufferSize(1280, 720);
    graphics.reset(D3DGraphicsSystem_c::Create(device));
    ASSERT_NE(graphics, nullptr);
    device->SetLogging(true);
    recorder = GraphicsSystem_c::GetRenderInterface();
    ASSERT_NE(recorder, graphics.get());
  }
  void TearDown() override {
    // The graphics system goes first, the reverse of the order in SetUp, so that the configuration
    // outlives it.
    graphics.reset();
    config->Shutdown();
    delete config;
  }

  // Replays the frame and returns the device's calls.
  std::vector<Call> replay() {
    // Clearing first means the returned log holds the calls of this replay alone.
    device->ClearLog();
    graphics->ExecuteCommandList();
    return device->GetLog();
  }
  // Picks the calls of one kind and keeps their order, so tests can index them by position.
  static std::vector<Call> only(const std::vector<Call>& calls, Call::Kind_e kind) {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [kind](const Call& call) { return call.kind == kind; });
    return out;
  }
  static std::uint32_t state(gfx::RenderState state) { return static_cast<std::uint32_t>(state); }

  ConfigSystem_c* config = nullptr;
  gfx::NullDevice* device = nullptr;  // owned by graphics
  std::unique_ptr<D3DGraphicsSystem_c> graphics;
  RenderInterface_c* recorder = nullptr;
};

// Creates a resource and takes a reference for the test, which has to give it back with Release.
template <typename T, typename... Args>
T* make(Args... args) {
  T* resource = new T(args...);
  resource->AddRef();
  return resource;
}

TEST_F(CommandReplayTest, NullTargetOnSlotZeroIsTheBackBufferAndOnSlotOneUnbinds) {
  auto* target = make<D3DRenderTarget_c>(40u, 256, 256);
  recorder->BindRenderTarget(0, target);
  recorder->BindRenderTarget(1, target);
  recorder->BindRenderTarget(0, nullptr);
  recorder->BindRenderTarget(1, nullptr);
  const auto calls = only(replay(), Call::SetRenderTarget);
  // One device call per bind, in recording order: the last two come from the null binds. Slot 0
  // gets the current back buffer's handle, slot 1 gets zero.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].args[0], 0u);
  EXPECT_EQ(calls[2].args[1], device->GetBackBuffer(graphics->GetBackBufferIndex()));
  EXPECT_NE(calls[2].args[1], 0u);
  EXPECT_EQ(calls[3].args[0], 1u);
  EXPECT_EQ(calls[3].args[1], 0u);
  // Once the list has been replayed, the test's own reference is the last one left.
  EXPECT_EQ(target->GetRefCount(), 1);
  target->Release();
}

TEST_F(CommandReplayTest, SamplerStatesReachTheDeviceAtTheNextDraw) {
  auto* texture = make<D3DTexture_c>();
  ASSERT_TRUE(texture->Create(4, 4, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0));
  recorder->BeginScene(true);
  recorder->BindTexture(0, texture);
  recorder->SetTextureAddressingModes(0, 2, 2, 2);
  // The marker is recorded after the binds but before the draw, so its place in the log shows
  // whether the binds were held back until the draw.
  recorder->PushMarker("before the draw");
  recorder->DrawPrimitives(kPrimTypeTriangleList, 3);
  const auto calls = replay();

  const auto marker = std::find_if(calls.begin(), calls.end(),
                                   [](const Call& c) { return c.kind == Call::BeginEvent; });
  // Stops here if no marker was logged, since the lines below dereference the iterator.
  ASSERT_NE(marker, calls.end());
  EXPECT_EQ(marker->text, "before the draw");
  // Nothing of slot 0 before the marker, which was recorded after the binds.
  for (auto it = calls.begin(); it != marker; ++it) {
    EXPECT_NE(it->kind, Call::SetTexture);
    EXPECT_FALSE(it->kind == Call::SetSamplerState && it->args[0] == 0);
  }
  EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::AddressU), gfx::AddressClamp);
  EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::AddressV), gfx::AddressClamp);
  EXPECT_EQ(device->GetSamplerState(0, gfx::SamplerState::AddressW), gfx::AddressClamp);
  const auto textures = only(calls, Call::SetTexture);
  ASSERT_EQ(textures.size(), 1u);
  EXPECT_EQ(textures[0].args[1], texture->GetDeviceTexture());
  texture->Release();
}

// The viewport gives left, right, top and bottom, while the device gets x, y, width and height. In
// the first case the width of 2000 is cut to the target's 1280. In the second, left -10 becomes x
// 0, but the width stays 100 - (-10) = 110, and the height is 50 - 5 = 45.
TEST_F(CommandReplayTest, ViewportIsClampedToTheTarget) {
  struct Case {
    Viewport viewport;
    std::uint32_t x, y, width, height;
  };
  for (const Case& c : {Case{{0, 2000, 0, 720, 0.0f, 1.0f}, 0, 0, 1280, 720},
                        Case{{-10, 100, 5, 50, 0.0f, 1.0f}, 0, 5, 110, 45}}) {
    recorder->SetViewport(c.viewport);
    const auto calls = only(replay(), Call::SetViewport);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], c.x);
    EXPECT_EQ(calls[0].args[1], c.y);
    EXPECT_EQ(calls[0].args[2], c.width);
    EXPECT_EQ(calls[0].args[3], c.height);
  }
}

TEST_F(CommandReplayTest, TheBackBufferBoundAgainBoundsTheViewportByItsOwnSize) {
  auto* target = make<D3DRenderTarget_c>(40u, 256, 256);
  ASSERT_TRUE(target->Create(256, 128, kFormatA8R8G8B8, 0, 1, 1, 0));
  recorder->BindRenderTarget(0, target);
  recorder->BindRenderTarget(0, nullptr);
  // Covers the whole back buffer. If the bounds of the 256 by 128 target bound before were still
  // in force, it would be cut down to them.
  recorder->SetViewport({0, 1280, 0, 720, 0.0f, 1.0f});
  const auto calls = only(replay(), Call::SetViewport);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[2], 1280u);
  EXPECT_EQ(calls[0].args[3], 720u);
  target->Release();
}

TEST_F(CommandReplayTest, ARenderTargetCopiedToATextureIsResolvedOnTheDevice) {
  auto* target = make<D3DRenderTarget_c>(40u, 256, 256);
  ASSERT_TRUE(target->Create(64, 32, kFormatA8R8G8B8, 1, 1, 1, 0));
  auto* texture = make<D3DTexture_c>();
  ASSERT_TRUE(texture->Create(64, 32, 1, kFormatA8R8G8B8, Texture_c::kKind2D, 0));
  recorder->CopyRenderTargetToTexture(texture, target);
  // The copy has to arrive as a single StretchRect whose destination is the texture's device
  // handle.
  const auto calls = only(replay(), Call::StretchRect);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[1], texture->GetDeviceTexture());
  texture->Release();
  target->Release();
}

TEST_F(CommandReplayTest, StencilModeStateLists) {
  using RS = gfx::RenderState;
  recorder->BeginScene(true);
  recorder->SetStencilMode(kStencilShadowVolume);
  auto calls = only(replay(), Call::SetRenderState);
  // Two-sided stencil counting: one facing increments and the other decrements, with the test
  // always passing. Culling is off so that both facings are drawn in one pass.
  const std::vector<std::pair<RS, std::uint32_t>> volume = {
      {RS::StencilEnable, 1},
      {RS::TwoSidedStencilMode, 1},
      {RS::StencilFail, gfx::StencilKeep},
      {RS::StencilZFail, gfx::StencilKeep},
      {RS::StencilPass, gfx::StencilIncr},
      {RS::StencilFunc, gfx::CompareAlways},
      {RS::StencilWriteMask, 255},
      {RS::CcwStencilFail, gfx::StencilKeep},
      {RS::CcwStencilZFail, gfx::StencilKeep},
      {RS::CcwStencilPass, gfx::StencilDecr},
      {RS::CcwStencilFunc, gfx::CompareAlways},
      {RS::CullMode, gfx::CullNone}};
  ASSERT_GE(calls.size(), volume.size());
  // The start of the scene sets states of its own first, so the expected list is compared with the
  // tail of the log.
  const std::size_t start = calls.size() - volume.size();
  for (std::size_t i = 0; i < volume.size(); ++i) {
    EXPECT_EQ(calls[start + i].args[0], state(volume[i].first)) << i;
    EXPECT_EQ(calls[start + i].args[1], volume[i].second) << i;
  }

  recorder->SetStencilMode(kStencilOff);
  // A material without culling after the stencil pass: the device already
  // culls nothing, so nothing is recorded, and the draw is unculled.
  recorder->SetCullMode(kCullModeNone);
  recorder->DrawPrimitives(kPrimTypeTriangleList, 3);
  calls = only(replay(), Call::SetRenderState);
  // Switching the stencil off disables it and restores counter-clockwise culling. CullNone has to
  // follow, or the draw would be culled.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].args[0], state(RS::StencilEnable));
  EXPECT_EQ(calls[0].args[1], 0u);
  EXPECT_EQ(calls[1].args[0], state(RS::CullMode));
  EXPECT_EQ(calls[1].args[1], gfx::CullCounterClockwise);
  EXPECT_EQ(calls[2].args[0], state(RS::CullMode));
  EXPECT_EQ(calls[2].args[1], gfx::CullNone);
  EXPECT_EQ(device->GetRenderState(RS::CullMode), gfx::CullNone);
}

TEST_F(CommandReplayTest, FrameStartResetsTheStatesTheCacheResets) {
  using RS = gfx::RenderState;
  // The first frame moves these states away from their defaults and is replayed, so the device
  // holds the changed values when the second frame begins.
  recorder->BeginScene(true);
  recorder->SetColourMask(1);
  recorder->SetScissorEnable(true);
  recorder->SetBlendFactor(Colour_c(0.0f, 0.0f, 0.0f, 0.0f));
  recorder->SetStencilMode(kStencilShadowApply);
  recorder->EndScene(true);
  replay();
  // The second frame sets none of the states itself, so the checks below would fail if the first
  // frame's values were still on the device.
  recorder->BeginScene(true);
  replay();
  EXPECT_EQ(device->GetRenderState(RS::ColourWriteEnable), 15u);
  EXPECT_EQ(device->GetRenderState(RS::ScissorTestEnable), 0u);
  EXPECT_EQ(device->GetRenderState(RS::StencilEnable), 0u);
  EXPECT_EQ(device->GetRenderState(RS::BlendFactor), 0xFFFFFFFFu);
  EXPECT_EQ(device->GetRenderState(RS::CullMode), gfx::CullCounterClockwise);
}

TEST_F(CommandReplayTest, PresentedFrameCounterSkipsMinusOneAndZero) {
  ReplayStats_s stats;
  // Counting up from -2 would give -1 and then 0. Both are skipped, so one presented frame leads
  // straight to 1.
  stats.presentedFrames = -2;
  recorder->EndScene(true);
  // Replays the list directly with the test's own statistics. This bypasses ExecuteCommandList,
  // which resets the list after replaying it, so the test resets it by hand.
  replayCommandList(*recorder->GetCommandList(), *graphics, stats);
  EXPECT_EQ(stats.presentedFrames, 1);
  recorder->ResetCommands();
}

TEST_F(CommandReplayTest, AListOfOnlyTheEndOpcodeReplaysNothingAndIsReset) {
  RenderCommandList_c& list = *recorder->GetCommandList();
  // The end opcode comes first, so the draw words written after it must not be executed. The write
  // position still returns to 0.
  list.Write(kOpEndOfList);
  list.Write(kOpDrawPrimitives);
  list.Write(kPrimTypeTriangleList);
  list.Write(3);
  EXPECT_TRUE(replay().empty());
  EXPECT_EQ(list.GetWritePosition(), 0);
  EXPECT_EQ(graphics->GetReplayStats().drawCalls, 0);
}

TEST_F(CommandReplayTest, DrawStatistics) {
  struct Case {
    bool indexed;
    std::int32_t type, count;
    std::int32_t vertices, primitives;
  };
  // A list divides its count by the vertices per primitive (9 / 3 = 3), a line strip gives one
  // less than its count (6 - 1 = 5), and a triangle strip or fan two less (6 - 2 = 4). For indexed
  // draws the vertex figure is the 4 passed in, while 12 indices make 4 triangles or 6 lines.
  for (const Case& c : {Case{false, kPrimTypePointList, 5, 5, 5},
                        Case{false, kPrimTypeLineList, 6, 6, 3},
                        Case{false, kPrimTypeLineStrip, 6, 6, 5},
                        Case{false, kPrimTypeTriangleList, 9, 9, 3},
                        Case{false, kPrimTypeTriangleStrip, 6, 6, 4},
                        Case{false, kPrimTypeTriangleFan, 6, 6, 4},
                        // Indexed: 4 vertices, 12 indices; the primitives
                        // follow from the indices.
                        Case{true, kPrimTypeTriangleList, 12, 4, 4},
                        Case{true, kPrimTypeLineList, 12, 4, 6}}) {
    if (c.indexed) {
      recorder->DrawIndexedPrimitives(c.type, 0, 4, 0, c.count);
    } else {
      recorder->DrawPrimitives(c.type, c.count);
    }
    replay();
    const ReplayStats_s& stats = graphics->GetReplayStats();
    // Stays at 1 in every round, so the statistics start afresh with each replay.
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.vertices, c.vertices) << c.type << " " << c.indexed;
    EXPECT_EQ(stats.primitives, c.primitives) << c.type << " " << c.indexed;
  }
}

TEST_F(CommandReplayTest, ConstantBlocksReachTheRegistersOfTheirLayout) {
  ConstantBufferLayout_c layout;
  // The offset counts floats: 64 floats at four per register put the matrix at register 16, and
  // its 16 floats fill four registers.
  const ConstantBufferEntry_s entry{16 * 4, kConstantFloat4x4, 1, HashedName_c("viewProjection")};
  layout.Init(0, &entry, 1, true);
  float* area = static_cast<float*>(recorder->BindVertexConstants(layout, 0));
  // The area is filled after the bind but before the replay, and the device must still receive
  // these values.
  for (int i = 0; i < 16; ++i) area[i] = static_cast<float>(i + 1);
  const auto calls = only(replay(), Call::SetVertexShaderConstantF);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[0], 16u);
  EXPECT_EQ(calls[0].args[1], 4u);
  // Float 64 + 15 = 79 is the last one of the matrix and holds 16.
  EXPECT_EQ(device->GetVertexConstants()[16 * 4 + 15], 16.0f);
}

TEST_F(CommandReplayTest, CallbacksAndMarkers) {
  // Static, so that the lambda can count without a capture.
  static int calls = 0;
  RenderCommandList_c& list = *recorder->GetCommandList();
  // The opcode is written first and the callback it refers to is added right after it.
  list.Write(kOpCallback);
  list.AddCallback([] { ++calls; });
  recorder->PushMarker("Scene");
  recorder->PopMarker();
  const auto log = replay();
  EXPECT_EQ(calls, 1);
  // The callback makes no device call, so the log holds just the two marker events.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "Scene");
  EXPECT_EQ(log[1].kind, Call::EndEvent);
}

TEST_F(CommandReplayTest, ALostDeviceAtPresentAsksForAReset) {
  // The loss shows up at the present that EndScene leads to. The replay then leaves a release and
  // a reset pending, and the frame still counts as presented.
  device->LoseDeviceAtNextPresent();
  recorder->BeginScene(true);
  recorder->EndScene(true);
  replay();
  EXPECT_TRUE(graphics->IsResetPending());
  EXPECT_TRUE(graphics->IsReleasePending());
  EXPECT_EQ(graphics->GetReplayStats().presentedFrames, 1);
}

}  // namespace
}  // namespace qvl
