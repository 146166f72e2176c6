#include "game/presentation/scene/GameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/Material.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

using gfx::DeviceCall_s;

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g2d.reset(qvl::Graphics2DSystem_c::Create());
    material->AddRef();
    GameScene_c::Create()->Init();
    system.device->SetLogging(true);
  }
  void TearDown() override {
    GameScene_c::GetInstance()->Shutdown();
    GameScene_c::Destroy();
    material->Release();
    g2d.reset();
  }

  // The frame's calls of the kinds that show its order.
  std::vector<DeviceCall_s::Kind_e> frameCalls() const {
    std::vector<DeviceCall_s::Kind_e> kinds;
    for (const DeviceCall_s& call : system.device->GetLog()) {
      switch (call.kind) {
        case DeviceCall_s::BeginScene:
        case DeviceCall_s::Clear:
        case DeviceCall_s::DrawIndexedPrimitive:
        case DeviceCall_s::EndScene:
        case DeviceCall_s::Present:
          kinds.push_back(call.kind);
          break;
        default:
          break;
      }
    }
    return kinds;
  }

  qvl::NullGraphics system;
  std::unique_ptr<qvl::Graphics2DSystem_c> g2d;
  qvl::Material_c* material = new qvl::Material_c();
};

TEST_F(GameSceneTest, AFrameClearsDrawsTheQuadsThenTheLinesAndPresents) {
  g2d->DrawQuad(0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFFu, material);
  qvl::GraphicsSystem_c::GetDebugRenderer()->GetFrameLines().PushBack(
      {{0, 0, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}});
  GameScene_c::GetInstance()->RenderFrame(0.032f, 0.0f);

  const std::vector<DeviceCall_s::Kind_e> expected = {
      DeviceCall_s::BeginScene, DeviceCall_s::Clear,    DeviceCall_s::DrawIndexedPrimitive,
      DeviceCall_s::DrawIndexedPrimitive, DeviceCall_s::EndScene, DeviceCall_s::Present};
  EXPECT_EQ(frameCalls(), expected);
  EXPECT_EQ(g2d->GetVertexCount(), 0);
  EXPECT_EQ(qvl::GraphicsSystem_c::GetDebugRenderer()->GetFrameLines().Count(), 0);
  // The replayed list is empty again, ready for the next frame.
  EXPECT_EQ(system.recorder->GetCommandList()->GetWritePosition(), 0);
}

TEST_F(GameSceneTest, AFrameTheDeviceMayNotDrawRecordsAndPresentsNothing) {
  system.device->SetResetFails(true);
  system.graphics->RequestReset();
  g2d->DrawQuad(0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFFu, material);
  GameScene_c::GetInstance()->RenderFrame(0.032f, 0.0f);

  EXPECT_TRUE(frameCalls().empty());
  EXPECT_EQ(system.recorder->GetCommandList()->GetWritePosition(), 0);
}

}  // namespace
