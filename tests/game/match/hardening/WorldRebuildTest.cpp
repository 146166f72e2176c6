// Seeks and copies that replace a world: nothing the dropped world queued
// for deletion, and no zone it remembered, outlives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class WorldRebuildTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    wire = addTrigger("tripWire", 100.0f, 100.0f, 200.0f, 20.0f);
    manager->setBaseWorld(new WorldState, false);
    world().createZoneObjects(true);
  }
  std::size_t wiresIn(const WorldState& state) const {
    std::size_t count = 0;
    for (const WorldObject* object : state.getObjects())
      if (dynamic_cast<const TripWire*>(object) != nullptr) ++count;
    return count;
  }

  Trigger* wire = nullptr;
};

TEST_F(WorldRebuildTest, SeekAfterADetonationDropsWhatTheOldWorldQueued) {
  Con::executef("doGoToTime", "320");
  ASSERT_EQ(wiresIn(world()), 1u);
  Con::executef("explodeHere", "200", "110", "150");
  // The wire went off and waits for the next flush in the world it lived in.
  ASSERT_EQ(manager->getQueuedDeleteCount(), 1u);

  Con::executef("doGoToTime", "0");
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
  EXPECT_EQ(wiresIn(world()), 1u);
  Con::executef("doGoToTime", "320");
  EXPECT_EQ(manager->playbackTime, 320.0f);
  EXPECT_EQ(wiresIn(world()), 1u);
}

TEST_F(WorldRebuildTest, CopyOntoAWorldFlushesItsQueueFirst) {
  Con::executef("explodeHere", "200", "110", "150");
  ASSERT_EQ(manager->getQueuedDeleteCount(), 1u);
  manager->getBaseWorld()->copyTo(world());
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
  EXPECT_EQ(wiresIn(world()), 0u);
  manager->flushDeletedObjects();
}

// Each path that deletes a trigger first takes it out of every world's
// hacked-zone lists, which the visibility update reads.
TEST_F(WorldRebuildTest, DeletedTriggersLeaveEveryWorldsHackedZones) {
  struct Case {
    const char* name;
    std::function<void(VorskManager&)> remove;
  };
  const Case cases[] = {
      {"room1", [](VorskManager&) { Con::executef("cDeleteTrigger", "room1"); }},
      {"room1", [](VorskManager&) { Con::executef("deleteTriggerHere", "510", "510"); }},
      {"start1a", [](VorskManager& m) { m.putUnitsInStartZones(); }},
      {"room1", [](VorskManager& m) { m.getEncounter()->removeTriggerByName("room1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trigger* zone = addTrigger(c.name, 500.0f, 500.0f, 40.0f, 40.0f);
    zone->team = 1;
    zone->startTime = manager->turnStartTime;
    world().hackedZones[1].push_back(zone);
    manager->getBaseWorld()->hackedZones[2].push_back(zone);
    c.remove(*manager);
    ASSERT_EQ(manager->getEncounter()->findTriggerByName(c.name), nullptr);
    EXPECT_TRUE(world().hackedZones[1].empty());
    EXPECT_TRUE(manager->getBaseWorld()->hackedZones[2].empty());
  }
}

}  // namespace
