/*
 * Builds triggers from names and checks what the names yield: kind flags, numbers, words and
 * colours. Further tests cover the zones the manager keeps, the written record, refused
 * rectangles, the end time and the order that names a zone. Passing true as the second constructor
 * argument keeps a trigger from registering with the manager. The manager's playback time, active
 * team and colours feed the results, so tests set them before the call that reads them.
 */
#include "game/encounter/Trigger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemWriteStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/WorldState.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class TriggerTest : public MatchTest {};

TEST_F(TriggerTest, NamePrefixesSetTheKindFlags) {
  // Pointers to members let each row list just the flags it cares about; flags in neither list go
  // unchecked. The start of the name is matched without regard to case, so GAMEZONE and gameZone2
  // are game zones and myGameZone is not. Rows with similar names, such as event_ and
  // triggerEvent_, also check that one kind does not set the other's flag.
  const struct {
    const char* name;
    std::vector<bool Trigger::*> set;
    std::vector<bool Trigger::*> clear;
  } cases[] = {
      {"move1renderquiet", {&Trigger::move1, &Trigger::move1RenderQuiet, &Trigger::shown}, {}},
      {"GAMEZONE", {&Trigger::gameZone}, {}},
      {"gameZone2", {&Trigger::gameZone}, {}},
      {"myGameZone", {}, {&Trigger::gameZone}},
      {"event_5_explode_100", {&Trigger::isEvent}, {&Trigger::triggerEvent, &Trigger::shown}},
      {"triggerEvent_5_2000_1",
       {&Trigger::triggerEvent, &Trigger::boomZone, &Trigger::shown},
       {&Trigger::isEvent}},
      {"hotspot*room*4", {&Trigger::hotspot}, {&Trigger::room}},
      {"tutMakeWPHere2", {&Trigger::tutorialZone}, {}},
      {"RECBAKED_7", {&Trigger::recBaked, &Trigger::generatorMode}, {&Trigger::baked}},
      {"vipExitZone", {&Trigger::shown}, {}},
      {"FocusTrigger01", {}, {&Trigger::focus}},
      {"attackZone", {&Trigger::shown}, {}},
  };
  for (const auto& c : cases) {
    Trigger t(c.name, true);
    for (bool Trigger::*flag : c.set) EXPECT_TRUE(t.*flag) << c.name;
    for (bool Trigger::*flag : c.clear) EXPECT_FALSE(t.*flag) << c.name;
    EXPECT_TRUE(t.defaultOn);
  }
}

TEST_F(TriggerTest, NamePartsGiveNumbersAndWords) {
  // Underscores split this name into the kind, the number 5, the action and its argument.
  Trigger event("event_5_explode_100", true);
  EXPECT_EQ(event.eventNumber, 5);
  EXPECT_STREQ(event.eventAction, "explode");
  EXPECT_STREQ(event.eventArgument, "100");
  Trigger boom("triggerEvent_5_2000_1", true);
  EXPECT_EQ(boom.eventNumber, 5);
  EXPECT_EQ(boom.eventStartTime, 2000);
  EXPECT_EQ(boom.eventTeamFilter, 1);
  // The empty part between the two underscores still holds its place: the number becomes 0 and the
  // action is still read from the third part.
  Trigger empty("event__explode", true);
  EXPECT_EQ(empty.eventNumber, 0);
  EXPECT_STREQ(empty.eventAction, "explode");
  Trigger box("targetBox 3 true", true);
  EXPECT_EQ(box.boxIndex, 3);
  EXPECT_TRUE(box.boxFlag);
  // A targetBox name is split at spaces, not underscores, so no number is found here and the index
  // is 0. A name of another kind gives -1.
  Trigger underscored("targetBox_3", true);
  EXPECT_EQ(underscored.boxIndex, 0);
  Trigger plain("room", true);
  EXPECT_EQ(plain.boxIndex, -1);
  // Timed events and hotspots are split at asterisks.
  Trigger timed("timedEvent*2500*openDoors", true);
  EXPECT_TRUE(timed.timedEvent);
  EXPECT_EQ(timed.timedEventTime, 2500);
  EXPECT_STREQ(timed.timedEventName, "openDoors");
  Trigger hotspot("hotspot*room*4", true);
  EXPECT_EQ(hotspot.hotspotNumber, 4);
  Trigger spawn("spawngroup_3_raiders", true);
  EXPECT_EQ(spawn.spawnGroupNumber, 3);
  EXPECT_STREQ(spawn.spawnGroupName, "raiders");
  // Names that differ only in case end up as the same stored name.
  EXPECT_EQ(Trigger("Start1", true).name, Trigger("START1", true).name);
}

