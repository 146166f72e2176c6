#include "game/presentation/scene/GameRenderView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/Updatable.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/ViewComponent.h"
#include "game/encounter/WallEdgeSink.h"
#include "game/match/MatchPresentation.h"
#include "game/presentation/scene/GameScene.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/presentation/IdleCameras.h"

namespace {

using gfx::DeviceCall_s;

// Cameras and styles that write their calls into one log.
struct CallLog {
  std::vector<std::string> calls;
};

// Idle cameras that log the three calls the view makes on them. The field of view of 0.9 is a
// marker value that the update test looks for in the render camera.
class LoggedCameras : public IdleCameras {
 public:
  explicit LoggedCameras(CallLog& log) : m_log(log) { state.fov = 0.9f; }
  void Update(float) override { m_log.calls.push_back("cameras"); }
  void UpdateWheelZoom(bool) override { m_log.calls.push_back("wheel zoom"); }
  void UpdateIntroCamera(bool) override { m_log.calls.push_back("intro camera"); }

 private:
  CallLog& m_log;
};

// Styles whose Update is logged; the other methods do nothing or give a fixed answer, so they add
// no entries to the order being checked.
class LoggedStyles : public ViewStyles_c {
 public:
  explicit LoggedStyles(CallLog& log) : m_log(log) {}
  void Load(const char*) override {}
  void ApplyCurrentStyle() override {}
  void Update(float) override { m_log.calls.push_back("styles"); }
  void FireAll() override {}
  void Stop() override {}
  bool IsBackgroundCovered() const override { return true; }
  std::uint32_t GetVisualStyleNameHash() const override { return 0u; }

 private:
  CallLog& m_log;
};

class LoggedUpdatable : public qvl::Updatable_c {
 public:
  // Activating itself is what gets this object updated: the test never hands it to the view.
  explicit LoggedUpdatable(CallLog& log) : m_log(log) { Activate(); }
  void Update(float, float) override { m_log.calls.push_back("softened values"); }

 private:
  CallLog& m_log;
};

class RenderViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<GameRenderView_c>();
    view->Init(true);
  }
  void TearDown() override {
    // The view goes before the system member it was built on. The ready flag is static and would
    // otherwise leak into later tests.
    view.reset();
    GameScene_c::SetGameReady(false);
  }

  std::vector<std::string> markers() const {
    std::vector<std::string> names;
    for (const DeviceCall_s& call : system.device->GetLog())
      if (call.kind == DeviceCall_s::BeginEvent) names.push_back(call.text);
    return names;
  }
  int presents() const {
    return static_cast<int>(std::count_if(
        system.device->GetLog().begin(), system.device->GetLog().end(),
        [](const DeviceCall_s& call) { return call.kind == DeviceCall_s::Present; }));
  }
  void setBool(const char* name, const char* group, bool value) {
    system.config->GetBool(name, group, false, true, true)->SetBool(value);
  }

  qvl::NullGraphics system;
  std::unique_ptr<GameRenderView_c> view;
};

TEST_F(RenderViewTest, TheUpdateRunsItsStepsInOrderAndCopiesTheCamera) {
  CallLog log;
  view->SetCameras(std::make_unique<LoggedCameras>(log));
  view->SetStyles(std::make_unique<LoggedStyles>(log));
  LoggedUpdatable softened(log);
  view->Update(0.016f, 1.0f);
  const std::vector<std::string> expected = {"intro camera", "wheel zoom", "softened values",
                                             "cameras", "styles"};
  // Comparing the whole list catches a missing or repeated step as well as a wrong order.
  EXPECT_EQ(log.calls, expected);
  EXPECT_EQ(view->GetFrameCounter(), 1u);
  EXPECT_FLOAT_EQ(view->GetCamera()->GetView()->GetFieldOfView(), 0.9f);
  // A frame time of 0.016 is under the 0.1 limit and passes unchanged. The playback step is the
  // move of the clock from 0 to 1.
  EXPECT_FLOAT_EQ(view->GetClampedFrameTime(), 0.016f);
  EXPECT_FLOAT_EQ(view->GetPlaybackStep(), 1.0f);
}

TEST_F(RenderViewTest, AFrameRunsTheBasePassesThenTheCopyTheCompositeAndThe2DPass) {
  GameScene_c::SetGameReady(true);
  // The update runs before logging starts, so the log holds the markers of the render alone.
  view->Update(0.016f, 0.0f);
  system.device->SetLogging(true);
  view->RenderFrame();
  // The command list is run before the log is read, so that passes recorded into it are counted
  // too.
  system.graphics->ExecuteCommandList();
  const std::vector<std::string> seen = markers();
  // A name that was not seen gives the size of the list, one past the last position.
  const auto at = [&](const char* name) {
    return std::find(seen.begin(), seen.end(), name) - seen.begin();
  };
  ASSERT_LT(at("Scene render"), static_cast<long>(seen.size()));
  EXPECT_LT(at("Scene render"), at("Resolve"));
  EXPECT_LT(at("Resolve"), at("Composite"));
  EXPECT_LT(at("Composite"), at("Render2D"));
  // Being last also proves that Render2D was seen, and with it the two passes before it, since a
  // missing one would sit past the end and fail its comparison.
  EXPECT_EQ(at("Render2D"), static_cast<long>(seen.size()) - 1);
  EXPECT_EQ(presents(), 1);
}

