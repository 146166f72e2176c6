// The unit: construction from a datablock and an attribute string, its
// state operations, its plan stack, its copies and its header record.
#include "game/units/Player.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/RttiManager.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/PlayerData.h"
#include "platform/script/Sim.h"

namespace {

// Exercises a single unit without a match around it: each test fills in the shared datablock,
// builds a unit from it and an attribute string, then calls the unit's methods and reads its
// public fields. The constructor takes some settings from the datablock once, while others are
// read from it at each call, so the moment at which a test changes the datablock matters. Plans
// are reference counted and held in a stack, with the base plan at the bottom and split or
// reaction plans above it. Since no manager exists here, a plan that loses its last reference is
// gone at once.
class PlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvl::getRttiManager()->BuildTree(); }
  void SetUp() override {
    Sim::init();
    // Units look up their view cone variables in the config system, so one must exist before a
    // unit is made. The check lets tests share an instance that is already there.
    if (qvl::ConfigSystem_c::GetInstance() == nullptr) qvl::ConfigSystem_c::Create();
  }
  void TearDown() override { Sim::shutdown(); }

  std::unique_ptr<Player> makeUnit(const char* attributes) {
    // The unit gets the address of the fixture's datablock, so a later change to data still
    // reaches whatever the unit reads from it live, such as the stance speeds.
    return std::make_unique<Player>(&data, attributes);
  }
  // Builds the smallest useful plan, a single waypoint edge at the point. The caller gets a bare
  // pointer and passes it to a unit, which then holds a reference to it.
  static Plan* planAt(float x, float y) {
    Plan* plan = new Plan;
    WaypointEdge* edge = new WaypointEdge;
    edge->waypoint.setPosition(x, y, Waypoint::kNormal);
    plan->edges.PushBack(edge);
    return plan;
  }

  PlayerData data;
};

TEST_F(PlayerTest, ConstructionTakesTheDatablock) {
  data.health = 80;
  data.maxRange = 700.0f;
  data.standRunSpeed = 3.2f;
  data.friendlyAI = true;
  // The fields are set before this line because health, range and run speed are taken over during
  // construction.
  auto unit = makeUnit("");
  EXPECT_EQ(unit->getType(), kTypeUnit);
  EXPECT_EQ(unit->getId(), -1);
  EXPECT_EQ(unit->health, 80);
  EXPECT_EQ(unit->maxTargetDistance, 700.0f);
  // The speed per second becomes a speed per tick of 1/32 second: 3.2 * 0.03125 = 0.1.
  EXPECT_FLOAT_EQ(unit->runSpeedPerTick, 0.1f);
  EXPECT_EQ(unit->friendlyAI, 1);
  EXPECT_EQ(unit->fovAngle, 70.0f);
  EXPECT_EQ(unit->getBox().width, Player::kBoxSize);
  EXPECT_EQ(unit->alive, 1);
  EXPECT_EQ(unit->timeSinceShot, 200000.0f);
  EXPECT_EQ(unit->sightingTime, -10000);
  EXPECT_EQ(unit->aiStance, 3);
  EXPECT_EQ(unit->coopLockId, -1);
  EXPECT_EQ(unit->unitClass, 2);
  EXPECT_EQ(unit->weaponClass, 2);
}

