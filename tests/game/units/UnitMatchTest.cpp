// Units inside a match: datablocks joining the manager, units added to an
// encounter, and the segment cast's unit size in action mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/config/RttiManager.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

// Runs units against a live manager, which keeps the list of unit types, the current world and the
// plans that units have dropped. The manager is registered first, because datablocks join its list
// as they register and orders look up units and zones through it. From there the tests follow
// units into an encounter or a world and check the ids, plans, cast hits and icon anchors that
// result. The last test follows dropped plans until the manager releases them.
class UnitMatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvl::getRttiManager()->BuildTree(); }
  void SetUp() override {
    Sim::init();
    manager = new VorskManager;
    ASSERT_TRUE(manager->registerObject());
  }
  void TearDown() override {
    // The manager lists the datablocks, so it goes before them, and both go before the simulation
    // layer that they are registered with shuts down.
    manager->deleteObject();
    for (PlayerData* data : types) data->deleteObject();
    Sim::shutdown();
  }

  // A registered datablock of that name, deleted after the test.
  PlayerData* registerType(const char* name) {
    PlayerData* data = new PlayerData;
    data->name = StringTable::insert(name);
    EXPECT_TRUE(data->registerObject());
    // Kept even when the manager refuses the name, since the datablock itself is registered and
    // still has to be deleted.
    types.push_back(data);
    return data;
  }

  VorskManager* manager = nullptr;
  std::vector<PlayerData*> types;
};

TEST_F(UnitMatchTest, ARepeatedUnitTypeNameIsRefused) {
  PlayerData* sniper = registerType("Sniper");
  PlayerData* again = registerType("sniper");
  PlayerData* gunner = registerType("MachineGunner");
  // Three registrations leave two entries: "sniper" equals "Sniper" regardless of case, and the
  // first one stays.
  ASSERT_EQ(manager->getPlayerDataList().size(), 2u);
  EXPECT_EQ(manager->getPlayerDataList()[0], sniper);
  EXPECT_EQ(manager->getPlayerDataList()[1], gunner);
  EXPECT_EQ(manager->findPlayerData("SNIPER"), sniper);
  EXPECT_EQ(manager->findPlayerData("Grenadier"), nullptr);
  EXPECT_FALSE(manager->addPlayerData(again));
  EXPECT_FALSE(manager->addPlayerData(nullptr));
  // A unit without a datablock takes the first one listed.
  Player unit(nullptr, "");
  EXPECT_EQ(unit.getPlayerData(), sniper);
}

TEST_F(UnitMatchTest, EncounterUnitsTakeTheNextFreeIdAndAPlanAtTheirPlace) {
  PlayerData* data = registerType("Rifleman");
  Encounter encounter;
  const std::int32_t first = encounter.addUnit(120.0f, 80.0f, 2, data, "a*90");
  EXPECT_EQ(first, 1);
  Player* unit = encounter.findUnitById(first);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->getTeam(), 2);
  EXPECT_EQ(unit->getPosition().x, 120.0f);
  EXPECT_EQ(unit->getPreviousPosition().x, 0.0f);
  // The box is centred on the unit: 120 less half of its width of 10.
  EXPECT_EQ(unit->getBox().x, 115.0f);
  EXPECT_EQ(unit->getHeading(), 90.0f);
  ASSERT_EQ(unit->plans.count(), 1);
  const Plan* plan = unit->getFirstPlan();
  // The entry and the unit point to the same plan, not to copies of it.
  EXPECT_EQ(plan, encounter.getPlayerEntries()[0]->plan);
  ASSERT_EQ(plan->edges.Count(), 1);
  EXPECT_EQ(plan->edges[0]->getStartWaypoint().y, 80.0f);

  for (std::int32_t id : {2, 3, 4})
    encounter.findUnitById(encounter.addUnit(0, 0, 1, data, ""))->setId(id);
  WorldObject* object = new WorldObject;
  object->setId(7);
  encounter.getWorldObjects().push_back(object);
  // Units and world objects share one range of ids, and the next one lies above the highest in
  // use: 7 gives 8, although 5 and 6 are unused.
  EXPECT_EQ(encounter.addUnit(0.0f, 0.0f, 1, data, ""), 8);
}

