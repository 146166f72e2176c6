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
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Sets up a trip wire and a fresh base world. The zone objects are created in the current world
// alone, so the base world holds no wire object; the copy test relies on that difference.
class WorldRebuildTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    wire = addTrigger("tripWire", 100.0f, 100.0f, 200.0f, 20.0f);
    manager->setBaseWorld(new WorldState, false);
    world().createZoneObjects(true);
  }
  // Counts by dynamic type, because a world keeps its trip wires among its other objects.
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
  // The blast is centred on the wire, whose rectangle spans x 100 to 300 and y 100 to 120.
  Con::executef("explodeHere", "200", "110", "150");
  // The wire went off and waits for the next flush in the world it lived in.
  ASSERT_EQ(manager->getQueuedDeleteCount(), 1u);

  // Going back rebuilds the world. An entry left in the queue would point at an object that went
  // with the old world, and the next flush would delete it a second time.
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
  // The base world has no wire object, so the count below falls to 0 after the copy.
  manager->getBaseWorld()->copyTo(world());
  EXPECT_EQ(manager->getQueuedDeleteCount(), 0u);
  EXPECT_EQ(wiresIn(world()), 0u);
  // With the queue empty this must do nothing; a stale entry would be deleted here.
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
    // The two worlds use different lists, 1 here and 2 in the base world, so a removal that
    // handled one world or one list would fail below.
    world().hackedZones[1].push_back(zone);
    manager->getBaseWorld()->hackedZones[2].push_back(zone);
    c.remove(*manager);
    // Looked up by name, since zone may no longer be dereferenced after the removal.
    ASSERT_EQ(manager->getEncounter()->findTriggerByName(c.name), nullptr);
    EXPECT_TRUE(world().hackedZones[1].empty());
    EXPECT_TRUE(manager->getBaseWorld()->hackedZones[2].empty());
  }
}

// Puts units 4 and 7 of team 1 into the base world, at x 400 and 700. A rebuild makes new Player
// objects that keep these ids, so the tests find units by id and do not hold on to pointers.
class SelectionAcrossRebuildTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    soldier = new PlayerData;
    soldier->name = StringTable::insert("Soldier");
    ASSERT_TRUE(soldier->registerObject());
    manager->addPlayerData(soldier);
    auto* base = new WorldState;
    for (std::int32_t id : {4, 7}) {
      auto* unit = new Player(soldier, StringTable::empty());
      unit->setId(id);
      unit->setTeam(1);
      unit->setPosition(100.0f * static_cast<float>(id), 100.0f);
      Plan* plan = PlanEditor::newPlanAt(100.0f * static_cast<float>(id), 100.0f);
      plan->addWaypoint(100.0f * static_cast<float>(id), 400.0f, 0.0f, 0, false);
      unit->pushPlan(plan);
      base->addUnit(unit);
    }
    manager->setBaseWorld(base, false);
  }
  // The units were built on soldier, so the snapshots and the match go before the type is deleted.
  void TearDown() override {
    manager->clearSnapshots();
    MatchTest::TearDown();
    soldier->deleteObject();
  }
  Player* unitOfCurrentWorld(std::int32_t id) {
    return static_cast<Player*>(world().getUnitById(id));
  }
  PlanEditor& editor() { return *manager->getOwnPlanEditor(); }

  PlayerData* soldier = nullptr;
};

TEST_F(SelectionAcrossRebuildTest, ASeekThatRebuildsTheWorldSelectsTheSameUnitAgain) {
  ASSERT_TRUE(editor().selectUnit(unitOfCurrentWorld(7), false));
  Con::executef("doGoToTime", "320");
  Con::executef("doGoToTime", "0");
  // The pointer selected before the seek belongs to a world that has been replaced, so the unit is
  // fetched again. The selection, its plan and the editor's current unit must all refer to this
  // new object.
  Player* again = unitOfCurrentWorld(7);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(editor().getSelectedUnit(), again);
  EXPECT_EQ(editor().getSelection().plan, again->getFirstPlan());
  EXPECT_EQ(editor().getCurrent().getUnit(), again);
}

TEST_F(SelectionAcrossRebuildTest, AKeptSelectionIsNotOverwrittenByAnEmptyOne) {
  ASSERT_TRUE(editor().selectUnit(unitOfCurrentWorld(4), false));
  // Storing with true also clears the live selection. The second call therefore finds nothing
  // selected and must keep unit 4 as the stored choice.
  editor().storeSelection(true);
  // A second world goes before the first rebuild is done: nothing is selected now.
  editor().storeSelection(true);
  editor().restoreStoredSelection(&world());
  EXPECT_EQ(editor().getSelectedUnit(), unitOfCurrentWorld(4));
}

TEST_F(SelectionAcrossRebuildTest, AUnitMissingFromTheNewWorldTakesItsPlanAlong) {
  ASSERT_TRUE(editor().selectUnit(unitOfCurrentWorld(7), false));
  editor().storeSelection(true);
  // No unit 7 exists here to restore. The plan belonged to the old unit, so keeping it selected
  // would leave the editor with a plan that has no unit.
  WorldState empty;
  editor().restoreStoredSelection(&empty);
  EXPECT_EQ(editor().getSelectedUnit(), nullptr);
  EXPECT_EQ(editor().getSelection().plan, nullptr);
}

}  // namespace