TEST_F(PlayerTest, AttributeStringsSetNameHeadingAndOptions) {
  // Tokens are separated by '*': token 0 is the second name, token 1 the heading and token 2 the
  // role or AI stance.
  auto side = makeUnit("name*90*sideUnit");
  EXPECT_STREQ(side->secondName, "name");
  EXPECT_EQ(side->getHeading(), 90.0f);
  EXPECT_EQ(side->sideUnit, 1);
  EXPECT_EQ(side->inactive, 1);
  EXPECT_STREQ(side->attributeString, "name*90*sideUnit");

  auto coop = makeUnit("none*0*coopPlayer2");
  // The lock id is the digit at the end of the token.
  EXPECT_EQ(coop->coopLockId, 2);
  EXPECT_EQ(coop->coopLocked, 1);
  EXPECT_EQ(coop->sideUnit, 0);

  // Empty tokens count: the ducking flag is token 4, the name tag token 5.
  auto empty = makeUnit("**Kill**1*Tag");
  // The string splits into "", "", "Kill", "", "1" and "Tag". Were empty tokens skipped, "1" would
  // land at token 2 and the flag and tag would be lost.
  EXPECT_STREQ(empty->secondName, "");
  EXPECT_EQ(empty->getHeading(), 0.0f);
  EXPECT_EQ(empty->aiStance, 0);
  EXPECT_EQ(empty->stance, Player::kDucking);
  EXPECT_STREQ(empty->nameTag, "Tag");

  auto penetrate = makeUnit("a*10*Penetrate");
  EXPECT_EQ(penetrate->aiStance, 1);
  // The target's name comes from token 3, which this string doesn't have, so the pointer stays
  // null.
  EXPECT_EQ(penetrate->aiTargetName, nullptr);

  auto hidden = makeUnit("a*10*Kill*skipped*dontShowMyPlans*Bob");
  // Token 4 holds an option word here instead of the ducking flag, so the unit stays standing;
  // token 5 is still the name tag.
  EXPECT_EQ(hidden->stance, Player::kStanding);
  EXPECT_EQ(hidden->hidePlans, 1);
  EXPECT_STREQ(hidden->nameTag, "Bob");

  auto protect = makeUnit("a*10*Protect*vip*x*cancelSideAtTime*2500");
  EXPECT_EQ(protect->aiStance, 3);
  EXPECT_STREQ(protect->aiTargetName, "vip");
  // The option stands at token 5 and takes the token after it as its time.
  EXPECT_EQ(protect->cancelSideAtTime, 1);
  EXPECT_EQ(protect->cancelSideTime, 2500);
}

TEST_F(PlayerTest, MalformedTokensKeepTheDefaults) {
  // The cases are a word, two non-finite values, a number beyond the range of a float and a number
  // with letters after it. The whole token has to parse: "12abc" gives 0, not 12.
  for (const char* text : {"a*ninety", "a*nan", "a*inf*Kill", "a*1e50", "a*12abc"}) {
    auto unit = makeUnit(text);
    EXPECT_EQ(unit->getHeading(), 0.0f) << text;
  }
  auto time = makeUnit("a*0*Kill*x*cancelSideAtTime*soon");
  // The option itself is recognised even when its time can't be read, and the time then stays 0.
  EXPECT_EQ(time->cancelSideAtTime, 1);
  EXPECT_EQ(time->cancelSideTime, 0);
  auto flag = makeUnit("a*0*Kill*x*maybe");
  EXPECT_EQ(flag->stance, Player::kStanding);
}

TEST_F(PlayerTest, WeaponClassFollowsTheDatablock) {
  struct Case {
    std::int32_t overload;
    const char* weapon;
    bool hostage;
    std::int32_t unitClass;
    std::int32_t weaponClass;
  };
  // An overload of 0 to 2 decides both classes whatever the weapon; -1 leaves the choice to the
  // datablock's other fields. Weapon names match regardless of case, a hostage gets 7 and -1 even
  // with a machinegun, and a null weapon counts as a machinegun.
  const Case cases[] = {
      {0, "sniper", false, 6, -1},     {1, "sniper", false, 8, 5},      {2, "sniper", false, 9, 3},
      {-1, "SNIPER", false, 3, 4},     {-1, "shotgun", false, 1, 3},    {-1, "rocket", false, 5, 5},
      {-1, "grenade", false, 4, 6},    {-1, "machinegun", true, 7, -1}, {-1, "empty", false, 7, -1},
      {-1, "machinegun", false, 2, 2}, {-1, nullptr, false, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon ? c.weapon : "null");
    data.iconOverload = c.overload;
    data.weaponType = c.weapon ? StringTable::insert(c.weapon) : nullptr;
    data.isHostage = c.hostage;
    auto unit = makeUnit("");
    EXPECT_EQ(unit->unitClass, c.unitClass);
    EXPECT_EQ(unit->weaponClass, c.weaponClass);
  }
  // Overload 3 or more leaves both as they were.
  data.iconOverload = 3;
  auto unit = makeUnit("");
  EXPECT_EQ(unit->unitClass, 0);
  EXPECT_EQ(unit->weaponClass, 0);
}

