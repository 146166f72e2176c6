#include "game/ai/Pather.h"

#include <gtest/gtest.h>

#include "game/ai/Charon.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PatherTest : public MatchTest {};

TEST_F(PatherTest, TheStraightLineIsTheRouteWhenClearAndNoRouteOtherwise) {
  auto* wall = new WallBlock;
  wall->setRect({100, 0, 10, 40});
  world().getWalls()->addWall(wall);
  Pather pather;
  pather.setWorld(&world(), false);
  std::vector<Vec2> route;
  ASSERT_TRUE(pather.findRoute(0, 80, 200, 80, route));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_FLOAT_EQ(route[1].x, 200.0f);
  EXPECT_FALSE(pather.findRoute(0, 20, 200, 20, route));
  EXPECT_TRUE(route.empty());
  pather.setWorld(new WorldState, true);  // owned: deleted with the pather
}

TEST_F(PatherTest, ThePlannerStartsDone) {
  ASSERT_NE(manager->getCharon(), nullptr);
  EXPECT_TRUE(manager->getCharon()->isDone());
}

}  // namespace
