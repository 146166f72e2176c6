/*
 * Checks the script methods that gather hotspots from zones and plan splits and then hand them out
 * by index. Most tests call preGenStage first, because it fills both the full list and the free
 * list that the other methods read. Taking a hotspot removes it from the free list while its
 * record and index stay. Cover points and ray limits are checked on the same zones but do not need
 * that step.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "tests/game/encounter/placement/PlacementTestSupport.h"

namespace {

class HotspotTest : public PlacementTest {
 protected:
  // Zones are grouped by their last number: hotspot 1 has two rooms and hotspot 2 has one. The
  // splits mix valid ones with an even edge count, an unknown number and an unknown phase, so the
  // counts below show which are dropped.
  void SetUp() override {
    PlacementTest::SetUp();
    addZone("gameZone", {0, 0, 1000, 1000});
    addZone("west", {0, 0, 500, 1000});
    addZone("room*x*1", {100, 100, 100, 100});
    addZone("hotspot*a*1", {100, 100, 100, 100});
    addZone("hotspot*b*1", {150, 180, 120, 60});
    addZone("hotspot*a*2", {600, 100, 100, 100});
    addSplit("s*DEPLOY*1", 3);
    addSplit("s*deploy*1", 1);
    addSplit("s*ATTACK*2", 1);
    addSplit("s*ATTACK*2", 2);  // an even edge count is no split
    addSplit("s*ATTACK*9", 1);  // no such hotspot
    addSplit("s*LUNCH*1", 1);   // no such phase
  }
  void addSplit(const char* name, int edges) {
    // The new plan already has an edge, which serves as the pattern for the copies.
    Plan* plan = PlanEditor::newPlanAt(10, 10);
    while (plan->edges.Count() < edges) plan->edges.PushBack(plan->edges[0]->clone());
    plan->name = StringTable::insert(name);
    encounter().getSplits().push_back(plan);
  }
  // Arguments end at the first null, so b may be given just together with a. The result is copied
  // into a string and so stays valid across later calls.
  std::string call(const char* method, const char* a = nullptr, const char* b = nullptr) {
    if (b != nullptr) return Con::executef(holder, method, a, b);
    if (a != nullptr) return Con::executef(holder, method, a);
    return Con::executef(holder, method);
  }
};

TEST_F(HotspotTest, ThePreparationGathersZonesByNumberWithTheirPhaseSplits) {
  call("preGenStage");
  ASSERT_EQ(holder->hotspots.size(), 2u);
  EXPECT_EQ(holder->freeHotspots.size(), 2u);
  EXPECT_EQ(holder->hotspots[0]->rects.size(), 2u);
  // Indices count from zero, so "0" is the hotspot numbered 1. "DEPLOY" and "deploy" both count,
  // as the phase is matched without regard to case.
  EXPECT_EQ(call("getNDeploySplits", "0"), "2");
  EXPECT_EQ(call("getNAttackSplits", "1"), "1");
  EXPECT_EQ(call("getNActivitySplits", "0"), "0");
  // Half of 100 added to the corner 600, 100.
  EXPECT_EQ(call("findHotspotCenter", "1"), "650 150");
  EXPECT_EQ(call("findRoomZoneName", "0"), "hotspot*a*1");
  // The bounds cover both rooms of the first hotspot.
  EXPECT_EQ(call("getRoomBounds", "0"), "100 100 170 140");
  EXPECT_EQ(holder->pather.getNodes().empty(), true);  // no walls, no nodes
}

TEST_F(HotspotTest, IndicesOutsideTheListAreRefused) {
  call("preGenStage");
  // One below the list, one past its two entries, and far outside. Text answers become empty and
  // counts become "0".
  for (const char* index : {"-1", "2", "99999"}) {
    EXPECT_EQ(call("findHotspotCenter", index), "") << index;
    EXPECT_EQ(call("getNTerminalSplits", index), "0") << index;
    EXPECT_EQ(call("getRoomBounds", index), "") << index;
  }
}

TEST_F(HotspotTest, TakingHotspotsRemovesOnlyTheOnesHandedOut) {
  call("preGenStage");
  // A last argument of "0" looks without taking, so both hotspots are still free afterwards.
  // "west" ends at x 500 and leaves out the hotspot at 600, while an unknown zone name sets no
  // limit.
  EXPECT_EQ(call("findAllHotspotsIn", "west", "0"), "0");
  EXPECT_EQ(call("findAllHotspotsIn", "nowhere", "0"), "0 1");
  // One candidate lies in "west", so the random pick is certain. Once taken it is gone, and the
  // same call gives "-1".
  EXPECT_EQ(call("findRandomHotspot", "west", "1"), "0");
  EXPECT_EQ(call("findRandomHotspot", "west", "1"), "-1");
  EXPECT_EQ(call("findAllHotspotsIn", "nowhere", "1"), "1");
  EXPECT_TRUE(holder->freeHotspots.empty());
}

TEST_F(HotspotTest, TheListOfAllHotspotsStopsAt63CharactersAndTakesOnlyThose) {
  // With these 40 there are 42 hotspots, whose full list would need 115 characters: 74 digits and
  // 41 spaces.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "hotspot*z*" + std::to_string(100 + i);
    addZone(name.c_str(), {10.0f * i, 500, 5, 5});
  }
  call("preGenStage");
  const std::string text = call("findAllHotspotsIn", "nowhere", "1");
  EXPECT_LE(text.size(), 63u);
  // Entries are separated by single spaces, so there is one more entry than spaces. Hotspots that
  // did not fit in the text must remain free, or they would be lost to later calls.
  const std::size_t listed =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1;
  EXPECT_EQ(holder->freeHotspots.size(), holder->hotspots.size() - listed);
}

TEST_F(HotspotTest, DeletedHotspotZonesLeaveTheirRecordsWithoutAZone) {
  call("preGenStage");
  call("removeSpuriousTriggers");
  // The records stay so that indices keep their meaning, but nothing is left to hand out.
  EXPECT_EQ(holder->hotspots.size(), 2u);
  EXPECT_TRUE(holder->freeHotspots.empty());
  EXPECT_EQ(call("findHotspotCenter", "0"), "");
}

TEST_F(HotspotTest, CoverPointsAreHandedOutThreeTimesEach) {
  call("GenerateCover");
  ASSERT_EQ(holder->coverPoints.size(), 12u);
  // The nearest point is given as it is, then moved by 23 in x, then by 23 in y, so that three
  // users do not stand on one spot.
  EXPECT_EQ(call("GetToCover", "110", "110"), "120.000000 120.000000");
  EXPECT_EQ(call("GetToCover", "110", "110"), "143.000000 120.000000");
  EXPECT_EQ(call("GetToCover", "110", "110"), "120.000000 143.000000");
  // The first point is used up: the next nearest is another one.
  EXPECT_NE(call("GetToCover", "110", "110"), "120.000000 120.000000");
  holder->coverPoints.clear();
  EXPECT_EQ(call("GetToCover", "110", "110"), "-1.000000 -1.000000");
}

TEST_F(HotspotTest, RayLimitsStopAtWallsAndTheZone) {
  addWall({300, 0, 10, 1000});
  const std::string id = std::to_string(holder->getId());
  struct Case {
    const char* x;
    const char* horizontal;
    const char* clamp;
    const char* expected;
  };
  // The wall covers x 300 to 310. From 200 the ray ends at its near face, from 500 at its far
  // face. Without clamping the open side reports -100000 instead of the zone edge at 0.
  const Case cases[] = {
      {"200", "1", "1", "0 300"},
      {"200", "1", "0", "-100000 300"},
      {"500", "1", "1", "310 1000"},
      {"200", "0", "1", "0 1000"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(Con::executef("getCastRayLimitFor", id, c.x, "500", c.horizontal, c.clamp),
                 c.expected)
        << c.x << " " << c.horizontal << " " << c.clamp;
  }
  EXPECT_STREQ(Con::executef("getCastRayLimitFor", "noSuchObject", "1", "1", "1", "1"), "0 0");
}

}  // namespace

namespace {

TEST_F(HotspotTest, OnceTheHandedOverEncounterIsGoneTheHotspotsAnswerNothing) {
  call("preGenStage");
  holder->actuallyLoad();
  EXPECT_EQ(call("findHotspotCenter", "1"), "650 150");
  // The first lookup still works because the encounter lives on in the manager. Replacing it ends
  // that life, and the hotspot methods must then answer as if the list were empty.
  manager->useEncounter(new Encounter);  // the handed-over encounter goes
  EXPECT_EQ(call("findHotspotCenter", "1"), "");
  EXPECT_EQ(call("getNDeploySplits", "0"), "0");
  EXPECT_EQ(call("findAllHotspotsIn", "nowhere", "1"), "");
  EXPECT_EQ(call("findRandomHotspot", "nowhere", "1"), "-1");
}

}  // namespace
