/*
 * Checks the geometry and the selection store that plan editing relies on. Walls and zones with
 * round coordinates are set up by hand, and points and segments are tried just inside and just
 * outside the clearance. The last test stores a selection, which clears it, and then restores it,
 * which uses the store up.
 */
#include "game/orders/PlanEditor.h"

#include <gtest/gtest.h>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class PlanEditorTest : public MatchTest {
 protected:
  void wall(const RectF& r) {
    auto* w = new WallBlock;
    w->setRect(r);
    world().getWalls()->addWall(w);
  }
};

TEST_F(PlanEditorTest, APointIsPlaceableInsideTheZoneAndAwayFromObjects) {
  Trigger zone("gameZone");
  zone.setRect({0, 0, 100, 100});
  wall({50, 0, 10, 100});
  // The zone's edge needs a little over 6 units: x = 6 fails and 6.4 passes. The wall at x = 50
  // needs more than 7, so 43 fails and 41 passes.
  const struct {
    float x, y;
    bool placeable;
  } cases[] = {{20, 20, true},  {6, 20, false},  {6.4f, 20, true},
               {95, 90, false}, {43, 20, false}, {41, 20, true}};
  for (const auto& c : cases)
    EXPECT_EQ(PlanEditor::isPointPlaceableInGameZone(c.x, c.y), c.placeable) << c.x << " " << c.y;
  EXPECT_TRUE(WorldState::isPointInPlacementZone(200, 200, nullptr));
}

TEST_F(PlanEditorTest, ASegmentIsClearWhenBothShiftedCopiesMissTheWalls) {
  wall({100, 0, 10, 40});
  // The wall ends at y = 40. A segment 7 units below it is blocked and one 9 units below is clear.
  const struct {
    float x0, y0, x1, y1;
    bool clear;
  } cases[] = {{0, 60, 200, 60, true}, {0, 47, 200, 47, false},   {0, 20, 200, 20, false},
               {0, 49, 200, 49, true}, {105, 20, 105, 20, false}, {0, 80, 0, 80, true}};
  for (bool firstOnly : {false, true}) {
    for (const auto& c : cases)
      EXPECT_EQ(world().isSegmentClear(c.x0, c.y0, c.x1, c.y1, firstOnly), c.clear)
          << c.y0 << " " << firstOnly;
  }
}

TEST_F(PlanEditorTest, StoringASelectionClearsItAndRestoringBringsItBack) {
  PlanEditor editor;
  Trigger zone("room", true);
  editor.select({nullptr, nullptr, &zone, nullptr});
  editor.storeSelection(true);
  EXPECT_EQ(editor.getSelectedZone(), nullptr);
  editor.restoreStoredSelection(&world());
  EXPECT_EQ(editor.getSelectedZone(), &zone);
  EXPECT_FALSE(editor.hasStoredSelection());
  EXPECT_TRUE(editor.getScratchPlan().edges.IsEmpty());
}

}  // namespace