TEST_F(UnitMatchTest, ActionModeCastsAgainstTheUnitsHalfSize) {
  PlayerData* data = registerType("Rifleman");
  WorldState world;
  Player* unit = new Player(data, "");
  unit->setId(1);
  unit->setPosition(100.0f, 100.0f);
  world.addUnit(unit);
  struct Case {
    bool actionMode;
    float radius;
    float y;
    bool hit;
  };
  // The radius counts only in action mode and replaces half the box size. With the unit at y =
  // 100, radius 2 covers 98 to 102 and misses 103, while radius 8 reaches 108 and hits at 107,
  // outside the normal box.
  const Case cases[] = {
      {false, 2.0f, 103.0f, true},  // the 10 x 10 box
      {true, -1.0f, 103.0f, true},  // no radius given
      {true, 2.0f, 103.0f, false},  // a 4 x 4 square
      {true, 2.0f, 101.5f, true},  {true, 8.0f, 107.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    manager->actionMode = c.actionMode;
    const bool hit = world.castSegment(0.0f, c.y, 200.0f, c.y, nullptr, false, false, c.radius);
    EXPECT_EQ(hit, c.hit);
    if (c.hit) {
      ASSERT_FALSE(world.getHitBuffer().empty());
      EXPECT_EQ(world.getHitBuffer()[0].object, unit);
      // The cast runs towards +x, so it meets the near side first: 95 for the box, 98 for radius 2
      // and 92 for radius 8.
      const float side = c.actionMode && c.radius != -1.0f ? c.radius : Player::kBoxSize * 0.5f;
      EXPECT_FLOAT_EQ(world.getHitBuffer()[0].point.x, 100.0f - side);
    }
  }
  manager->actionMode = false;
}

TEST_F(UnitMatchTest, AnchoredIconsTakeTheUnitsPlaceAndTheZonesCentre) {
  PlayerData* data = registerType("Rifleman");
  WorldState* world = new WorldState;
  Player* unit = new Player(data, "");
  unit->setId(4);
  unit->setPosition(30.0f, 40.0f);
  world->addUnit(unit);
  // Must come before the orders below are made, as their constructors look for the unit or zone in
  // the current world.
  manager->setCurrentWorld(world);
  Trigger* zone = new Trigger("roomZone");
  ASSERT_TRUE(zone->setRect(RectF{100.0f, 200.0f, 50.0f, 20.0f}));
  manager->getEncounter()->addTrigger(zone);

  IgnoreEnemyOrder ignore(4);
  EXPECT_EQ(ignore.anchorX, 30.0f);
  EXPECT_EQ(ignore.anchorY, 40.0f);
  TargetEnemyOrder missing(9);
  // No unit has id 9: the anchor falls back to 0 but still counts as set.
  EXPECT_EQ(missing.anchorX, 0.0f);
  EXPECT_EQ(missing.anchorSet, 1);

  IgnoreZoneOrder order(StringTable::insert("roomZone"));
  // The middle of the zone: 100 + 50 / 2 = 125 and 200 + 20 / 2 = 210.
  EXPECT_EQ(order.anchorX, 125.0f);
  EXPECT_EQ(order.anchorY, 210.0f);
  // The anchor is worked out at construction and doesn't follow the zone. A clone works it out
  // anew and gets 10 / 2 = 5, while the original keeps 125.
  ASSERT_TRUE(zone->setRect(RectF{0.0f, 0.0f, 10.0f, 10.0f}));
  std::unique_ptr<Order> copy(order.clone());
  EXPECT_EQ(copy->anchorX, 5.0f);
  EXPECT_EQ(order.anchorX, 125.0f);
}

TEST_F(UnitMatchTest, PoppedPlansWaitInTheRetiredList) {
  PlayerData* data = registerType("Rifleman");
  auto unit = std::make_unique<Player>(data, "");
  unit->setBasePlan(PlanEditor::newPlanAt(0, 0));
  Plan* split = PlanEditor::newPlanAt(5, 5);
  unit->pushPlan(split);
  unit->popPlan(false);
  // With a manager present, a dropped plan is parked in its list instead of being deleted on the
  // spot.
  ASSERT_EQ(manager->getRetiredPlans().size(), 1u);
  EXPECT_EQ(manager->getRetiredPlans()[0], split);
  Plan* replaced = unit->getFirstPlan();
  unit->setBasePlan(PlanEditor::newPlanAt(1, 1));
  EXPECT_EQ(manager->getRetiredPlans().size(), 2u);
  // An extra reference keeps the plan readable after the list lets go; the remaining count of 1 is
  // the test's own, which it then gives back.
  replaced->addReference();
  manager->releaseRetiredPlans();
  EXPECT_TRUE(manager->getRetiredPlans().empty());
  EXPECT_EQ(replaced->refCount, 1);
  replaced->release();
}

}  // namespace
