// The UI system's frame on the recording device: each drawn movie is
// recorded and replayed through the UI renderer every frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/ui/ScaleformSystem.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace qvl {
namespace {

// Checks that a movie whose content never changes still yields one indexed draw in each frame. The
// fixture mounts the data directory, registers a movie holding a single rectangle, loads it
// through the UI system and installs a layer callback that draws it. FrameDraws then runs one
// whole frame and counts the draws in the device's log.
class PanelScreen_c : public QVLScaleformInterface_c {
 protected:
  const char* GetMoviePath() const override { return "QVLInterfaces/Test/Panel.gfx"; }
};

// At namespace scope because the layer callback captures nothing; CreateInterface fills it through
// its address.
PanelScreen_c* g_drawn = nullptr;

class UIFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create()->Mount("/", &m_data, true);
    m_gfx = std::make_unique<NullGraphics>();
    // The path must equal what GetMoviePath returns, or Load would not get this movie. Its one box
    // accounts for the one draw the test expects.
    uikit::RecordingMovie::RegisterAt(m_registry, "QVLInterfaces/Test/Panel.gfx",
                                      [](uikit::RecordingMovie& movie) {
                                        movie.DeclareInstance("root.panel").AddChild(
                                            uikit::DisplayNode::MakeRectangle("box", 100, 50,
                                                                              0xFF00FF00u));
                                      });
    m_system = ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    ASSERT_NE(m_system, nullptr);
    ASSERT_NE(m_system->GetRenderer(), nullptr);
    m_system->CreateInterface("PanelScreen", &g_drawn);
    ASSERT_TRUE(g_drawn->Load(nullptr));
    m_system->SetLayerDraw([] { g_drawn->Draw(); });
    m_gfx->device->SetLogging(true);
  }
  void TearDown() override {
    // The UI system is deleted while the graphics it draws through still exist.
    delete m_system;
    g_drawn = nullptr;
    m_gfx.reset();
    MountManager_c::GetInstance()->RemoveFileSystem(&m_data);
  }
  // The frame's indexed draws once replayed.
  int FrameDraws() {
    // Emptied first, so that the count covers this frame alone and not the ones before it.
    m_gfx->device->ClearLog();
    m_system->Update(0.016f);
    m_system->DrawFrame();
    m_gfx->graphics->ExecuteCommandList();
    int draws = 0;
    for (const auto& call : m_gfx->device->GetLog()) {
      if (call.kind == gfx::DeviceCall_s::DrawIndexedPrimitive) ++draws;
    }
    return draws;
  }

  Win7FileSystem_c m_data{VORSK_SOURCE_DIR "/data"};
  std::unique_ptr<NullGraphics> m_gfx;
  uikit::MovieRegistry m_registry;
  ScaleformSystem_c* m_system = nullptr;
};

TEST_F(UIFrameTest, AStillMovieIsDrawnEveryFrame) {
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(FrameDraws(), 1) << frame;
  // Its batches are freed at the end of each frame.
  EXPECT_EQ(m_system->GetRenderer()->GetUploadedVertices(), 0u);
  // Still one batch after three frames: the record does not grow with each draw.
  EXPECT_EQ(g_drawn->GetRecord().recordedBatches.size(), 1u);
}

}  // namespace
}  // namespace qvl
