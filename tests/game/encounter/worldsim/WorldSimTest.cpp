// The world's snapshot copy, step, timed spawn groups and state hash.
#include <gtest/gtest.h>

#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Exercises the simulated world: copying it, hashing it, stepping it and letting spawn groups add
// units over time. Tests put units, zones and splits into the manager and the world, then call
// rebuildZoneUsesAndTimedEvents() or startGame() to turn the splits into timed events, and runTo()
// to advance the clock and step. Spawned units show up in the count for team 2. The fixture keeps
// its own list of the splits, because it has to release them after the manager's list is emptied.
// The soldier type goes last, since units and spawner orders refer to it.
class WorldSimTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    soldier = new PlayerData;
    soldier->name = StringTable::insert("Soldier");
    ASSERT_TRUE(soldier->registerObject());
  }
  void TearDown() override {
    world().clearUnits();
    // The manager's list is emptied first so that it does not hold pointers to plans released on
    // the next line.
    manager->getSplits().clear();
    for (Plan* split : splits) split->release();
    MatchTest::TearDown();
    soldier->deleteObject();
  }

  Player* addUnit(std::int32_t id, std::int32_t team, float x, float y) {
    auto* unit = new Player(soldier, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    unit->pushPlan(PlanEditor::newPlanAt(x, y));
    world().addUnit(unit);
    return unit;
  }

  Trigger* addZone(const char* name, float x, float y, float w, float h) {
    auto* zone = new Trigger(name);
    EXPECT_TRUE(zone->setRect(RectF{x, y, w, h}));
    manager->getEncounter()->addTrigger(zone);
    return zone;
  }

  // A split at (x, y) led by a spawner of group key for team 2.
  Plan* addSpawnerSplit(std::int32_t key, const char* startZone, const char* stopZone,
                        const char* whileZone, float x = 10.0f, float y = 10.0f) {
    Plan* split = PlanEditor::newPlanAt(x, y);
    split->isSplit = 1;
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    // Zone names are interned, but a null name stays null, which stands for a group without that
    // kind of zone.
    auto intern = [](const char* name) { return name ? StringTable::insert(name) : nullptr; };
    stack->push(new SpawnerOrder(key, soldier->name, 2, true, 100.0f, 100.0f, intern(startZone),
                                 intern(stopZone), intern(whileZone)));
    split->edges[0]->stacks.PushBack(stack);
    // The split goes into two lists: the manager's, from which the world builds its timed events,
    // and the fixture's, from which TearDown releases it.
    manager->getSplits().push_back(split);
    splits.push_back(split);
    return split;
  }

  // Steps the world tick by tick until the playback time.
  void runTo(float time) {
    // The clock moves before the step, so the step already sees the new time. The loop ends on the
    // first tick at or past the target, and a target already reached runs no step: from 0,
    // runTo(320) makes ten ticks of 32 ms.
    while (manager->playbackTime < time) {
      manager->playbackTime += 32.0f;
      world().step();
    }
  }

  std::int32_t unitsOfTeam2() const { return manager->getCurrentWorld()->countUnitsOfTeam(2); }

  PlayerData* soldier = nullptr;
  std::vector<Plan*> splits;
};

TEST_F(WorldSimTest, ACopyOntoItselfLeavesTheWorldAsItWas) {
  Player* unit = addUnit(3, 1, 100.0f, 200.0f);
  // The kill log and the wait groups get an entry each, so a copy that emptied its target before
  // reading the source would show up in the log size and the hash.
  world().recordHit(unit, nullptr, 4, 1);
  world().addZoneUse(7, 1);
  const std::uint64_t before = world().simulationHash();
  world().copyTo(world());
  EXPECT_FALSE(world().copying);
  ASSERT_EQ(world().getUnits().size(), 1u);
  // The same pointer is still there: copying a world onto itself must not replace its units.
  EXPECT_EQ(world().getUnits()[0], unit);
  EXPECT_EQ(world().getKillLog().size(), 1u);
  EXPECT_EQ(world().simulationHash(), before);
}