TEST_F(TriggerTest, OnlyALiveGameZoneBecomesTheManagersAndLeavesWithIt) {
  // A second trigger of the same name, made without the flag, registers below; this one must leave
  // the manager's zone null.
  Trigger notLive("gameZone", true);
  EXPECT_EQ(manager->getGameZone(), nullptr);
  {
    Trigger live("gameZone");
    EXPECT_EQ(manager->getGameZone(), &live);
    Trigger target("targetZone_a");
    EXPECT_EQ(manager->getTargetZone(), &target);
  }
  // Both live zones were destroyed at the closing brace. The manager must forget them then, or it
  // would hold dangling pointers.
  EXPECT_EQ(manager->getGameZone(), nullptr);
  EXPECT_EQ(manager->getTargetZone(), nullptr);
}

TEST_F(TriggerTest, ADeployZoneIsWrittenWithoutItsTeam) {
  Trigger deploy("deploy2", true);
  deploy.team = 2;
  deploy.setRect({1, 2, 3, 4});
  std::uint8_t bytes[128] = {};
  qvl::MemWriteStream_c stream(bytes, sizeof bytes);
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  ASSERT_TRUE(deploy.write(writer));
  // The record starts with 0 although the object in memory keeps its team of 2, so writing must
  // not alter the trigger.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(deploy.team, 2);
  // The 16 matches the four floats of the rectangle and the final 7 the letters of deploy2, so
  // another name would change the total.
  EXPECT_EQ(stream.Tell(), 4 + 4 + 16 + 1 + 4 + 4 + 4 + 1 + 7);
}

TEST_F(TriggerTest, AnOrderZoneTakesTheKindOfTheOrderThatNamesIt) {
  PlayerData data;
  data.name = StringTable::insert("Zoner");
  Encounter encounter;
  // The unit lives in a local encounter while the zone goes into the manager's; the search starts
  // from the unit it is given.
  Player* unit = encounter.findUnitById(encounter.addUnit(10, 10, 1, &data, ""));
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->getFirstPlan(), nullptr);
  auto* zone = new Trigger("zoneA", true);
  manager->getEncounter()->addTrigger(zone);
  EXPECT_FALSE(zone->findOrderKindFromUnit(unit));  // a map zone
  // The tag is what makes this an order zone. Without it the lookup fails at once, and with it the
  // lookup still needs an order that names the zone.
  zone->setOrderZoneTag(Trigger::kOrderZoneTag);
  EXPECT_FALSE(zone->findOrderKindFromUnit(unit));  // no order names it
  EXPECT_FALSE(zone->findOrderKindFromUnit(nullptr));
  auto* stack = new OrderStack;
  // The first order names another zone, so the search has to go on to the second. That one spells
  // the name in capitals and still matches zoneA.
  stack->orders.PushBack(new IgnoreZoneOrder(StringTable::insert("other")));
  stack->orders.PushBack(new TargetZoneOrder(StringTable::insert("ZONEA")));
  unit->getFirstPlan()->edges[0]->stacks.PushBack(stack);
  ASSERT_TRUE(zone->findOrderKindFromUnit(unit));
  // The kind is stored on the zone, where computeRenderColours() later reads it.
  EXPECT_EQ(zone->orderKind, 54);
}

