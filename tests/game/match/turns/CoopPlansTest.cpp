// The co-operative partner's plans taken from the partner's turn file: only
// the active side's units of the other co-op player change, each from its
// last edge on, keeping its own orders up to the turn-boundary wait.
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Encounter.h"
#include "game/match/VorskManager.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class CoopPlansTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    type = new PlayerData;
    type->name = StringTable::insert("Sniper");
    ASSERT_TRUE(type->registerObject());
    manager->setDataField(StringTable::insert("activeCoopPlayer"), nullptr, "1");
    manager->activeTeam = 1;
  }
  void TearDown() override {
    manager->deleteObject();
    type->deleteObject();
    Sim::shutdown();
  }
  // Own unit 1, the partner's unit 2 and an enemy 3, each on a one-waypoint
  // plan whose start waits for the turn boundary at 0.
  void startMatch() {
    auto* encounter = new Encounter;
    encounter->addUnit(100.0f, 100.0f, 1, type, "none*0*coopPlayer1");
    encounter->addUnit(100.0f, 200.0f, 1, type, "none*0*coopPlayer2");
    encounter->addUnit(500.0f, 100.0f, 2, type, "");
    for (EncounterPlayerEntry* entry : encounter->getPlayerEntries()) {
      auto* stack = new OrderStack;
      stack->push(new TurnWaitOrder(0.0f));
      entry->plan->edges[0]->stacks.PushBack(stack);
    }
    manager->useEncounter(encounter);
    manager->turnStartTime = 0.0f;
    manager->turnEndTime = 4992.0f;
  }
  Plan& planOf(std::int32_t id) {
    return *static_cast<Player*>(manager->getUnitById(id))->getFirstPlan();
  }

  PlayerData* type = nullptr;
};

TEST_F(CoopPlansTest, ThePartnersUnitsTakeThePartnersPlans) {
  // The partner's side of the turn: every unit walks on, and the partner's
  // unit ducks at its start after the boundary wait.
  startMatch();
  for (std::int32_t id : {1, 2, 3}) {
    planOf(id).addWaypoint(300.0f, 100.0f + id, 0.0f, Waypoint::kNormal, false);
    planOf(id).addWaypoint(300.0f, 400.0f, 0.0f, Waypoint::kNormal, false);
  }
  planOf(2).edges[0]->stacks[0]->push(new DuckOrder);
  ASSERT_TRUE(manager->saveCurrentTurn("memory:coop/partner.enc", ""));

  // The local side, still at the boundary.
  startMatch();
  Player* own = static_cast<Player*>(manager->getUnitById(1));
  manager->getOwnPlanEditor()->select({own, own->getFirstPlan(), nullptr, nullptr});
  Con::executef("loadOtherCoopPlansFrom", "memory:coop/partner.enc");

  EXPECT_EQ(planOf(1).edges.Count(), 1) << "the local player's own unit";
  EXPECT_EQ(planOf(3).edges.Count(), 1) << "the other side's unit";
  Plan& taken = planOf(2);
  ASSERT_EQ(taken.edges.Count(), 5);
  EXPECT_EQ(taken.edges.Back()->getEndWaypoint().y, 400.0f);
  const OrderStack& start = *taken.edges[0]->stacks[0];
  ASSERT_EQ(start.orders.Count(), 2);
  EXPECT_EQ(start.orders[0]->typeCode, TurnWaitOrder::kTypeCode);
  EXPECT_EQ(start.orders[1]->typeCode, DuckOrder::kTypeCode);
  EXPECT_EQ(manager->getOwnPlanEditor()->getSelectedUnit(), own)
      << "the selection of the player's own unit comes back";
}

TEST_F(CoopPlansTest, AFileThatCannotBeReadChangesNothing) {
  startMatch();
  planOf(2).addWaypoint(300.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  Con::executef("loadOtherCoopPlansFrom", "memory:coop/missing.enc");
  EXPECT_EQ(planOf(2).edges.Count(), 3);
  std::string error;
  EXPECT_FALSE(manager->loadOtherCoopPlansFrom("memory:coop/missing.enc", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