TEST_F(WorldSimTest, ACopyIsAnIndependentWorldThatHashesAlike) {
  Player* unit = addUnit(3, 1, 100.0f, 200.0f);
  unit->health = 80;
  auto* object = new WorldObject;
  object->setId(9);
  object->setPosition(5.0f, 6.0f);
  world().getObjects().push_back(object);
  world().recordHit(unit, nullptr, 4, 1);
  world().addZoneUse(7, 2);
  // Position in this list matters to the test: the fourth value, like the third, is a flag, and
  // the second is the fire time of 640 read back from the copy.
  world().timedEvents.push_back(TimedTriggerEvent{12, 640.0f, true, true, {}, nullptr});
  world().setBoxClaimTime(2, 96.0f);
  world().teamScores[0] = 1.0f;

  WorldState copy;
  world().copyTo(copy);
  EXPECT_FALSE(copy.copying);
  ASSERT_EQ(copy.getUnits().size(), 1u);
  // The unit and the object are duplicated, not shared. Equal hashes with different pointers also
  // show that no address enters the hash.
  EXPECT_NE(copy.getUnits()[0], unit);
  EXPECT_EQ(copy.getUnitById(3)->getPosition().y, 200.0f);
  ASSERT_EQ(copy.getObjects().size(), 1u);
  EXPECT_NE(copy.getObjects()[0], object);
  EXPECT_EQ(copy.getZoneUseCount(7, 2), 1);
  ASSERT_EQ(copy.timedEvents.size(), 1u);
  EXPECT_EQ(copy.timedEvents[0].fireTime, 640.0f);
  EXPECT_TRUE(copy.isBoxClaimed(2));
  EXPECT_EQ(copy.simulationHash(), world().simulationHash());

  // The change must stay in the source world: the copy keeps its health of 80, and the two hashes,
  // equal until now, part.
  unit->health = 10;
  EXPECT_NE(copy.simulationHash(), world().simulationHash());
  EXPECT_EQ(static_cast<Player*>(copy.getUnitById(3))->health, 80);
}

TEST_F(WorldSimTest, TheHashFollowsSimulatedFieldsOnly) {
  Player* unit = addUnit(3, 1, 100.0f, 200.0f);
  // Reference value for the view fields set below. They differ between viewing teams, so feeding
  // them in would give one simulation several hashes.
  const std::uint64_t start = world().simulationHash();

  // View state never feeds the hash.
  unit->setVisible(false, false);
  unit->setFade(0.25f);
  unit->setLastSeen(512.0f);
  unit->setLastSeenPosition(Vec2{1.0f, 2.0f});
  world().seenEnemyCount = 2;
  EXPECT_EQ(world().simulationHash(), start);

  struct Change {
    const char* what;
    void (*apply)(WorldState&, Player&);
  };
  // The changes pile up and are not undone. Each is compared with the hash taken just before it,
  // so a field missing from the hash is reported under its own name. The functions capture
  // nothing, which lets them convert to plain function pointers.
  const Change changes[] = {
      {"position", [](WorldState&, Player& u) { u.setPosition(101.0f, 200.0f); }},
      {"stance", [](WorldState&, Player& u) { u.stance = Player::kDucking; }},
      {"aim", [](WorldState&, Player& u) { u.aimX = 1.0f; }},
      {"alive", [](WorldState&, Player& u) { u.alive = 0; }},
      {"box", [](WorldState&, Player& u) { u.collectedBoxIds.PushBack(4); }},
      {"progress", [](WorldState&, Player& u) { u.getCurrentPlanProgress()->edgeIndex = 1; }},
      {"kill log", [](WorldState& w, Player& u) { w.recordHit(&u, nullptr, 1, 0); }},
      {"wait group", [](WorldState& w, Player&) { w.addZoneUse(1, 1); }},
      {"event", [](WorldState& w, Player&) { w.setEventFired(5); }},
      {"hostages", [](WorldState& w, Player&) { w.hostagesRescued = 1; }},
  };
  for (const Change& change : changes) {
    const std::uint64_t hash = world().simulationHash();
    change.apply(world(), *unit);
    EXPECT_NE(world().simulationHash(), hash) << change.what;
    // Looked up again by id, so that the next change works on the object the world holds now.
    unit = static_cast<Player*>(world().getUnitById(3));
  }
  const std::uint64_t beforeTime = world().simulationHash();
  // The time lives in the manager, not in the world, yet it is part of the hash.
  manager->playbackTime = 32.0f;
  EXPECT_NE(world().simulationHash(), beforeTime);
}

TEST_F(WorldSimTest, TwoHitsWithTheSameTimeAndCodeLogOnce) {
  Player* a = addUnit(1, 1, 0.0f, 0.0f);
  Player* b = addUnit(2, 2, 30.0f, 40.0f);
  manager->playbackTime = 96.0f;
  world().recordHit(a, b, 7, 1);
  // Differs from the first hit only in its last argument. That is not part of the comparison, so
  // the hit counts as a repeat.
  world().recordHit(a, b, 7, 2);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  ASSERT_EQ(world().getKillLog()[0].events.size(), 1u);
  // The units are 30 apart in x and 40 in y, which gives a distance of 50.
  EXPECT_FLOAT_EQ(world().getKillLog()[0].events[0].distance, 50.0f);
  // Another code at the same time is a new event, and it joins the existing log entry rather than
  // opening one.
  world().recordHit(a, b, 8, 1);
  EXPECT_EQ(world().getKillLog()[0].events.size(), 2u);
}

