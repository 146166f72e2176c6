// The plan record: round trips of every order code, the reader's version
// gates, and truncated or hostile records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OrderSamples.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/RecordCounters.h"
#include "game/orders/WaypointEdge.h"

namespace {

using plantest::Bytes;
using plantest::loadPlan;
using plantest::planBytes;

// A plan of one waypoint edge whose single stack holds one order of every code.
std::unique_ptr<Plan> planWithEveryOrder() {
  auto plan = std::make_unique<Plan>();
  plan->name = StringTable::insert("every*order");
  plan->team = 2;
  plan->turnCreated = 4992.0f;
  WaypointEdge* edge = new WaypointEdge;
  edge->timeHere = 1500.0f;
  edge->waypoint.setPosition(10.0f, 20.0f, Waypoint::kIntermediate);
  OrderStack* stack = new OrderStack;
  stack->waitTime = 250.0f;
  for (std::int32_t code : plantest::allOrderCodes()) {
    Order* order = plantest::makeSampleOrder(code);
    // Both flags are computed from the code, so they vary between orders and the loading test can
    // work them out again: a code of 9 would set both, a code of 4 neither.
    order->autoAdded = code % 2;
    order->hidden = code % 3 == 0;
    stack->push(order);
  }
  edge->stacks.PushBack(stack);
  plan->edges.PushBack(edge);
  return plan;
}

TEST(PlanRecord, EveryOrderCodeRoundTripsAtTheCurrentVersion) {
  auto plan = planWithEveryOrder();
  const std::vector<std::uint8_t> bytes = planBytes(*plan);
  Plan loaded;
  std::string error;
  ASSERT_TRUE(loadPlan(loaded, bytes, 18, &error)) << error;
  // Byte equality compares all that is written; the checks after it also catch a value that reader
  // and writer misplace alike.
  EXPECT_EQ(planBytes(loaded), bytes);
  EXPECT_STREQ(loaded.name, "every*order");
  EXPECT_EQ(loaded.team, 2);
  EXPECT_EQ(loaded.turnCreated, 4992.0f);
  ASSERT_EQ(loaded.edges.Count(), 1);
  const WaypointEdge* edge = asWaypointEdge(loaded.edges[0]);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->waypoint.state, Waypoint::kIntermediate);
  EXPECT_EQ(edge->waypoint.serial, asWaypointEdge(plan->edges[0])->waypoint.serial);
  const OrderStack* stack = edge->stacks[0];
  EXPECT_EQ(stack->waitTime, 250.0f);
  EXPECT_EQ(stack->pathFraction, -1.0f);
  const std::vector<std::int32_t> codes = plantest::allOrderCodes();
  ASSERT_EQ(stack->orders.Count(), static_cast<std::int32_t>(codes.size()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const Order* order = stack->orders[static_cast<std::int32_t>(i)];
    const Order* original = plan->edges[0]->stacks[0]->orders[static_cast<std::int32_t>(i)];
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(order->typeCode, codes[i]);
    // The type code alone could be right on an object of the wrong class, so the class id is
    // compared as well.
    EXPECT_EQ(order->getClassId(), original->getClassId());
    EXPECT_EQ(order->autoAdded, codes[i] % 2);
    EXPECT_EQ(order->hidden, codes[i] % 3 == 0 ? 1 : 0);
    EXPECT_EQ(plantest::orderBytes(*order), plantest::orderBytes(*original));
  }
  EXPECT_EQ(loaded.overlayLoaded, 1);
}

TEST(PlanRecord, PathEdgesKeepPositionsAndSerialsButNotStates) {
  auto plan = plantest::makeThreeWaypointPlan();
  PathEdge* path = asPathEdge(plan->edges[1]);
  path->end.setPosition(100.0f, 0.0f, Waypoint::kLocked);
  Plan loaded;
  ASSERT_TRUE(loadPlan(loaded, planBytes(*plan), 18));
  ASSERT_EQ(loaded.edges.Count(), 5);
  const PathEdge* readPath = asPathEdge(loaded.edges[1]);
  ASSERT_NE(readPath, nullptr);
  EXPECT_EQ(readPath->end.x, 100.0f);
  // The record of a path edge has no state field, so the locked end comes back normal. The
  // waypoint edge at index 2 does write its state and stays locked.
  EXPECT_EQ(readPath->end.state, Waypoint::kNormal);
  EXPECT_EQ(readPath->start.serial, path->start.serial);
  EXPECT_EQ(readPath->end.serial, path->end.serial);
  EXPECT_EQ(asWaypointEdge(loaded.edges[2])->waypoint.state, Waypoint::kLocked);
  EXPECT_EQ(readPath->stacks[0]->pathFraction, 0.5f);
  EXPECT_EQ(readPath->stacks[0]->waitTime, -1.0f);
}

TEST(PlanRecord, AnEdgeWithoutStacksWritesOneZeroCount) {
  Plan plan;
  // The 20 bytes of the edge's body are five fields of four: time, x, y, state and serial.
  plan.edges.PushBack(new WaypointEdge);
  const std::vector<std::uint8_t> bytes = planBytes(plan);
  // name (1) + team, turnCreated, count (12) + kind (4) + body (20) + stack count (4).
  ASSERT_EQ(bytes.size(), 41u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(PlanRecord, LoadingAppendsAfterExistingEdges) {
  auto source = plantest::makeThreeWaypointPlan();
  Plan plan;
  plan.edges.PushBack(new WaypointEdge);
  ASSERT_TRUE(loadPlan(plan, planBytes(*source), 18));
  // One edge was there and the sample adds five, so its last waypoint, index 4 there, is now at 5.
  EXPECT_EQ(plan.edges.Count(), 6);
  EXPECT_NE(asWaypointEdge(plan.edges[0]), nullptr);
  EXPECT_EQ(asWaypointEdge(plan.edges[5])->waypoint.y, 200.0f);
}

// Plan records of older versions, written by hand.
struct OldRecord {
  Bytes bytes;
  // State and the automatic flag exist from version 7, the hidden flag from 11 and serials from
  // 18; the other fields are written whatever the version. These gates must agree with the
  // reader's, or later fields would be read from the wrong offset.
  OldRecord(std::int32_t version, bool pathEdge) {
    qvl::BinaryWriter_c& w = bytes.writer;
    w.WriteShortString("old");
    w.WriteU32(static_cast<std::uint32_t>(-1));
    w.WriteFloat(-1.0f);
    w.WriteU32(pathEdge ? 2 : 1);
    w.WriteU32(0);  // waypoint edge
    w.WriteFloat(700.0f);
    w.WriteFloat(5.0f);
    w.WriteFloat(6.0f);
    if (version >= 7) w.WriteU32(1);
    if (version >= 18) w.WriteU32(900);
    w.WriteU32(1);  // one stack with two orders
    w.WriteFloat(-1.0f);
    w.WriteFloat(100.0f);
    w.WriteU32(2);
    w.WriteU32(DuckOrder::kTypeCode);
    if (version >= 7) w.WriteBool(true);
    if (version >= 11) w.WriteBool(true);
    w.WriteU32(AimPointOrder::kTypeCode);
    if (version >= 7) w.WriteBool(false);
    if (version >= 11) w.WriteBool(false);
    w.WriteFloat(70.0f);
    w.WriteFloat(80.0f);
    if (pathEdge) {
      w.WriteU32(1);
      w.WriteFloat(5.0f);
      w.WriteFloat(6.0f);
      if (version >= 18) w.WriteU32(901);
      w.WriteFloat(50.0f);
      w.WriteFloat(60.0f);
      if (version >= 18) w.WriteU32(902);
      w.WriteU32(0);
    }
  }
};

TEST(PlanRecord, ReaderGatesFollowTheVersion) {
  struct Case {
    std::int32_t version;
    std::int32_t state;
    std::uint8_t autoAdded;
    std::uint8_t hidden;
  };
  // The first three versions stand just below a gate: 6 below the one at 7, 10 below 11 and 17
  // below 18. A state or flag the record doesn't hold is expected to be 0.
  const Case cases[] = {{6, 0, 0, 0}, {10, 1, 1, 0}, {17, 1, 1, 1}, {18, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OldRecord record(c.version, true);
    // Taken before the load, so serials given out while the plan is read are at or above it.
    const std::uint32_t nextSerial = peekWaypointSerial();
    Plan plan;
    std::string error;
    ASSERT_TRUE(loadPlan(plan, record.bytes.get(), c.version, &error)) << error;
    ASSERT_EQ(plan.edges.Count(), 2);
    const WaypointEdge* edge = asWaypointEdge(plan.edges[0]);
    EXPECT_EQ(edge->timeHere, 700.0f);
    EXPECT_EQ(edge->waypoint.state, c.state);
    const OrderStack* stack = edge->stacks[0];
    ASSERT_EQ(stack->orders.Count(), 2);
    EXPECT_EQ(stack->orders[0]->autoAdded, c.autoAdded);
    EXPECT_EQ(stack->orders[0]->hidden, c.hidden);
    // The last field of the second order is right only if the flags before it were read or skipped
    // as the version demands; path->end.x checks the same for the edge after it.
    EXPECT_EQ(static_cast<const AimPointOrder*>(stack->orders[1])->targetY, 80.0f);
    const PathEdge* path = asPathEdge(plan.edges[1]);
    EXPECT_EQ(path->end.x, 50.0f);
    if (c.version >= 18) {
      EXPECT_EQ(edge->waypoint.serial, 900u);
      EXPECT_EQ(path->end.serial, 902u);
    } else {
      // The waypoints keep the fresh serials their constructors took.
      EXPECT_GE(edge->waypoint.serial, nextSerial);
      EXPECT_NE(path->start.serial, path->end.serial);
    }
  }
}

TEST(PlanRecord, ALoadedSerialKeepsTheCounterAboveIt) {
  const std::uint32_t counter = peekWaypointSerial();
  Waypoint below;
  // With a counter of 10 the constructor takes 10 and leaves 11. Setting the serial to 9 mustn't
  // pull the counter back, or later waypoints would repeat serials in use.
  below.setSerial(counter - 1);
  EXPECT_EQ(peekWaypointSerial(), counter + 1);  // the constructor took one
  Waypoint at;
  // Continuing the example, this waypoint takes 11 and is then set to 12, the counter's own value,
  // so the counter has to move on to 13, which next receives.
  at.setSerial(peekWaypointSerial());
  EXPECT_EQ(peekWaypointSerial(), at.serial + 1);
  Waypoint next;
  EXPECT_GT(next.serial, at.serial);
}

TEST(PlanRecord, EveryCutOfARecordFailsAndLeavesThePlanAsItWas) {
  auto source = planWithEveryOrder();
  const std::vector<std::uint8_t> bytes = planBytes(*source);
  // Sizes stop one short of the full record, which would load. The plan starts with an edge so
  // that a failed load which adds or drops edges shows in the count.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    Plan plan;
    plan.edges.PushBack(new WaypointEdge);
    std::string error;
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + size);
    ASSERT_FALSE(loadPlan(plan, cut, 18, &error)) << size;
    EXPECT_EQ(plan.edges.Count(), 1);
    // Longer cuts hold the whole name, so this shows that a name already read isn't stored when a
    // later part fails.
    EXPECT_EQ(plan.name, StringTable::empty());
    EXPECT_EQ(error.rfind("plan record: ", 0), 0u) << error;
  }
}

TEST(PlanRecord, HostileRecordsFailWithAMessage) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> words;  // after an empty name
    const char* message;
  };
  const std::uint32_t huge = 0xFFFFFFFFu;
  // The words are team, turn, edge count, edge kind, five body fields, stack count, the stack's
  // two floats and its order count. A zero word has the same bits as 0.0f, so one word type serves
  // all fields.
  const Case cases[] = {
      {"edge count", {0, 0, huge}, "edge count 4294967295 exceeds"},
      {"edge kind", {0, 0, 1, 2, 0, 0, 0, 0, 0, 0}, "edge 0: kind 2 names no edge"},
      {"stack count", {0, 0, 1, 0, 0, 0, 0, 0, 0, huge}, "edge 0: stack count 4294967295"},
      {"order count", {0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, huge}, "edge 0: stack 0: order count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes record;
    record.writer.WriteShortString("");
    for (std::uint32_t word : c.words) record.writer.WriteU32(word);
    Plan plan;
    std::string error;
    EXPECT_FALSE(loadPlan(plan, record.get(), 18, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(plan.edges.Count(), 0);
  }
}

TEST(PlanRecord, AnUnknownOrderCodeFailsTheWholePlan) {
  // The last code has the top bit set: the message must show it as 2147483648, not as a negative
  // number.
  for (std::uint32_t code : {38u, 67u, 68u, 70u, 0x80000000u}) {
    SCOPED_TRACE(code);
    Bytes record;
    qvl::BinaryWriter_c& w = record.writer;
    w.WriteShortString("");
    // A valid start down to a stack with one order, so the code is the first thing wrong.
    for (std::uint32_t word : {0u, 0u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 1u, 0u, 0u, 1u})
      w.WriteU32(word);
    w.WriteU32(code);
    w.WriteBool(false);
    w.WriteBool(false);
    // The padding keeps the record from failing as cut short, so the unknown code has to be the
    // cause.
    for (int i = 0; i < 8; ++i) w.WriteU32(0);  // more bytes than any payload
    Plan plan;
    std::string error;
    EXPECT_FALSE(loadPlan(plan, record.get(), 18, &error));
    EXPECT_NE(error.find("type code " + std::to_string(code) + " names no order"),
              std::string::npos)
        << error;
    EXPECT_EQ(plan.edges.Count(), 0);
  }
}

}  // namespace