TEST_F(PlayerTest, ViewConeVariablesAreMadeWithTheirDefaults) {
  struct Case {
    const char* weapon;
    const char* group;
    float distance;
    float fade;
  };
  const Case cases[] = {{"ShotGun", "Game/Units/Shotgun", 270.0f, 50.0f},
                        {"sniper", "Game/Units/Sniper", 1500.0f, 200.0f},
                        {"rocket", "Game/Units/Rocket", 1500.0f, 200.0f},
                        {"grenade", "Game/Units/Grenade", 525.0f, 100.0f},
                        {"machinegun", "Game/Units/Machinegun", 1150.0f, 50.0f}};
  qvl::ConfigSystem_c* config = qvl::ConfigSystem_c::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    data.weaponType = StringTable::insert(c.weapon);
    auto unit = makeUnit("");
    // Stops a null from being dereferenced below, and keeps two nulls from passing as the same
    // variable.
    ASSERT_NE(unit->viewconeDistance, nullptr);
    // Equal pointers mean that the unit holds the config system's own variable and not a copy, so
    // a value changed there reaches the unit.
    EXPECT_EQ(unit->viewconeDistance, config->FindVariable("ViewconeDistance", c.group));
    EXPECT_EQ(unit->viewconeDistance->GetFloat(), c.distance);
    EXPECT_EQ(unit->viewconeFadeDistance->GetFloat(), c.fade);
  }
}

TEST_F(PlayerTest, StanceChangesCostAimTime) {
  data.changeStanceTTA = 500;
  auto unit = makeUnit("");
  unit->timeSinceStanceChange = 300;
  // The unit already stands, so nothing is charged and the time since the last change runs on from
  // 300.
  unit->setStance(Player::kStanding);
  EXPECT_EQ(unit->timeSinceStanceChange, 300);
  unit->setStance(Player::kDucking);
  EXPECT_EQ(unit->timeToAim, 500.0f);
  EXPECT_EQ(unit->timeSinceStanceChange, 0);
  // A negative cost must not shorten aiming: the stance changes, but timeToAim stays at 500
  // instead of falling to 300.
  data.changeStanceTTA = -200;
  unit->setStance(Player::kProne);
  EXPECT_EQ(unit->stance, Player::kProne);
  EXPECT_EQ(unit->timeToAim, 500.0f);
}

TEST_F(PlayerTest, FieldOfViewCosts) {
  auto unit = makeUnit("");
  struct Case {
    float degrees;
    float aim;
    float speed;
  };
  // The upper bounds belong to their step: 270 degrees still costs 400 and 1.3, while 271 already
  // costs the full 800 and 2.0.
  const Case cases[] = {{70.0f, 0.0f, 0.0f},    {120.0f, 150.0f, 0.4f}, {180.0f, 150.0f, 0.4f},
                        {270.0f, 400.0f, 1.3f}, {271.0f, 800.0f, 2.0f}, {360.0f, 800.0f, 2.0f}};
  for (const Case& c : cases) {
    unit->setFOV(c.degrees);
    EXPECT_EQ(unit->fovAimPenalty, c.aim) << c.degrees;
    EXPECT_EQ(unit->fovSpeedPenalty, c.speed) << c.degrees;
  }
  unit->setFOV(180.0f);
  // The stored value is the squared cosine of half the angle: 180 degrees halves to 90, whose
  // cosine is 0. The whole angle would give 1.
  EXPECT_NEAR(unit->fovCosSq, 0.0f, 1e-6f);
}

TEST_F(PlayerTest, StanceSpeedNeverFallsBelowTheMinimum) {
  auto unit = makeUnit("");
  unit->setStance(Player::kDucking);
  EXPECT_EQ(unit->getStanceSpeed(), Player::kMinStanceSpeed);  // duckRunSpeed 0 by default
  data.duckRunSpeed = 1.5f;
  // A full circle takes 2.0 off the speed, so 1.5 would become -0.5 without the lower limit.
  unit->setFOV(360.0f);
  EXPECT_EQ(unit->getStanceSpeed(), Player::kMinStanceSpeed);
  data.standRunSpeed = 3.0f;
  unit->setStance(Player::kStanding);
  // The same penalty on the standing speed leaves 3.0 - 2.0 = 1.0, above the limit.
  EXPECT_FLOAT_EQ(unit->getStanceSpeed(), 1.0f);
  // NaN compares false with everything, so a plain "less than the minimum" test would let it
  // through to the movement code.
  data.standRunSpeed = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(unit->getStanceSpeed(), Player::kMinStanceSpeed);
}

