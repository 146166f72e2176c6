/*
 * Checks route finding around wall blocks. The pather is given a world, builds corner nodes from
 * its walls when asked, and findRoute then returns either the straight line or a way over those
 * nodes. The order matters: without buildNodes only a clear straight line gives a route. A failed
 * search empties the caller's route, and a finished one resets the marks on the nodes.
 */
#include "game/sim/Pather.h"

#include <gtest/gtest.h>

#include "game/ai/Charon.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/PlanEditor.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PatherTest : public MatchTest {
 protected:
  void addWall(const RectF& rect) {
    auto* wall = new WallBlock;
    wall->setRect(rect);
    world().getWalls()->addWall(wall);
  }
  // Every leg of the route keeps the corridor clear.
  void expectWalkable(const std::vector<Vec2>& route) {
    // A route of fewer than two points has no legs and would pass unchecked, so callers have to
    // check its size first.
    for (std::size_t i = 1; i < route.size(); ++i) {
      EXPECT_TRUE(world().isSegmentClear(route[i - 1].x, route[i - 1].y, route[i].x, route[i].y,
                                         false))
          << "leg " << i;
    }
  }
};

TEST_F(PatherTest, AClearCorridorIsTheRouteWithoutTheGraph) {
  // The wall covers y 0 to 40. The line at y 80 passes well below it, while the one at y 20 runs
  // straight into it.
  addWall({100, 0, 10, 40});
  Pather pather;
  pather.setWorld(&world(), false);
  std::vector<Vec2> route;
  ASSERT_TRUE(pather.findRoute(0, 80, 200, 80, route));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_FLOAT_EQ(route[0].x, 0.0f);
  EXPECT_FLOAT_EQ(route[1].x, 200.0f);
  // Blocked, and no graph was built: no route.
  EXPECT_FALSE(pather.findRoute(0, 20, 200, 20, route));
  // The route still held the two points of the first search, so the failed one must have cleared
  // it.
  EXPECT_TRUE(route.empty());
}

TEST_F(PatherTest, CornerNodesStandOutsideEachCornerInOrder) {
  addWall({100, 100, 50, 20});
  Pather pather;
  pather.setWorld(&world(), false);
  pather.buildNodes();
  const auto& nodes = pather.getNodes();
  ASSERT_EQ(nodes.size(), 4u);
  // The block spans x 100 to 150 and y 100 to 120. The nodes run clockwise from the top left and
  // stand 9 units outside on both axes, such as 150 + 9 = 159 and 120 + 9 = 129, except the first,
  // which stands 8 outside.
  const Vec2 expected[4] = {{92, 92}, {159, 91}, {159, 129}, {91, 129}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(nodes[i]->x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(nodes[i]->y, expected[i].y) << i;
  }
  // Neighbouring corners see each other around the block; opposite ones not.
  EXPECT_EQ(nodes[0]->neighbours.size(), 2u);
}

TEST_F(PatherTest, TouchingBlocksHaveNodesOnlyAtTheirOuterCorners) {
  // The blocks meet at x 150. Apart they would have eight corners; the four on the shared edge get
  // no node.
  addWall({100, 100, 50, 20});
  addWall({150, 100, 50, 20});
  Pather pather;
  pather.setWorld(&world(), false);
  pather.buildNodes();
  EXPECT_EQ(pather.getNodes().size(), 4u);
}

TEST_F(PatherTest, RoutesAroundBlocks) {
  struct Case {
    const char* name;
    std::vector<RectF> walls;
    Vec2 start;
    Vec2 goal;
  };
  // Each straight line is blocked. In the cup the start lies between the two arms with the closed
  // side towards the goal, so the route has to lead away from the goal first.
  const Case cases[] = {
      {"one wall across the line", {{190, 60, 20, 200}}, {100, 150}, {300, 150}},
      {"two staggered walls", {{150, 0, 20, 240}, {300, 80, 20, 240}}, {80, 120}, {400, 200}},
      {"a cup open to the far side",
       {{200, 100, 20, 200}, {100, 100, 100, 20}, {100, 280, 100, 20}},
       {150, 200},
       {350, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world().getWalls()->clearAndNotify();
    for (const RectF& r : c.walls) addWall(r);
    Pather pather;
    pather.setWorld(&world(), false);
    pather.buildNodes();
    std::vector<Vec2> route;
    ASSERT_TRUE(pather.findRoute(c.start.x, c.start.y, c.goal.x, c.goal.y, route));
    ASSERT_GT(route.size(), 2u);
    EXPECT_FLOAT_EQ(route.front().x, c.start.x);
    EXPECT_FLOAT_EQ(route.back().y, c.goal.y);
    expectWalkable(route);
    // The search leaves every node as it found it.
    for (const auto& node : pather.getNodes()) {
      // Marks left behind would make the next search over the same nodes skip some of them.
      EXPECT_EQ(node->open, 0);
      EXPECT_EQ(node->closed, 0);
    }
  }
}

// The four walls join into a closed ring from 200 to 300 on both axes, with the goal in its
// middle. The route starts with a point in it to show that failure clears it.
TEST_F(PatherTest, AnEnclosedGoalHasNoRoute) {
  addWall({200, 200, 100, 10});
  addWall({200, 290, 100, 10});
  addWall({200, 210, 10, 80});
  addWall({290, 210, 10, 80});
  Pather pather;
  pather.setWorld(&world(), false);
  pather.buildNodes();
  std::vector<Vec2> route{{1, 1}};
  EXPECT_FALSE(pather.findRoute(50, 250, 250, 250, route));
  EXPECT_TRUE(route.empty());
}

TEST_F(PatherTest, TheMatchPatherFollowsTheCurrentWorldAndBuildsNothingInAPreview) {
  addWall({190, 60, 20, 200});
  Pather* pather = VorskManager::getPather();
  ASSERT_NE(pather, nullptr);
  manager->isInMapPreview = true;
  pather->buildNodes();
  EXPECT_TRUE(pather->getNodes().empty());
  std::vector<Vec2> route;
  EXPECT_FALSE(pather->findRoute(100, 150, 300, 150, route));
  manager->isInMapPreview = false;
  // Leaving the preview builds nothing by itself, so the nodes have to be requested again before
  // the blocked line can be routed around.
  pather->buildNodes();
  EXPECT_EQ(pather->getWorld(), &world());
  EXPECT_TRUE(pather->findRoute(100, 150, 300, 150, route));
}

TEST_F(PatherTest, AnOwnedWorldGoesWithThePatherButItsWallSetStays) {
  WallSet walls;
  auto* borrowing = new WorldState;
  // The world's own wall set is fetched before the link is replaced, since afterwards nothing
  // would point to it and it could not be deleted.
  WallSet* own = borrowing->getWalls();
  borrowing->setWallsLink(&walls);
  delete own;
  Pather pather;
  pather.setWorld(borrowing, true);
  pather.setWorld(nullptr, false);  // deletes the world, not the borrowed walls
  // Adding to the set after the world is gone shows that the set is still alive.
  walls.addWall(new WallBlock);
  EXPECT_EQ(walls.getWalls().size(), 1u);
}

TEST_F(PatherTest, ThePlannerStartsDone) {
  ASSERT_NE(manager->getCharon(), nullptr);
  EXPECT_TRUE(manager->getCharon()->isDone());
}

}  // namespace