TEST_F(RenderViewTest, AClockJumpStartsOneCrossFadeAndAFrameTimeOfZeroStopsTheTimers) {
  // A step back fades even when small, here 0.1. A step forward fades at 0.6 but not at 0.4.
  const struct {
    float from;
    float to;
    bool fades;
  } cases[] = {{5.0f, 4.9f, true}, {5.0f, 5.6f, true}, {5.0f, 5.4f, false}};
  for (const auto& c : cases) {
    GameRenderView_c fresh;
    fresh.Init(true);
    // The jump from 0 to the first time fades; that fade runs out first.
    for (int frame = 0; frame < 4; ++frame) fresh.Update(0.1f, c.from);
    ASSERT_EQ(fresh.GetCrossFadeTimer(), 0.0f);
    // With a frame time of 0 a new fade is read at its full 0.3, before any of it has run down.
    fresh.Update(0.0f, c.to);
    EXPECT_EQ(fresh.GetCrossFadeTimer(), c.fades ? 0.3f : 0.0f) << c.from << " " << c.to;
  }
  // The first update jumps from 0 to 5 and starts the fade. The second repeats the same time, so
  // there is no jump and no countdown.
  view->Update(0.0f, 5.0f);
  EXPECT_FLOAT_EQ(view->GetCrossFadeTimer(), 0.3f);
  view->Update(0.0f, 5.0f);
  EXPECT_FLOAT_EQ(view->GetCrossFadeTimer(), 0.3f);
  view->Update(0.1f, 1.0f);  // a second jump while it runs starts none
  EXPECT_FLOAT_EQ(view->GetCrossFadeTimer(), 0.2f);
  view->Update(0.5f, 1.0f);  // the timers see at most 0.1 s a frame
  EXPECT_FLOAT_EQ(view->GetCrossFadeTimer(), 0.1f);
}

TEST_F(RenderViewTest, APreviewSwapWhileTheBlendRunsIsIgnored) {
  view->SwapMapPreviewTargets();
  EXPECT_TRUE(view->IsMapPreviewFading());
  view->Update(0.1f, 0.0f);
  // The blend lasts 0.25 s, so 0.15 is left after 0.1. A swap that was accepted here would have
  // put the timer back to its start.
  view->SwapMapPreviewTargets();
  EXPECT_FLOAT_EQ(view->GetMapPreviewTimer(), 0.15f);
  // Holding freezes the countdown: another 0.1 s passes and 0.15 is still left.
  view->SetMapPreviewHold(true);
  view->Update(0.1f, 0.0f);
  EXPECT_FLOAT_EQ(view->GetMapPreviewTimer(), 0.15f);
}

TEST_F(RenderViewTest, FadesGoBlackAtOnceAndClearOverTheirTime) {
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kBlack);
  // A duration of 0 finishes inside the call itself, with no AdvanceFade needed.
  view->FadeIn(0.0f);
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kClear);
  view->FadeIn(0.5f);  // already clear: nothing
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kClear);
  view->FadeOut(0.0f);
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kBlack);
  EXPECT_FLOAT_EQ(view->GetFadeAlpha(), 1.0f);
  view->FadeIn(0.5f);
  // Half of the 0.5 s has passed, so the black is half gone; the second quarter ends the fade
  // exactly.
  view->AdvanceFade(0.25f);
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kFadingIn);
  EXPECT_FLOAT_EQ(view->GetFadeAlpha(), 0.5f);
  view->AdvanceFade(0.25f);
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kClear);
  view->FadeOut(1.0f);
  view->AdvanceFade(0.25f);
  EXPECT_FLOAT_EQ(view->GetFadeAlpha(), 0.25f);
  // Only 0.75 s of the fade out is left, so a step of 2 overshoots and must settle at black.
  view->AdvanceFade(2.0f);
  EXPECT_EQ(view->GetFadeState(), ScreenFade_c::kBlack);
}

TEST_F(RenderViewTest, TheStatisticsLineMovesLeftWithoutTheFrameRate) {
  setBool("DisplayFPS", "Game", false);
  setBool("DisplayDrawStats", "Game", true);
  // On the 1280 wide screen this is 558, and 594 once the frame rate is shown. The second answer
  // follows the setting at once, so the position cannot be kept from an earlier call.
  EXPECT_EQ(view->GetDrawStatsX(), 1280 / 2 - 82);
  setBool("DisplayFPS", "Game", true);
  EXPECT_EQ(view->GetDrawStatsX(), 1280 / 2 - 46);
}