TEST_F(PlayerTest, TargetListsKeepAnIdInOneListOnly) {
  auto unit = makeUnit("");
  unit->ignoreUnit(5);
  // Prioritising takes the id off the ignore list as well.
  unit->prioritiseUnit(5);
  unit->prioritiseUnit(6);
  EXPECT_TRUE(unit->ignoredIds.IsEmpty());
  // Prioritising an id again moves it to the end, so [5, 6] becomes [6, 5]; prioritiseUnitFirst
  // then brings it back to the front.
  unit->prioritiseUnit(5);
  EXPECT_EQ(unit->prioritisedIds[1], 5);
  unit->prioritiseUnitFirst(5);
  EXPECT_EQ(unit->prioritisedIds[0], 5);
  EXPECT_EQ(unit->prioritisedIds.Count(), 2);
  unit->ignoreUnit(6);
  EXPECT_EQ(unit->prioritisedIds.Count(), 1);
  // Pushing straight into the lists goes round the rule, to give [5, 9, 9] and [6, 9]. The two
  // neighbouring 9s would catch a removal that steps over the element sliding into a freed slot.
  unit->prioritisedIds.PushBack(9);
  unit->prioritisedIds.PushBack(9);
  unit->ignoredIds.PushBack(9);
  auto other = makeUnit("");
  other->setId(9);
  unit->forgetUnit(*other);
  for (std::int32_t id : unit->prioritisedIds) EXPECT_NE(id, 9);
  for (std::int32_t id : unit->ignoredIds) EXPECT_NE(id, 9);
}

TEST_F(PlayerTest, SetBasePlanReplacesOnlyTheBottomPlan) {
  auto unit = makeUnit("");
  unit->setId(3);
  Plan* base = planAt(0, 0);
  Plan* split = planAt(1, 1);
  Plan* reaction = planAt(2, 2);
  unit->setBasePlan(base);
  unit->pushPlan(split);
  unit->pushPlan(reaction);
  Plan* replacement = planAt(5, 5);
  // This reference doesn't keep the plan alive; it turns null once the plan is deleted, which
  // makes the release visible below.
  qvl::TRef_c<Plan> oldBase;
  oldBase.Set(base);
  unit->setBasePlan(replacement);
  ASSERT_EQ(unit->plans.count(), 3);
  EXPECT_EQ(unit->getFirstPlan(), replacement);
  EXPECT_EQ(unit->plans.planAt(1), split);
  EXPECT_EQ(unit->getCurrentPlan(), reaction);
  EXPECT_EQ(replacement->ownerUnitId, 3);
  EXPECT_EQ(oldBase.Get(), nullptr);  // released: no match keeps it
  EXPECT_EQ(unit->getSplitPlan(), reaction);
  // Three plans and three pops: the first two remove the reaction and the split, and the third
  // leaves the base plan in place. A unit that has been given a base plan thus still has one to
  // follow.
  unit->popPlan(false);
  unit->popPlan(false);
  unit->popPlan(false);
  EXPECT_EQ(unit->plans.count(), 1);
  EXPECT_EQ(unit->getSplitPlan(), nullptr);
}

TEST_F(PlayerTest, OrderPlansHoldCopiesAtTheUnit) {
  auto unit = makeUnit("");
  unit->setPosition(40.0f, 50.0f);
  unit->setBasePlan(planAt(0, 0));
  // Both orders live on the stack, so the plan must hold clones; it could not own these or outlive
  // them.
  DuckOrder duck;
  SimpleAimOrder aim(0.0f);
  OrderList orders;
  orders.PushBack(&duck);
  orders.PushBack(&aim);
  unit->pushOrderPlan(orders);
  const Plan* plan = unit->getCurrentPlan();
  ASSERT_EQ(plan->edges.Count(), 1);
  EXPECT_EQ(plan->edges[0]->getStartWaypoint().x, 40.0f);
  ASSERT_EQ(plan->edges[0]->stacks[0]->orders.Count(), 2);
  EXPECT_NE(plan->edges[0]->stacks[0]->orders[0], &duck);
  // The order was made without a place; its copy takes the unit's position as origin, hence 50.
  EXPECT_EQ(static_cast<SimpleAimOrder*>(plan->edges[0]->stacks[0]->orders[1])->originY, 50.0f);
  EXPECT_EQ(plan->isSplit, 1);
  EXPECT_EQ(plan->returnWhenDone, 1);
}