TEST_F(WorldSimTest, AnObjectOnTheLevelBorderIsScheduledForDeletion) {
  const RectF level = manager->getLevelRect();
  struct Case {
    float x, y;
    bool deleted;
  };
  // A position exactly on an edge already counts as outside; half a unit inward on both axes is
  // enough to stay. Four rows lie on an edge, one for each side.
  const Case cases[] = {
      {level.x, 0.0f, true},
      {level.x + level.width, 0.0f, true},
      {0.0f, level.y, true},
      {0.0f, level.y + level.height, true},
      {level.x + 0.5f, level.y + 0.5f, false},
      {0.0f, 0.0f, false},
  };
  std::vector<WorldObject*> objects;
  for (const Case& c : cases) {
    auto* object = new WorldObject;
    object->setPosition(c.x, c.y);
    world().getObjects().push_back(object);
    objects.push_back(object);
  }
  world().step();
  EXPECT_EQ(world().getObjects().size(), objects.size()) << "deletion waits for the flush";
  EXPECT_EQ(manager->getQueuedDeleteCount(), 4u);
  manager->flushDeletedObjects();
  // The first four pointers in the test's list are dead from here on. The comparisons use the last
  // two, which also shows that the survivors keep their order.
  ASSERT_EQ(world().getObjects().size(), 2u);
  EXPECT_EQ(world().getObjects()[0], objects[4]);
  EXPECT_EQ(world().getObjects()[1], objects[5]);
}

