// The order family: copies, mirroring, icon placement and aims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "OrderSamples.h"
#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MoveAimOrder.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderFactory.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/ViewOrders.h"
#include "game/sim/MatchRules.h"

namespace {

using plantest::orderBytes;

// The fields a copy must carry over from its source.
void expectSameBase(const Order& copy, const Order& original) {
  // The hidden flag, the spare byte and the pick box are left out on purpose, as a copy treats
  // them differently; the clone test checks those itself.
  EXPECT_EQ(copy.typeCode, original.typeCode);
  EXPECT_EQ(copy.getClassId(), original.getClassId());
  EXPECT_EQ(copy.visible, original.visible);
  EXPECT_EQ(copy.anchorVisible, original.anchorVisible);
  EXPECT_EQ(copy.anchorSet, original.anchorSet);
  EXPECT_EQ(copy.anchorRelative, original.anchorRelative);
  EXPECT_EQ(copy.aimAnchor, original.aimAnchor);
  EXPECT_EQ(copy.unitAnchor, original.unitAnchor);
  EXPECT_EQ(copy.zoneAnchor, original.zoneAnchor);
  EXPECT_EQ(copy.editable, original.editable);
  EXPECT_EQ(copy.deletable, original.deletable);
  EXPECT_EQ(copy.autoAdded, original.autoAdded);
  EXPECT_EQ(copy.anchorX, original.anchorX);
  EXPECT_EQ(copy.anchorY, original.anchorY);
  EXPECT_EQ(copy.anchorUnitId, original.anchorUnitId);
  EXPECT_EQ(copy.anchorZoneName, original.anchorZoneName);
}

TEST(Orders, ClonesEqualTheirOriginals) {
  for (std::int32_t code : plantest::allOrderCodes()) {
    SCOPED_TRACE(code);
    std::unique_ptr<Order> original(plantest::makeSampleOrder(code));
    // These are set away from the values a new order normally has, since a field that clone forgot
    // would otherwise still compare equal.
    original->autoAdded = 1;
    original->hidden = 1;
    original->spareByte = 9;
    original->box[2] = 5.0f;
    std::unique_ptr<Order> copy(original->clone());
    expectSameBase(*copy, *original);
    // Comparing the written records covers the data of each class without naming its fields, which
    // the base comparison above cannot reach.
    EXPECT_EQ(orderBytes(*copy), orderBytes(*original));
    EXPECT_EQ(copy->spareByte, 9);
    // Not copied: the hidden flag and the pick box.
    EXPECT_EQ(copy->hidden, 0);
    EXPECT_EQ(copy->box[2], 0.0f);
  }
}

TEST(Orders, MirrorXIsAnInvolution) {
  // The codes whose written record depends on x. The other orders must write the same bytes after
  // mirroring, so an order that gains a position or heading belongs in this list.
  const std::vector<std::int32_t> mirrored = {0, 1, 2, 3, 37, 39, 47, 52, 57};
  for (std::int32_t code : plantest::allOrderCodes()) {
    SCOPED_TRACE(code);
    std::unique_ptr<Order> order(plantest::makeSampleOrder(code));
    // Some orders measure their aim from the place, so they need one before they are mirrored.
    order->setPlace(40.0f, 30.0f);
    const std::vector<std::uint8_t> before = orderBytes(*order);
    order->mirrorX(1000.0f);
    const std::vector<std::uint8_t> once = orderBytes(*order);
    const float anchorX = order->anchorX;
    // Fails both ways: when a listed order stays the same and when an unlisted one changes.
    EXPECT_EQ(once != before, std::count(mirrored.begin(), mirrored.end(), code) == 1);
    order->mirrorX(1000.0f);
    EXPECT_EQ(orderBytes(*order), before);
    // A third mirroring has to match the first. anchorX is compared separately, because the icon
    // position could drift while the record stays right.
    order->mirrorX(1000.0f);
    EXPECT_EQ(orderBytes(*order), once);
    EXPECT_EQ(order->anchorX, anchorX);
  }
}

TEST(Orders, MirrorXMovesPointsAndNegatesHeadings) {
  // A point is mirrored as width minus x, so 1000 - 300 = 700, and the icon's anchor moves with
  // it.
  CheckLocationOrder check(300.0f, 40.0f);
  check.mirrorX(1000.0f);
  EXPECT_EQ(check.targetX, 700.0f);
  EXPECT_EQ(check.anchorX, 700.0f);
  SimpleAimOrder aim(30.0f);
  aim.mirrorX(1000.0f);
  EXPECT_EQ(aim.heading, -30.0f);
  MoveAimDirectionOrder direction(3.0f, 4.0f);
  direction.mirrorX(1000.0f);
  EXPECT_EQ(direction.dirX, -3.0f);
  // This anchor is an offset and not a map position, so it is negated with the direction. Treating
  // it as a point would give 997.
  EXPECT_EQ(direction.anchorX, -3.0f);
  FocusAimOrder focus(100.0f, 5.0f);
  focus.mirrorX(1000.0f);
  EXPECT_EQ(focus.targetX, 900.0f);
}

TEST(Orders, ViewOrdersKeepTheirCodesThroughCopiesAndRecords) {
  for (std::int32_t code : {48, 49, 50, 51}) {
    std::unique_ptr<Order> order(plantest::makeSampleOrder(code));
    std::unique_ptr<Order> copy(order->clone());
    // An empty stream is enough to read these four, as they have no data of their own. The code
    // passed to readOrderOfType is then all that tells them apart.
    qvl::MemStream_c empty(nullptr, 0, false);
    qvl::BinaryReader_c reader(&empty, qvl::kLittleEndian);
    std::unique_ptr<Order> read(readOrderOfType(code, reader));
    EXPECT_EQ(order->typeCode, code);
    EXPECT_EQ(copy->typeCode, code);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->typeCode, code);
    EXPECT_EQ(read->visible, 1);
  }
}