TEST_F(PlayerTest, SplitCopiesStartAtTheUnit) {
  // waypoint (0,0) - path - waypoint (100,0) - path - waypoint (200,0)
  Plan split;
  // Yields five edges, with waypoints at 0, 2 and 4 and the paths between them at 1 and 3.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      PathEdge* path = new PathEdge;
      path->start.setPosition(100.0f * (i - 1), 0.0f, 0);
      path->end.setPosition(100.0f * i, 0.0f, 0);
      split.edges.PushBack(path);
    }
    WaypointEdge* stand = new WaypointEdge;
    stand->waypoint.setPosition(100.0f * i, 0.0f, 0);
    split.edges.PushBack(stand);
  }
  auto unit = makeUnit("");
  unit->setPosition(7.0f, 8.0f);
  unit->setBasePlan(planAt(0, 0));
  // The copy is bent to fit: edge 0 moves to the unit at (7, 8), the path at 1 runs from there to
  // (60, 70), and the waypoint at 2 follows to that end. Of the three flags at the end, the middle
  // one is onHear.
  unit->pushSplitPlanTo(&split, 60.0f, 70.0f, 0, 1, 0);
  const Plan* copy = unit->getCurrentPlan();
  ASSERT_NE(copy, &split);
  ASSERT_EQ(copy->edges.Count(), 5);
  EXPECT_EQ(copy->edges[0]->getStartWaypoint().x, 7.0f);
  EXPECT_EQ(copy->edges[1]->getStartWaypoint().y, 8.0f);
  EXPECT_EQ(copy->edges[1]->getEndWaypoint().x, 60.0f);
  EXPECT_EQ(copy->edges[2]->getStartWaypoint().y, 70.0f);
  EXPECT_EQ(copy->onHear, 1);
  // The source plan keeps its own coordinates, so it can be pushed again from another place.
  EXPECT_EQ(split.edges[0]->getStartWaypoint().x, 0.0f);

  Plan empty;
  unit->pushSplitPlan(&empty, 1, 0, 1);
  // A plan without edges has nothing to carry out, so its progress is marked finished as soon as
  // it is pushed.
  EXPECT_EQ(unit->getCurrentPlanProgress()->finished, 1);
  EXPECT_EQ(unit->getCurrentPlan()->onLose, 1);
  EXPECT_EQ(unit->getCurrentPlan()->outOfRange, 1);
}

TEST_F(PlayerTest, CopyOfStateSharesPlansWithFreshSerials) {
  auto source = makeUnit("a*45*coopPlayer1");
  source->setId(12);
  source->setTeam(2);
  source->setPosition(30.0f, 40.0f);
  Plan* plan = planAt(30, 40);
  source->setBasePlan(plan);
  source->prioritiseUnit(4);
  source->lookPoints.PushBack(Player::LookPoint{1, 5.0f, 6.0f, 0, 300, 0});
  // Values other than the defaults, so that a copy with freshly made progress would show.
  source->getFirstPlanProgress()->edgeIndex = 2;
  source->getFirstPlanProgress()->stepStopped = 1;
  Player copy(&data, source->attributeString);
  copy.copyStateFrom(*source);
  // One reference for each unit. The plan is shared, but each unit has a progress object of its
  // own and can advance without moving the other.
  EXPECT_EQ(plan->refCount, 2);
  EXPECT_EQ(copy.getFirstPlan(), plan);
  EXPECT_NE(copy.getFirstPlanProgress(), source->getFirstPlanProgress());
  EXPECT_EQ(copy.getFirstPlanProgress()->edgeIndex, 2);
  EXPECT_EQ(copy.getFirstPlanProgress()->stepStopped, 1);
  EXPECT_EQ(copy.getId(), 12);
  EXPECT_EQ(copy.getTeam(), 2);
  EXPECT_EQ(copy.getPosition().x, 30.0f);
  EXPECT_EQ(copy.prioritisedIds.Count(), 1);
  EXPECT_EQ(copy.lookPoints[0].watchTime, 300);
  EXPECT_EQ(copy.modelShown, 1);
  // Two units must not share serials, so the copy draws new ones; only the low byte carries over.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(copy.serialIds[i].id, source->serialIds[i].id);
    EXPECT_EQ(copy.serialIds[i].id & 0xFF, source->serialIds[i].id & 0xFF);
  }
  source.reset();
  EXPECT_EQ(plan->refCount, 1);
}