TEST_F(RenderViewTest, LoadingFramesComeAtMostEveryTenthOfASecond) {
  system.device->SetLogging(true);
  view->RenderLoadingFrame();
  // This call comes right after the first, well inside the tenth of a second, so it presents
  // nothing.
  view->RenderLoadingFrame();
  EXPECT_EQ(presents(), 1);
}

TEST_F(RenderViewTest, AResizeMakesTheViewsOwnTargetsAtTheNewSize) {
  view->Resize(640, 360);
  qvl::ResourceInterface_c* factory = qvl::GraphicsSystem_c::GetResourceInterface();
  for (const char* name : {"MainResolved", "Main2"}) {
    // The lookup hands over a reference, which is released again below.
    qvl::RenderTarget_c* target = factory->FindRenderTarget(name);
    ASSERT_NE(target, nullptr) << name;
    EXPECT_EQ(target->GetWidth(), 640) << name;
    target->Release();
  }
  qvl::RenderTarget_c* preview = factory->FindRenderTarget("MapPreview1");
  ASSERT_NE(preview, nullptr);
  // The preview targets are half the width of the view: 640 gives 320.
  EXPECT_EQ(preview->GetWidth(), 320);
  preview->Release();
}

TEST(RenderViewAttachTest, AttachesItselfAsTheMatchPresentationWhileItLives) {
  EXPECT_EQ(MatchPresentation::attached(), nullptr);
  EXPECT_EQ(WallEdgeSink::attached(), nullptr);
  auto first = std::make_unique<GameRenderView_c>();
  EXPECT_EQ(MatchPresentation::attached(), first.get());
  EXPECT_EQ(WallEdgeSink::attached(), first.get());
  {
    // A later view takes over; the earlier one's end leaves it attached.
    GameRenderView_c second;
    // The earlier view ends while the later one is attached, so its destructor may detach only
    // itself, in both roles.
    first.reset();
    EXPECT_EQ(MatchPresentation::attached(), &second);
    EXPECT_EQ(WallEdgeSink::attached(), &second);
  }
  EXPECT_EQ(MatchPresentation::attached(), nullptr);
  EXPECT_EQ(WallEdgeSink::attached(), nullptr);
}

TEST(RenderViewAttachTest, AnswersTheMatchFromItsOwnState) {
  GameRenderView_c view;
  // The calls below go through the interface, as the match makes them, and the view is then asked
  // for the effect.
  MatchPresentation& presentation = view;
  // The view starts black.
  EXPECT_TRUE(presentation.isFadedOut());
  EXPECT_FALSE(presentation.isFadedIn());
  presentation.fadeIn(0.5f);
  // While the fade runs neither answer is true, so a caller must not take "not faded out" to mean
  // fully clear.
  EXPECT_FALSE(presentation.isFadedOut());
  EXPECT_FALSE(presentation.isFadedIn());
  view.AdvanceFade(0.5f);
  EXPECT_TRUE(presentation.isFadedIn());
  view.SetCameraType(CAM_KILL);
  EXPECT_TRUE(presentation.isKillCameraShown());
  presentation.setCameraControl(false);
  EXPECT_FALSE(view.IsCursorEnabled());
  const float least[3] = {1.0f, 0.0f, -99.0f};
  const float greatest[3] = {41.0f, 10000.0f, 80.0f};
  presentation.setWorldBounds(least, greatest);
  // One value from each corner is checked, on different axes, so swapped corners or mixed-up axes
  // would show.
  EXPECT_EQ(view.GetCameraBounds().min[2], -99.0f);
  EXPECT_EQ(view.GetCameraBounds().max[0], 41.0f);
  // The walls go on to the sink the game gives.
  struct CountingSink : WallEdgeSink {
    void setWallEdges(const std::int32_t*, int edgeCount, bool atMatchStart) override {
      count = edgeCount;
      initial = atMatchStart;
    }
    int count = 0;
    bool initial = false;
  } sink;
  const std::int32_t edges[32] = {};
  // No sink has been given yet, and the view must accept the edges all the same. The second call,
  // after SetWallSink, is the one that is counted.
  WallEdgeSink::attached()->setWallEdges(edges, 2, true);
  view.SetWallSink(&sink);
  WallEdgeSink::attached()->setWallEdges(edges, 2, true);
  EXPECT_EQ(sink.count, 2);
  EXPECT_TRUE(sink.initial);
}

TEST(RenderViewAttachTest, WithNoViewTheScreenIsTheMap) {
  // The call is static and works with no view attached: the screen point comes back unchanged as
  // the ground point.
  const Vec2 at = MatchPresentation::groundPointUnder(12.5f, -3.0f);
  EXPECT_EQ(at.x, 12.5f);
  EXPECT_EQ(at.y, -3.0f);
}

}  // namespace