TEST(Orders, AnAbsentSplitNameReadsBackEmpty) {
  // A null name has to survive writing, and it comes back as the table's empty entry and not as
  // null.
  OnLoseOrder lose(nullptr, 0);
  const std::vector<std::uint8_t> bytes = orderBytes(lose);
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  OnLoseOrder read(reader);
  EXPECT_EQ(read.splitName, StringTable::empty());
  EXPECT_EQ(read.mode, 0);
}

TEST(Orders, IconPlacementFollowsTheClass) {
  struct Case {
    std::int32_t code;
    std::uint8_t visible, anchorSet, aimAnchor, unitAnchor, zoneAnchor, anchorRelative;
  };
  // The rows show that visible and anchorSet are independent: 11 has an anchor but no icon, and 22
  // an icon but no anchor. Code 3 is the one row with a relative anchor, and 57 the one with an
  // aim anchor.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},  {1, 1, 1, 0, 0, 0, 0},  {3, 1, 1, 0, 0, 0, 1},
      {7, 0, 0, 0, 0, 0, 0},  {11, 0, 1, 0, 1, 0, 0}, {22, 1, 0, 0, 0, 0, 0},
      {44, 0, 1, 0, 0, 1, 0}, {46, 0, 0, 0, 0, 0, 0}, {57, 1, 1, 1, 0, 0, 0},
      {69, 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::unique_ptr<Order> order(plantest::makeSampleOrder(c.code));
    EXPECT_EQ(order->visible, c.visible);
    EXPECT_EQ(order->anchorSet, c.anchorSet);
    // There is no column for anchorVisible because it has to match anchorSet in these rows.
    EXPECT_EQ(order->anchorVisible, c.anchorSet);
    EXPECT_EQ(order->aimAnchor, c.aimAnchor);
    EXPECT_EQ(order->unitAnchor, c.unitAnchor);
    EXPECT_EQ(order->zoneAnchor, c.zoneAnchor);
    EXPECT_EQ(order->anchorRelative, c.anchorRelative);
  }
  // A turn wait counts as added automatically, so it can be neither edited nor deleted.
  TurnWaitOrder wait(100.0f);
  EXPECT_EQ(wait.autoAdded, 1);
  EXPECT_EQ(wait.editable, 0);
  EXPECT_EQ(wait.deletable, 0);
}

TEST(Orders, OrdersWithoutAPickBoxKeepAZeroBox) {
  for (std::int32_t code : {0, 7, 11, 27, 44, 54}) {
    std::unique_ptr<Order> order(plantest::makeSampleOrder(code));
    // The positions are not 0, so a box computed by mistake would show up in the check below.
    float anchor[3] = {1.0f, 30.0f, 2.0f};
    float draw[3] = {50.0f, 30.0f, 60.0f};
    order->updateHitBox(anchor, draw, 8.0f);
    for (float side : order->box) EXPECT_EQ(side, 0.0f) << code;
  }
  DuckOrder duck;
  float anchor[3] = {0.0f, 30.0f, 0.0f};
  float draw[3] = {50.0f, 30.0f, 60.0f};
  duck.updateHitBox(anchor, draw, 8.0f);
  // The box is laid around the draw position, not the anchor: 50 - 8 = 42 and 60 - 8 = 52, with
  // sides of 2 * 8 = 16. The middle value, 30, plays no part.
  EXPECT_EQ(duck.box[0], 42.0f);
  EXPECT_EQ(duck.box[1], 52.0f);
  EXPECT_EQ(duck.box[2], 16.0f);
  EXPECT_EQ(duck.box[3], 16.0f);
}

TEST(Orders, AimsFromThePlaceMeasureFromThePlace) {
  SimpleAimOrder heading(0.0f);
  heading.setPlace(100.0f, 100.0f);
  heading.setAimPoint(200.0f, 100.0f);
  // Heading 0 points towards negative y and grows towards positive x. From (100, 100) to (200,
  // 100) is therefore 90, and straight towards positive y is 180, as at the end of this test.
  EXPECT_FLOAT_EQ(heading.heading, 90.0f);
  MoveAimDirectionOrder direction(0.0f, 0.0f);
  direction.setPlace(100.0f, 100.0f);
  direction.setAimPoint(100.0f, 50.0f);
  EXPECT_EQ(direction.dirX, 0.0f);
  // The offset is kept at its full length, 50 - 100 = -50, and is not scaled as in MoveAimOrder.
  EXPECT_EQ(direction.dirY, -50.0f);
  EXPECT_EQ(direction.anchorY, -50.0f);
  // Never set: the origin starts at 0, not at an uninitialised value.
  SimpleAimOrder unplaced(0.0f);
  unplaced.setAimPoint(0.0f, 10.0f);
  EXPECT_FLOAT_EQ(unplaced.heading, 180.0f);
}