TEST_F(TriggerTest, MalformedRectanglesAreRefused) {
  Trigger t("room", true);
  ASSERT_TRUE(t.setRect({0, 0, 10, 10}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A NaN, an infinity and a negative height are each refused, and the earlier width of 10 has to
  // survive.
  for (const RectF& bad : {RectF{nan, 0, 1, 1}, RectF{0, 0, inf, 1}, RectF{0, 0, 1, -1}}) {
    EXPECT_FALSE(t.setRect(bad));
    EXPECT_FLOAT_EQ(t.rect.width, 10.0f);
  }
}

TEST_F(TriggerTest, EndingAMapZoneOnlyStampsTheTime) {
  Trigger t("room", true);
  // end() takes its stamp from the playback time, so this must be set first.
  manager->playbackTime = 640.0f;
  t.end(true);
  EXPECT_TRUE(t.ended);
  EXPECT_FLOAT_EQ(t.endTime, 640.0f);
  // The end time itself is excluded: the zone is present at 639 and gone at 640.
  EXPECT_TRUE(t.isPresentAt(639.0f));
  EXPECT_FALSE(t.isPresentAt(640.0f));
}

TEST_F(TriggerTest, ZoneColoursFollowTheKindAndTheActiveSide) {
  Trigger move1("move1", true);
  Trigger move2("move2", true);
  ASSERT_TRUE(move1.computeRenderColours());
  ASSERT_TRUE(move2.computeRenderColours());
  EXPECT_FLOAT_EQ(move1.fillColour.r, manager->team1DrawColour.r);
  EXPECT_FLOAT_EQ(move2.fillColour.r, manager->team2DrawColour.r);
  Trigger room("room", true);
  // A false result means that the zone is not drawn at all.
  EXPECT_FALSE(room.computeRenderColours());
  Trigger wire("tripWire", true);
  ASSERT_TRUE(wire.computeRenderColours());
  EXPECT_FLOAT_EQ(wire.lineColour.g, 1.0f);
  EXPECT_FLOAT_EQ(wire.lineColour.a, 0.5f);
  Trigger box("targetBox 2", true);
  EXPECT_FALSE(box.computeRenderColours());  // not unlocked yet
  // Box 2 unlocks at time 1, and playback at 10 is past that, so the same trigger is now drawn.
  world().setBoxUnlockTime(2, 1.0f);
  manager->playbackTime = 10.0f;
  EXPECT_TRUE(box.computeRenderColours());
}

}  // namespace

namespace {

// The colour steps in their order: each kind's colours, and a later step
// overriding an earlier one.
TEST_F(TriggerTest, ZoneColourStepsInOrder) {
  // Each colour set here is different, so the result shows which step supplied it.
  manager->setZoneColour(9, {0.1f, 0.2f, 0.3f, 0.4f});   // exitZoneLine
  manager->setZoneColour(24, {0.5f, 0.5f, 0.5f, 0.5f});  // failedBidLine
  manager->setZoneColour(30, {0.7f, 0.7f, 0.7f, 0.7f});  // tutZoneLine
  manager->setZoneColour(12, {0.9f, 0.1f, 0.1f, 1.0f});  // bidZoneUnactivatedLine
  const Colour4 own = manager->team1DrawColour;
  const Colour4 other = manager->team2DrawColour;
  // Where drawn is false the colours are not looked at. A fill alpha of 0 means that the fill is
  // not compared, with one exception in the loop below. Move zones follow the active side: with
  // team 2 active, move1 takes team 2's colour and move2 takes team 1's, the reverse of what team
  // 1 sees.
  const struct {
    const char* name;
    int activeTeam;
    bool drawn;
    Colour4 line;
    Colour4 fill;
  } cases[] = {
      {"room7", 1, false, {}, {}},
      {"hotspot*room*1", 1, false, {}, {}},
      {"event_1_explode_5", 1, false, {}, {}},
      {"tutMakeWPHere", 1, false, {}, {}},  // not shown
      {"disputeExit", 1, true, {0.1f, 0.2f, 0.3f, 0.4f}, {}},
      {"exit",
       1,
       true,
       {0.16078432f, 0.6509804f, 0.11372549f, 0.33f},
       {0.16078432f, 0.6509804f, 0.11372549f, 0.33f}},
      {"failedBid", 1, true, {0.5f, 0.5f, 0.5f, 0.5f}, {}},
      {"BidZone1", 1, true, {0.9f, 0.1f, 0.1f, 1.0f}, {}},  // the unactivated set wins
      {"move1", 2, true, other, other},
      {"move2", 2, true, own, own},
      {"move1renderquiet", 1, true, own, {0, 0, 0, 0}},
      {"tripWire_1", 1, true, {1, 1, 0, 0.5f}, {1, 1, 0, 0.5f}},
      {"hostage1",
       1,
       true,
       {0.9098039f, 0.5450981f, 0.16078432f, 0.33f},
       {0.9098039f, 0.5450981f, 0.16078432f, 0.33f}},
  };
  for (const auto& c : cases) {
    manager->activeTeam = c.activeTeam;
    Trigger t(c.name, true);
    ASSERT_EQ(t.computeRenderColours(), c.drawn) << c.name;
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(t.lineColour.r, c.line.r) << c.name;
    EXPECT_FLOAT_EQ(t.lineColour.g, c.line.g) << c.name;
    EXPECT_FLOAT_EQ(t.lineColour.a, c.line.a) << c.name;
    // A clear fill is the expected result for move1renderquiet, so that row is let through by name
    // despite its zero alpha.
    if (c.fill.a != 0.0f || std::strncmp(c.name, "move1renderquiet", 16) == 0) {
      EXPECT_FLOAT_EQ(t.fillColour.r, c.fill.r) << c.name;
      EXPECT_FLOAT_EQ(t.fillColour.a, c.fill.a) << c.name;
    }
  }
  // An order-made zone: white for a target zone, grey otherwise.
  Trigger order("exit", true);
  // Once tagged, the zone's order kind decides its colours in place of its name: the exit row
  // above expects a red of 0.16, and here it is 1.
  order.setOrderZoneTag(Trigger::kOrderZoneTag);
  order.orderKind = 54;
  ASSERT_TRUE(order.computeRenderColours());
  EXPECT_FLOAT_EQ(order.fillColour.r, 1.0f);
  EXPECT_FLOAT_EQ(order.lineColour.a, 0.7f);
  order.orderKind = 44;
  order.computeRenderColours();
  EXPECT_FLOAT_EQ(order.glowColour.r, 0.2f);
  // A brightness value scales every channel.
  const float half = 0.5f;
  Trigger wire("tripWire", true);
  // The trigger keeps only a pointer to the value, so the float must outlive it; being declared
  // first, it is destroyed after it. The usual (1, 1, 0, 0.5) is halved, alpha included, to 0.25.
  wire.brightnessCurve = &half;
  wire.computeRenderColours();
  EXPECT_FLOAT_EQ(wire.lineColour.r, 0.5f);
  EXPECT_FLOAT_EQ(wire.lineColour.a, 0.25f);
}

}  // namespace
