/*
 * Checks how an encounter scatters numbered target boxes over its 1000 by 1000 game zone, how it
 * searches for a free spot, and how one box unlocks the next. A count of 1 gives five boxes in the
 * centre, and each further count adds five in the quadrants, so 3 gives fifteen. The tests read
 * the boxes back from the encounter's triggers by their targetBox flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/WorldState.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

class TargetBoxTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    addZone("gameZone", {0, 0, 1000, 1000});
  }
  // The pointers are borrowed from the encounter. A further addRandomTargetBoxes call replaces the
  // boxes, so fetch the list again after it.
  std::vector<const Trigger*> boxes() {
    std::vector<const Trigger*> list;
    for (const Trigger* t : encounter().getTriggers()) {
      if (t->targetBox) list.push_back(t);
    }
    return list;
  }
  static bool inCentre(const RectF& r) {
    return r.x >= 450.0f && r.x <= 550.0f && r.y >= 450.0f && r.y <= 550.0f;
  }
  // Boxes per quadrant of the spread (x, y below or above the middle).
  std::vector<int> quadrantCounts() {
    std::vector<int> counts(4, 0);
    // For the 1000-unit zone this is 125 + (750 - 15) / 2 = 492.5, compared with a box's corner
    // and not its centre.
    const float middle = 125.0f + (0.75f * 1000.0f - 15.0f) / 2.0f;
    for (const Trigger* t : boxes()) {
      // The centre boxes carry the five highest numbers, 10 to 14 out of fifteen. The position
      // alone would not do, since a quadrant box may also land near the middle.
      if (inCentre(t->rect) && t->boxIndex >= static_cast<int>(boxes().size()) - 5) continue;
      // The right half adds 1 and the lower half (larger y) adds 2, which gives indexes 0 to 3.
      ++counts[(t->rect.x >= middle ? 1 : 0) + (t->rect.y >= middle ? 2 : 0)];
    }
    return counts;
  }
};

TEST_F(TargetBoxTest, CountOnePlacesOnlyTheFiveCentreBoxes) {
  encounter().addRandomTargetBoxes(1);
  const std::vector<const Trigger*> list = boxes();
  ASSERT_EQ(list.size(), 5u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_TRUE(inCentre(list[i]->rect));
    EXPECT_EQ(list[i]->boxIndex, static_cast<int>(i));
    EXPECT_FLOAT_EQ(list[i]->rect.width, 30.0f);
    EXPECT_FLOAT_EQ(list[i]->startTime, -11.1f);
  }
}

TEST_F(TargetBoxTest, CountThreeAddsTenInTheQuadrantsTwoOfThemThreeAndTwoOfThemTwo) {
  encounter().addRandomTargetBoxes(3);
  ASSERT_EQ(boxes().size(), 15u);
  std::vector<int> counts = quadrantCounts();
  // Sorted, because the test does not fix which two quadrants get the third box.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 3, 3}));
  // A second call replaces the boxes.
  encounter().addRandomTargetBoxes(1);
  EXPECT_EQ(boxes().size(), 5u);
}

TEST_F(TargetBoxTest, CountZeroMakesNoBoxes) {
  encounter().addRandomTargetBoxes(2);
  encounter().addRandomTargetBoxes(0);
  EXPECT_TRUE(boxes().empty());
  encounter().addRandomTargetBoxes(-3);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(TargetBoxTest, ASpotAvoidsWallsAndTheFirstTryWinsOnAnEmptyMap) {
  RectF box;
  // The seed is read before the search, so that the replay generator below draws the same first
  // number. Matching it shows that x came from the first draw and that no try was rejected before
  // it.
  const std::int32_t seed = Sim::gameRandom().getSeed();
  ASSERT_TRUE(encounter().findRandomSpot({100, 100}, {50, 50}, box, {0, 0}, 0));
  ParkMillerRandom replay(seed);
  EXPECT_FLOAT_EQ(box.x, 100.0f + 50.0f * replay.nextUnit());
  // With the whole area under a wall every try fails, and the search must give up and return
  // false.
  addWall({0, 0, 1000, 1000});
  EXPECT_FALSE(encounter().findRandomSpot({100, 100}, {50, 50}, box, {0, 0}, 0));
}

TEST_F(TargetBoxTest, UnlockingMovesToTheNextBoxOfTheGroupOfFive) {
  struct Case {
    const char* name;
    int unlocked;
  };
  // Numbers run in groups of five. Box 6 unlocks 7, while 4 and 9 are the last of their groups and
  // wrap around to 0 and 5.
  const Case cases[] = {{"targetBox 4", 0}, {"targetBox 9", 5}, {"targetBox 6", 7}};
  manager->playbackTime = 1234.0f;
  for (const Case& c : cases) {
    Trigger box(StringTable::insert(c.name), true);
    Encounter::unlockNextTargetBox(box);
    EXPECT_TRUE(world().isBoxUnlockedBy(c.unlocked, 1234.0f)) << c.name;
  }
}

// A count from a script is bounded: the boxes never take a number above the
// last one a zone may name, and placing them ends.
TEST_F(TargetBoxTest, AHugeCountPlacesBoxesOnlyUpToTheLastBoxNumber) {
  encounter().addRandomTargetBoxes(2000000000);
  const std::vector<const Trigger*> list = boxes();
  EXPECT_GT(list.size(), 5u);
  // Numbers start at 0, so the highest allowed number permits one box more than its value.
  EXPECT_LE(list.size(), static_cast<std::size_t>(Trigger::kLastBoxNumber) + 1);
  for (const Trigger* box : list) EXPECT_LE(box->boxIndex, Trigger::kLastBoxNumber);
}

}  // namespace