// A drawn and an undrawn move-aim order end with the same direction, before
// and after a record round trip.
TEST(Orders, MoveAimOrderIsADirectionWhetherDrawnOrNot) {
  // The switch is set explicitly because it decides whether the aim becomes a direction, and
  // another test may have changed it.
  matchRules().focusAim = false;
  MoveAimOrder drawn(0.0f, 0.0f, false);
  MoveAimOrder undrawn(0.0f, 0.0f, false);
  for (MoveAimOrder* order : {&drawn, &undrawn}) {
    order->setPlace(100.0f, 100.0f);
    order->setAimPoint(100.0f, 400.0f);
  }
  float anchor[3] = {100.0f, 30.0f, 100.0f};
  float draw[3] = {100.0f, 30.0f, 100.0f};
  // One order alone goes through the drawing step. Drawing must not alter the aim, or a plan's
  // record would depend on whether it had been shown.
  drawn.updateHitBox(anchor, draw, 8.0f);
  for (const MoveAimOrder* order : {&drawn, &undrawn}) {
    EXPECT_EQ(order->relative, 1);
    EXPECT_EQ(order->aimX, 0.0f);
    // From (100, 100) to (100, 400) the offset is (0, 300), which is scaled to a length of 100 and
    // gives (0, 100).
    EXPECT_EQ(order->aimY, 100.0f);
  }
  EXPECT_EQ(orderBytes(drawn), orderBytes(undrawn));
  const std::vector<std::uint8_t> bytes = orderBytes(undrawn);
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  MoveAimOrder read(reader);
  read.setPlace(100.0f, 100.0f);
  EXPECT_EQ(read.relative, 1);
  EXPECT_EQ(read.aimY, 100.0f);
}

TEST(Orders, AnAbsoluteMoveAimIsWrittenAsADirection) {
  // Made by a console function and not placed yet: the record still holds a
  // direction, measured from the place the order knows.
  MoveAimOrder order(30.0f, 40.0f, true);
  EXPECT_EQ(order.relative, 0);
  const std::vector<std::uint8_t> bytes = orderBytes(order);
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  MoveAimOrder read(reader);
  // With no place set, the offset from the origin is (30, 40), of length 50. Scaling it to 100
  // doubles both parts to (60, 80).
  EXPECT_FLOAT_EQ(read.aimX, 60.0f);
  EXPECT_FLOAT_EQ(read.aimY, 80.0f);
  EXPECT_TRUE(read.check);
  // Writing works out the direction without storing it, so the order in memory stays absolute.
  EXPECT_EQ(order.relative, 0);
}

TEST(Orders, TheFocusAimDrawsTheAimItself) {
  matchRules().focusAim = true;
  MoveAimOrder order(300.0f, 400.0f, false);
  float anchor[3] = {0.0f, 30.0f, 0.0f};
  float draw[3] = {10.0f, 30.0f, 10.0f};
  order.updateHitBox(anchor, draw, 8.0f);
  // With the switch on, the aim stays an absolute point and the icon is anchored on it, at x 300.
  EXPECT_EQ(order.relative, 0);
  EXPECT_EQ(order.anchorX, 300.0f);
  matchRules().focusAim = false;
  order.updateHitBox(anchor, draw, 8.0f);
  EXPECT_EQ(order.relative, 1);
  // Updating again with the switch off converts the same order. (300, 400) has length 500, so it
  // shrinks to (60, 80), and the anchor is that offset added to the draw position: 10 + 60 = 70.
  EXPECT_FLOAT_EQ(order.aimX, 60.0f);
  EXPECT_FLOAT_EQ(order.anchorX, 70.0f);
}

TEST(Orders, FlipAimAxisLeavesTheAnchor) {
  MoveAimOrder order(5.0f, 6.0f, false);
  // True flips x and false flips y. The anchor keeps its 5 because just the aim changes.
  order.flipAimAxis(true);
  EXPECT_EQ(order.aimX, -5.0f);
  order.flipAimAxis(false);
  EXPECT_EQ(order.aimY, -6.0f);
  EXPECT_EQ(order.anchorX, 5.0f);
}

TEST(Orders, WaitGroupPayloadIsGroupCountsWaits) {
  TAWOrder order(0x01020304, true, false);
  // The number is written low byte first, so 0x01020304 becomes 4, 3, 2, 1, followed by one byte
  // for each flag. Existing records depend on this order and these widths.
  EXPECT_EQ(orderBytes(order), (std::vector<std::uint8_t>{4, 3, 2, 1, 1, 0}));
}

}  // namespace
