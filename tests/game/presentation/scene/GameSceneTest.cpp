/*
 * Runs a GameScene_c through creation, Init, single frames and Shutdown on a null graphics device,
 * and reads the results from the component system, the view and the device's call log. Init must
 * come before the view is fetched, and logging is switched on after the view's own Init so that
 * the log covers one frame. The scene instance and the ready flag are static, so TearDown resets
 * both for the next test.
 */
#include "game/presentation/scene/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Component.h"
#include "engine/components/ComponentPool.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/RenderScene.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

using gfx::DeviceCall_s;

// An empty component, so that pools can be built without the game's own component types.
struct Plain_c : qvl::Component_c {
  int GetTypeId() const override { return -1; }
};

class GameSceneTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The last test creates no scene, hence the null check. The view test has already shut its
    // scene down, so Shutdown may run a second time here.
    if (GameScene_c* scene = GameScene_c::GetInstance()) scene->Shutdown();
    GameScene_c::Destroy();
    GameScene_c::SetGameReady(false);
  }

  // The markers of the recorded passes, in order.
  std::vector<std::string> markers() const {
    std::vector<std::string> names;
    for (const DeviceCall_s& call : system.device->GetLog())
      if (call.kind == DeviceCall_s::BeginEvent) names.push_back(call.text);
    return names;
  }
  int count(DeviceCall_s::Kind_e kind) const {
    int n = 0;
    // Each comparison adds 1 for a call of the wanted kind and 0 otherwise.
    for (const DeviceCall_s& call : system.device->GetLog()) n += call.kind == kind;
    return n;
  }

  // Before the systems, so that the component system is gone before them.
  qvl::TComponentPool_c<Plain_c> pools[GameScene_c::kPoolCount];
  qvl::NullGraphics system;
};

TEST_F(GameSceneTest, PoolsTakeTypeIdsInTheirOrderAndASecondRegistrationIsIgnored) {
  GameScene_c::Pools_t given;
  for (int i = 0; i < GameScene_c::kPoolCount; ++i) given[i] = &pools[i];
  // Pools may be registered already, so ids are counted from here: if first were 3, pools[2] would
  // get id 5.
  const int first = system.components->GetPoolCount();
  GameScene_c::Create()->Init(given);
  ASSERT_EQ(system.components->GetPoolCount(), first + GameScene_c::kPoolCount);
  for (int i = 0; i < GameScene_c::kPoolCount; ++i) {
    EXPECT_EQ(pools[i].GetTypeId(), first + i);
    EXPECT_STREQ(pools[i].GetName(), GameScene_c::kPools[i].name);
    EXPECT_EQ(pools[i].GetSlotCount(), GameScene_c::kPools[i].capacity);
  }
  // Pool 2 is offered again with 5 slots. Neither its id nor the number of pools may move, or ids
  // handed out earlier would no longer match.
  system.components->RegisterPool("CharacterSceneComponent_c", &pools[2], 5, false);
  EXPECT_EQ(pools[2].GetTypeId(), first + 2);
  EXPECT_EQ(system.components->GetPoolCount(), first + GameScene_c::kPoolCount);
}

TEST_F(GameSceneTest, TheViewIsTheRenderScenesAndGoesWithTheScene) {
  GameScene_c::Create()->Init();
  GameRenderView_c* view = GameScene_c::GetInstance()->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GameRenderView_c::GetInstance(), view);
  EXPECT_EQ(qvl::GraphicsSystem_c::GetRenderScene()->GetActiveView(), view);
  // Both ways to reach the view must be null afterwards, so that nobody is left with a pointer to
  // a view that has gone.
  GameScene_c::GetInstance()->Shutdown();
  EXPECT_EQ(GameRenderView_c::GetInstance(), nullptr);
  EXPECT_EQ(qvl::GraphicsSystem_c::GetRenderScene()->GetActiveView(), nullptr);
}

TEST_F(GameSceneTest, AFrameBeforeTheGameIsReadyIsBlackWithThe2DPassAndNoUpdate) {
  GameScene_c::Create()->Init();
  GameRenderView_c* view = GameScene_c::GetInstance()->GetView();
  view->Init(true);
  system.device->SetLogging(true);
  GameScene_c::GetInstance()->RenderFrame(0.032f, 1.0f);
  // The counter of 0 shows that the view was not updated, yet the frame is still cleared and
  // presented once.
  EXPECT_EQ(view->GetFrameCounter(), 0u);
  EXPECT_EQ(count(DeviceCall_s::Clear), 1);
  EXPECT_EQ(count(DeviceCall_s::Present), 1);
  EXPECT_TRUE(markers().empty());
}

TEST_F(GameSceneTest, AFrameTimeOfZeroStillUpdatesAndRenders) {
  GameScene_c::SetGameReady(true);
  GameScene_c::Create()->Init();
  GameRenderView_c* view = GameScene_c::GetInstance()->GetView();
  view->Init(true);
  system.device->SetLogging(true);
  // A zero step is not taken as a reason to skip the frame: the counter reaches 1 and the playback
  // time of 2 is stored.
  GameScene_c::GetInstance()->RenderFrame(0.0f, 2.0f);
  EXPECT_EQ(view->GetFrameCounter(), 1u);
  EXPECT_EQ(view->GetLastPlaybackTime(), 2.0f);
  EXPECT_EQ(count(DeviceCall_s::Present), 1);
  EXPECT_FALSE(markers().empty());
}

TEST_F(GameSceneTest, TypedLoadsGiveNullForAMissingFontAndNeverShareGeneratedMeshes) {
  EXPECT_EQ(system.resources->LoadFont("Fonts/NoSuchFont.fnt"), nullptr);
  EXPECT_EQ(system.resources->GetResource(qvl::Font_c::StaticTypeIndex(), "Fonts/NoSuchFont.fnt"),
            nullptr);
  // The same name twice gives two separate meshes, unlike a lookup by name, so each one has its
  // own Release.
  qvl::GeneratedMesh_c* first = system.resources->CreateGeneratedMesh("Cursor");
  qvl::GeneratedMesh_c* second = system.resources->CreateGeneratedMesh("Cursor");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  first->Release();
  second->Release();
}

}  // namespace