TEST_F(PlayerTest, HeaderRecordRoundTrips) {
  auto unit = makeUnit("a*33.5*coopPlayer2");
  unit->setId(7);
  unit->setTeam(2);
  qvl::MemWriteStream_c out(nullptr, 64);
  qvl::BinaryWriter_c writer(&out, qvl::kLittleEndian);
  ASSERT_TRUE(unit->write(writer));
  std::int32_t size = 0;
  // The read window starts at the stream's position, so go back to the beginning of what was
  // written.
  out.Seek(0, qvl::Stream_c::kSeekStart);
  const std::uint8_t* bytes = out.GetReadWindow(size);
  ASSERT_EQ(size, 12);
  struct Case {
    std::int32_t version;
    float heading;
  };
  // The same bytes are read under three versions. From version 8 the heading is taken from them;
  // version 7 ignores it, and the unit keeps the 0 of its own string.
  for (const Case& c : {Case{18, 33.5f}, Case{8, 33.5f}, Case{7, 0.0f}}) {
    // Built as co-op locked, so the cleared lock below must come from reading the header.
    auto read = makeUnit("b*0*coopPlayer1");
    qvl::MemStream_c in(bytes, size, false);
    qvl::BinaryReader_c reader(&in, qvl::kLittleEndian);
    ASSERT_TRUE(read->readHeader(reader, c.version));
    EXPECT_EQ(read->getId(), 7);
    EXPECT_EQ(read->getTeam(), 2);
    EXPECT_EQ(read->getHeading(), c.heading);
    EXPECT_EQ(read->coopLocked, 0);  // team 2 is never co-op locked
  }
  // Half of the 12 bytes: a record that ends early must be reported as a failure.
  qvl::MemStream_c cut(bytes, 6, false);
  qvl::BinaryReader_c reader(&cut, qvl::kLittleEndian);
  auto read = makeUnit("");
  EXPECT_FALSE(read->readHeader(reader, 18));
}

TEST_F(PlayerTest, IconFlagsAndReactions) {
  data.autoCOS = true;
  auto unit = makeUnit("");
  unit->resetReactionState();
  EXPECT_EQ(unit->sightReaction, 0);
  EXPECT_EQ(unit->iconContinue, 1);
  EXPECT_EQ(unit->iconStanding, 1);
  unit->aimMode = Player::kAimAtPoint;
  unit->sightReaction = 1;
  unit->setStance(Player::kDucking);
  // The flags are derived from stance, aim mode and sight reaction, so refresh them after all
  // three have changed.
  unit->refreshIconFlags();
  EXPECT_EQ(unit->iconStanding, 0);
  EXPECT_EQ(unit->iconContinue, 0);
  EXPECT_EQ(unit->iconAimSet, 1);
  std::uint8_t icons[3];
  unit->getPlanIconFlags(icons, 0);
  EXPECT_EQ(icons[1], 1);  // autoCOS forces continue
  unit->clearAim();
  EXPECT_EQ(unit->aimMode, Player::kNoAim);
}

TEST_F(PlayerTest, ASelectedUnitLeavesTheSelectionWhenItDies) {
  auto unit = makeUnit("");
  PlanSelection selection;
  selection.kind = PlanSelection::kUnit;
  selection.setUnit(unit.get());
  EXPECT_EQ(selection.getUnit(), unit.get());
  EXPECT_EQ(selection.kind, PlanSelection::kUnit);
  // The selection doesn't own its unit. Destroying the unit while it is selected must leave
  // neither a dangling pointer nor a kind that promises a unit.
  unit.reset();
  EXPECT_EQ(selection.getUnit(), nullptr);
  EXPECT_EQ(selection.kind, PlanSelection::kNothing);
}

TEST_F(PlayerTest, SmallQueries) {
  auto unit = makeUnit("");
  EXPECT_TRUE(unit->isStateActive());
  EXPECT_FALSE(unit->isOutOfPlay());
  unit->deathTime = 1000.0f;
  // The interval includes its start and excludes its end, so a death at 1000 falls into just one
  // of two adjoining 32 ms ticks.
  EXPECT_TRUE(unit->diedBetween(1000.0f, 1032.0f));
  EXPECT_FALSE(unit->diedBetween(968.0f, 1000.0f));
  unit->setPosition(3.0f, 4.0f);
  unit->deathX = 9.0f;
  EXPECT_EQ(unit->getEffectivePosition().x, 3.0f);
  unit->alive = 0;
  // A dead unit is placed where it died, so the position switches from 3 to deathX.
  EXPECT_EQ(unit->getEffectivePosition().x, 9.0f);
  EXPECT_TRUE(unit->isOutOfPlay());
  unit->addSideCancelId(4);
  EXPECT_TRUE(unit->isInSideCancelGroup(4));
  EXPECT_TRUE(isOrderCode3Or39(39));
  EXPECT_FALSE(isOrderCode3Or39(57));
  data.projectileType = 2;
  EXPECT_TRUE(unit->hasProjectileType1Or2());
  // A speed of 3.0, halved and scaled to one tick, is 0.046875.
  EXPECT_FLOAT_EQ(unit->getMoveSpeed(false, true), 3.0f * 0.5f * 0.03125f);
}

}  // namespace
