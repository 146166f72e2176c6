#include "game/presentation/scene/GameRenderView.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/encounter/WallEdgeSink.h"
#include "game/match/MatchPresentation.h"

namespace {

TEST(GameRenderViewTest, AttachesItselfAsTheMatchPresentationWhileItLives) {
  EXPECT_EQ(MatchPresentation::attached(), nullptr);
  EXPECT_EQ(WallEdgeSink::attached(), nullptr);
  auto first = std::make_unique<GameRenderView_c>();
  EXPECT_EQ(MatchPresentation::attached(), first.get());
  EXPECT_EQ(WallEdgeSink::attached(), first.get());
  {
    // A later view takes over; the earlier one's end leaves it attached.
    GameRenderView_c second;
    first.reset();
    EXPECT_EQ(MatchPresentation::attached(), &second);
    EXPECT_EQ(WallEdgeSink::attached(), &second);
  }
  EXPECT_EQ(MatchPresentation::attached(), nullptr);
  EXPECT_EQ(WallEdgeSink::attached(), nullptr);
}

TEST(GameRenderViewTest, AnswersTheMatchFromItsOwnState) {
  GameRenderView_c view;
  MatchPresentation& presentation = view;
  // The view starts black.
  EXPECT_TRUE(presentation.isFadedOut());
  EXPECT_FALSE(presentation.isFadedIn());
  presentation.fadeIn(0.5f);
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
  EXPECT_EQ(view.GetCameraBounds().min[2], -99.0f);
  EXPECT_EQ(view.GetCameraBounds().max[0], 41.0f);
  const std::int32_t edges[32] = {};
  WallEdgeSink::attached()->setWallEdges(edges, 2, true);
  EXPECT_EQ(view.GetWallEdgeCount(), 2);
}

TEST(GameRenderViewTest, WithNoViewTheScreenIsTheMap) {
  const Vec2 at = MatchPresentation::groundPointUnder(12.5f, -3.0f);
  EXPECT_EQ(at.x, 12.5f);
  EXPECT_EQ(at.y, -3.0f);
}

}  // namespace
