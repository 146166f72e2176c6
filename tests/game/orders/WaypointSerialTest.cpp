// Waypoint serials are numbered per match: a match numbers its new waypoints
// from 1, and an encounter that becomes the match's lets them continue after
// the largest serial it brings, whatever the process made before.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/orders/RecordCounters.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

using WaypointSerialTest = PlanUnitTest;

TEST_F(WaypointSerialTest, AMatchNumbersItsWaypointsFromOne) {
  const Waypoint first;
  const Waypoint second;
  EXPECT_EQ(first.serial, 1u);
  EXPECT_EQ(second.serial, 2u);
}

TEST_F(WaypointSerialTest, AnAdoptedEncounterContinuesAfterItsLargestSerial) {
  Encounter encounter;
  const std::int32_t id = encounter.addUnit(0.0f, 0.0f, 1, &data, "");
  encounter.findUnitById(id)->getFirstPlan()->addWaypoint(50.0f, 0.0f, 0.0f, Waypoint::kNormal,
                                                          false);
  Plan* split = walkPlan(0.0f, 0.0f);
  split->edges[2]->getStartWaypoint().setSerial(40);
  encounter.getSplits().push_back(split);
  // Whatever the process numbered before, the match goes on from 41.
  resetWaypointSerials(1000);
  continueWaypointSerialsAfter(encounter);
  EXPECT_EQ(peekWaypointSerial(), 41u);
  const Waypoint next;
  EXPECT_EQ(next.serial, 41u);
  // A serial read later still keeps the counter above it.
  Waypoint loaded;
  loaded.setSerial(90);
  EXPECT_EQ(peekWaypointSerial(), 91u);
  Encounter empty;
  continueWaypointSerialsAfter(empty);
  EXPECT_EQ(peekWaypointSerial(), 1u);
}

TEST_F(WaypointSerialTest, TheSameEncounterGivesTheSameSerialsWhateverCameBefore) {
  std::uint32_t next[2] = {0, 0};
  for (const std::uint32_t before : {1u, 5000u}) {
    resetWaypointSerials(before);
    auto* encounter = new Encounter;
    resetWaypointSerials(20);
    const std::int32_t id = encounter->addUnit(10.0f, 10.0f, 1, &data, "");
    encounter->findUnitById(id)->getFirstPlan()->addWaypoint(60.0f, 10.0f, 0.0f,
                                                             Waypoint::kNormal, false);
    resetWaypointSerials(before);
    manager->useEncounter(encounter);
    next[before == 1u ? 0 : 1] = Waypoint().serial;
  }
  EXPECT_GE(next[0], 24u);
  EXPECT_EQ(next[1], next[0]);
}

}  // namespace