TEST_F(WorldSimTest, AWhileZoneGroupIsArmedExactlyWhileItsZoneIsOccupied) {
  addZone("spawnWhile", 100.0f, 100.0f, 100.0f, 100.0f);
  addSpawnerSplit(5, nullptr, nullptr, "spawnWhile");
  Player* walker = addUnit(1, 1, 0.0f, 0.0f);
  // Zones and splits must be in place before this call, since it builds the timed events from
  // them.
  world().rebuildZoneUsesAndTimedEvents();
  ASSERT_EQ(world().timedEvents.size(), 1u);
  EXPECT_FALSE(world().timedEvents[0].armed);

  runTo(320.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
  EXPECT_EQ(unitsOfTeam2(), 0);

  // A unit of team 2 does not occupy the zone.
  Player* spawned = addUnit(2, 2, 150.0f, 150.0f);
  runTo(352.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
  // Moved far away so that the zone is empty again before the walker of team 1 steps in.
  spawned->setPosition(5000.0f, 5000.0f);

  walker->setPosition(150.0f, 150.0f);
  runTo(384.0f);
  EXPECT_TRUE(world().timedEvents[0].armed);
  // Taken as a baseline because the count already includes the unit added by hand, and perhaps one
  // from the tick that armed the group.
  const std::int32_t before = unitsOfTeam2();
  runTo(384.0f + 32.0f * 10);
  // Fires at the first tick past its fire time (0 while unarmed), then every
  // 100 ms: four ticks apart.
  EXPECT_GE(unitsOfTeam2(), before + 2);
  // The fire time keeps up with the clock and is less than one interval behind it.
  EXPECT_GT(world().timedEvents[0].fireTime, manager->playbackTime - 100.0f);

  walker->setPosition(0.0f, 0.0f);
  runTo(manager->playbackTime + 32.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
  // Counted after the tick that disarms the group. Ten more ticks would be time for further
  // firings, so an equal count shows that it really stopped.
  const std::int32_t whileAway = unitsOfTeam2();
  runTo(manager->playbackTime + 320.0f);
  EXPECT_EQ(unitsOfTeam2(), whileAway);
}

TEST_F(WorldSimTest, AStartZoneGroupArmsOnceOnItsFirstOccupation) {
  addZone("spawnStart", 100.0f, 100.0f, 50.0f, 50.0f);
  addZone("spawnStop", 300.0f, 100.0f, 50.0f, 50.0f);
  addSpawnerSplit(6, "spawnStart", "spawnStop", nullptr);
  Player* walker = addUnit(1, 1, 0.0f, 0.0f);
  world().rebuildZoneUsesAndTimedEvents();
  ASSERT_EQ(world().timedEvents.size(), 1u);
  EXPECT_FALSE(world().timedEvents[0].started);

  runTo(128.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
  // Inside the start zone, which covers 100 to 150 on both axes. One tick is enough to arm the
  // group and to set its started flag.
  walker->setPosition(120.0f, 120.0f);
  runTo(160.0f);
  EXPECT_TRUE(world().timedEvents[0].armed);
  EXPECT_TRUE(world().timedEvents[0].started);
  runTo(480.0f);
  EXPECT_GE(unitsOfTeam2(), 1);

  // Now inside the stop zone, x 300 to 350, which disarms the group on the next tick.
  walker->setPosition(320.0f, 120.0f);
  runTo(512.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
  // Back in the start zone for nine ticks, from 512 to 800. The group has started once already, so
  // it is not armed again.
  walker->setPosition(120.0f, 120.0f);
  runTo(800.0f);
  EXPECT_FALSE(world().timedEvents[0].armed);
}

TEST_F(WorldSimTest, AGroupWithoutZonesIsArmedFromTheStartAndSplitsShareTheirGroup) {
  addSpawnerSplit(8, nullptr, nullptr, nullptr, 10.0f, 10.0f);
  addSpawnerSplit(8, nullptr, nullptr, nullptr, 20.0f, 10.0f);
  Plan* plain = PlanEditor::newPlanAt(0.0f, 0.0f);
  // This plan has no spawner order and must not create an event. It also goes into the fixture's
  // list so that TearDown releases it.
  manager->getSplits().push_back(plain);
  splits.push_back(plain);
  world().rebuildZoneUsesAndTimedEvents();
  // Both splits have key 8 and so share one event, which holds the two of them.
  ASSERT_EQ(world().timedEvents.size(), 1u);
  EXPECT_TRUE(world().timedEvents[0].armed);
  EXPECT_EQ(world().timedEvents[0].splits.size(), 2u);
  EXPECT_FLOAT_EQ(world().timedEvents[0].fireTime, 100.0f);

  // Fired directly, without moving the clock. The world had no units before, so entries 0 and 1
  // are the spawned ones, one per split and in the order of the splits.
  world().fireTimedEvent(world().timedEvents[0]);
  ASSERT_EQ(unitsOfTeam2(), 2);
  const auto* first = static_cast<const Player*>(world().getUnits()[0]);
  const auto* second = static_cast<const Player*>(world().getUnits()[1]);
  EXPECT_FLOAT_EQ(first->getPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(second->getPosition().x, 20.0f);
  // The unit walks a plan of its own. The split stays as it was and can serve for the next firing.
  EXPECT_NE(first->getFirstPlan(), splits[0]);
  EXPECT_NE(first->getId(), second->getId());
}

TEST_F(WorldSimTest, WaitGroupsCountTheCountingWatchOrdersOfEachTeam) {
  Player* a = addUnit(1, 1, 0.0f, 0.0f);
  Player* b = addUnit(2, 1, 0.0f, 0.0f);
  Player* c = addUnit(3, 2, 0.0f, 0.0f);
  auto addWatch = [](Player* unit, std::int32_t group, bool counts) {
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    // The second argument decides whether the order counts towards its group.
    stack->push(new TAWOrder(group, counts, true));
    unit->getFirstPlan()->edges[0]->stacks.PushBack(stack);
  };
  addWatch(a, 4, true);
  addWatch(b, 4, true);
  addWatch(b, 5, false);
  addWatch(c, 4, true);
  world().rebuildBothZoneUseCounts();
  // Units a and b both watch group 4 for team 1, which makes 2. Group 5 has just one order, which
  // does not count, so it is unused. Team 2 is counted apart and has 1.
  EXPECT_EQ(world().getZoneUseCount(4, 1), 2);
  EXPECT_TRUE(world().isZoneUnused(5, 1));
  EXPECT_EQ(world().getZoneUseCount(4, 2), 1);
  // The order is a temporary that names the group. Each release takes one off the count, from 2 to
  // 1 and then to 0, where the group is unused.
  world().releaseZoneUse(TAWOrder(4, true, true), 1);
  EXPECT_EQ(world().getZoneUseCount(4, 1), 1);
  world().releaseZoneUse(TAWOrder(4, true, true), 1);
  EXPECT_TRUE(world().isZoneUnused(4, 1));
}

TEST_F(WorldSimTest, TheMatchStartPutsUnitsOnTheirPlansAndCountsTheWaitGroups) {
  Player* unit = addUnit(1, 1, 300.0f, 300.0f);
  // The plan's start is moved away from where the unit stands, so that the match start has
  // something to correct: from (300, 300) to (40, 60).
  unit->getFirstPlan()->edges[0]->getStartWaypoint().setPosition(40.0f, 60.0f, Waypoint::kNormal);
  auto* stack = new OrderStack;
  stack->waitTime = 0.0f;
  stack->push(new TAWOrder(3, true, true));
  unit->getFirstPlan()->edges[0]->stacks.PushBack(stack);
  addSpawnerSplit(2, nullptr, nullptr, nullptr);
  // No rebuild is called beforehand. The wait group count and the timed event checked below
  // therefore come from startGame() itself.
  world().startGame();
  EXPECT_FLOAT_EQ(unit->getPosition().x, 40.0f);
  EXPECT_FLOAT_EQ(unit->getPosition().y, 60.0f);
  EXPECT_EQ(world().getZoneUseCount(3, 1), 1);
  EXPECT_EQ(world().timedEvents.size(), 1u);
}

}  // namespace
