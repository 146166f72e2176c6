// Tickers: definitions, the frames and repeats of an instance, the instance
// a trigger and its copy share, and the scripts' functions.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/Tickers.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Steps tickers by hand, first in a bare TickerSet and then through the match and its script
// functions. A definition holds the values and the number of repeats; start makes an instance
// showing the first value, and each advance moves it on. Instances are counted as running or
// finished until they are released, which a trigger does for the one it holds.
TEST(TickerSetTest, AnInstanceRepeatsItsValuesAndStaysOnTheLastWhenDone) {
  const struct {
    std::int32_t repeats;
    std::vector<float> expected;  // the value after each of six advances
    bool done;
  } cases[] = {
      {1, {2, 3, 3, 3, 3, 3}, true},
      {2, {2, 3, 1, 2, 3, 3}, true},
      {0, {2, 3, 1, 2, 3, 1}, false},
  };
  // With 2 repeats of 1, 2, 3 the start shows 1 and the advances give 2, 3, 1, 2, 3; the sixth
  // finds no repeat left and stays on 3. With 0 repeats the values go round without finishing.
  for (const auto& c : cases) {
    TickerSet set;
    ASSERT_TRUE(set.define(StringTable::insert("pulse"), c.repeats, {1, 2, 3}));
    TickerInstance* t = set.start(StringTable::insert("pulse"));
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->value, 1.0f);
    for (float want : c.expected) {
      set.advance();
      EXPECT_FLOAT_EQ(t->value, want) << "repeats " << c.repeats;
    }
    EXPECT_EQ(t->done, c.done);
    EXPECT_EQ(set.finishedCount(), c.done ? 1u : 0u);
    set.release(t);
    EXPECT_EQ(set.runningCount() + set.finishedCount(), 0u);
  }
}

TEST(TickerSetTest, NoInstanceWithoutADefinitionAndNoDefinitionWithoutValues) {
  TickerSet set;
  EXPECT_FALSE(set.define(StringTable::insert("empty"), 1, {}));
  EXPECT_EQ(set.start(StringTable::insert("empty")), nullptr);
  EXPECT_EQ(set.start(StringTable::insert("unknown")), nullptr);
}

class TickerConsoleTest : public MatchTest {};

TEST_F(TickerConsoleTest, ATickerSharedByATriggerAndItsCopyGoesWithTheLastOfThem) {
  auto* encounter = new Encounter;
  auto* zone = new Trigger("flashZone");
  zone->setRect({0, 0, 100, 100});
  encounter->addTrigger(zone);
  manager->useEncounter(encounter);
  // Spaces, tabs and line breaks all separate values, and 0 repeats keeps the ticker running.
  Con::executef("addTickerData", "flash", "0", "0.5 1\t0.25\n1");
  // One word that is not a number spoils the whole definition. Giving this name to the trigger
  // later removes its ticker and starts no other.
  Con::executef("addTickerData", "bad", "0", "0.5 bright");
  Con::executef("giveTriggerFlashTicker", "flashZone", "flash");
  ASSERT_NE(zone->flashTicker, nullptr);
  ASSERT_NE(zone->brightnessCurve, nullptr);
  EXPECT_FLOAT_EQ(*zone->brightnessCurve, 0.5f);
  manager->tick();
  EXPECT_FLOAT_EQ(*zone->brightnessCurve, 1.0f);
  auto* copy = new Trigger(*zone);
  EXPECT_EQ(copy->flashTicker, zone->flashTicker);
  EXPECT_EQ(zone->flashTicker->refCount, 2);
  // The copy had raised the count to 2, so deleting it leaves the instance running for the
  // original.
  delete copy;
  EXPECT_EQ(manager->getTickers().runningCount(), 1u);
  Con::executef("giveTriggerFlashTicker", "flashZone", "bad");
  EXPECT_EQ(zone->flashTicker, nullptr);
  EXPECT_EQ(zone->brightnessCurve, nullptr);
  EXPECT_EQ(manager->getTickers().runningCount(), 0u);
}

}  // namespace
