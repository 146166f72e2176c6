/*
 * Moves the simulation clock by hand and checks that scheduled calls, eval events and tickables
 * run at the right time and in the right order; the last tests cover the random number generators.
 * The fixture starts Sim and empties the call log before each test, then shuts Sim down. Scheduled
 * calls go to testRecord, which logs the clock and its arguments, so one string proves both when
 * and with what a call ran. The random tests do without the fixture, and those that call script
 * functions register the engine entries first.
 */
#include "platform/script/Sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/RandomGenerator.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/Tickable.h"

namespace {

std::vector<std::string> g_calls;

class Scheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    Sim::init();
    g_calls.clear();
    Con::addScriptHandler(nullptr, "testRecord", [](SimObject*, int argc, const char** argv) {
      std::string entry = std::to_string(Sim::getCurrentTime());
      for (int i = 1; i < argc; ++i) entry += std::string(" ") + argv[i];
      g_calls.push_back(entry);
      return std::string();
    });
  }
  void TearDown() override { Sim::shutdown(); }
};

class CountingTickable : public Tickable {
 public:
  explicit CountingTickable(std::vector<int>* order = nullptr, int tag = 0)
      : m_order(order), m_tag(tag) {
    // Ticking is switched on at construction, so an instance that should stay idle has to switch
    // it off itself.
    setProcessTicks(true);
  }
  void processTick() override {
    ++ticks;
    if (m_order) m_order->push_back(m_tag);
  }
  int ticks = 0;

 private:
  std::vector<int>* m_order;
  int m_tag;
};

}  // namespace

TEST_F(Scheduler, ScheduledCallsRunInTimeOrderThenPostingOrder) {
  // Posted out of time order, with two calls due at 50, so that both the sorting by time and the
  // order among equals are tested.
  Con::executef("schedule", "50", "0", "testRecord", "c");
  Con::executef("schedule", "10", "0", "testRecord", "a");
  Con::executef("schedule", "50", "0", "testRecord", "d");
  Con::executef("schedule", "20", "0", "testRecord", "b");
  Sim::advanceTime(30);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "10 a");
  EXPECT_EQ(g_calls[1], "20 b");
  // While an event runs the clock shows its due time, 10 and then 20; afterwards it stands at the
  // full 30, although nothing was due then.
  EXPECT_EQ(Sim::getCurrentTime(), 30u);
  Sim::advanceTime(100);
  ASSERT_EQ(g_calls.size(), 4u);
  EXPECT_EQ(g_calls[2], "50 c");
  EXPECT_EQ(g_calls[3], "50 d");
  EXPECT_EQ(Sim::getCurrentTime(), 130u);
}

TEST_F(Scheduler, CancelAndPendingQueries) {
  // The schedule function returns the event's id as text, and 0 means that nothing was posted.
  uint32_t id =
      static_cast<uint32_t>(Con::toInt(Con::executef("schedule", "40", "0", "testRecord", "x")));
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(Sim::isEventPending(id));
  EXPECT_EQ(Sim::getEventTimeLeft(id), 40u);
  Sim::advanceTime(15);
  EXPECT_EQ(Sim::getEventTimeLeft(id), 25u);
  Con::executef("cancel", std::to_string(id));
  EXPECT_FALSE(Sim::isEventPending(id));
  Sim::advanceTime(100);
  EXPECT_TRUE(g_calls.empty());
  Sim::cancelEvent(12345678);  // unknown ids are ignored
}

TEST_F(Scheduler, NegativeAndHugeDelays) {
  Sim::advanceTime(100);
  // A negative delay counts as none: the call is due at 100, not at 50.
  Con::executef("schedule", "-50", "0", "testRecord", "now");
  uint32_t far = static_cast<uint32_t>(
      Con::toInt(Con::executef("schedule", "2147483647", "0", "testRecord", "far")));
  // Advancing by zero leaves the clock alone but still runs what is already due.
  Sim::advanceTime(0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "100 now");
  EXPECT_TRUE(Sim::isEventPending(far));
  // The due time, 100 + 2147483647, no longer fits a signed 32-bit integer, so it has to be kept
  // unsigned for the time left to come out right.
  EXPECT_EQ(Sim::getEventTimeLeft(far), 2147483647u);
}

TEST_F(Scheduler, EventsScheduledFromAnEventRunInTheSameAdvanceWhenDue) {
  Con::addScriptHandler(nullptr, "testChain", [](SimObject*, int, const char**) {
    g_calls.push_back("chain " + std::to_string(Sim::getCurrentTime()));
    // Posted while the clock reads 10, so it is due at 15, still inside the advance to 20. Were
    // the clock moved to 20 first, it would be due at 25 and not run.
    Con::executef("schedule", "5", "0", "testRecord", "follow");
    return std::string();
  });
  Con::executef("schedule", "10", "0", "testChain");
  Sim::advanceTime(20);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "chain 10");
  EXPECT_EQ(g_calls[1], "15 follow");
}

TEST_F(Scheduler, ObjectEventsRunAsMethodsAndDieWithTheObject) {
  Con::addScriptHandler("TestTimer", "fire", [](SimObject* object, int argc, const char** argv) {
    // In a method call the first argument of its own is argv[2], one place later than in a plain
    // function.
    g_calls.push_back(std::string("fire ") + object->getIdString() + " " +
                      (argc > 2 ? argv[2] : ""));
    return std::string();
  });
  auto* object = new ScriptObject;
  // This links the object to the TestTimer namespace, where fire is defined.
  object->setDataField("class", "TestTimer");
  ASSERT_TRUE(object->registerObject());
  std::string id = object->getIdString();
  Con::executef(object, "schedule", "10", "fire", "one");
  // The function form takes an object as its second argument. The call still runs as a plain
  // function, not as a method of that object.
  Con::executef("schedule", "20", id, "testRecord", "ref");
  Con::executef(object, "schedule", "30", "fire", "two");
  Sim::advanceTime(25);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], "fire " + id + " one");
  EXPECT_EQ(g_calls[1], "20 ref");
  object->deleteObject();
  Sim::advanceTime(100);
  EXPECT_EQ(g_calls.size(), 2u);  // the pending "two" went with the object
  // An object name that cannot be resolved gives id 0 instead of an event without an object.
  EXPECT_STREQ(Con::executef("schedule", "10", "NoSuchObject", "testRecord"), "0");
}

// The event runs the console's own eval, which every later test still needs: the evaluated
// text records the time it ran at.
TEST_F(Scheduler, EvalEventsCallEvalAtTheCurrentTime) {
  Sim::advanceTime(7);
  Sim::postEvalEvent("testRecord(\"evaluated\");");
  // Posting only queues the text, even with no delay; it runs at the next advance.
  EXPECT_TRUE(g_calls.empty());
  Sim::advanceTime(0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], "7 evaluated");
}

TEST_F(Scheduler, TickablesTickOncePerCrossed32msBoundaryInListOrder) {
  std::vector<int> order;
  CountingTickable first(&order, 1);
  CountingTickable second(&order, 2);
  CountingTickable off;
  off.setProcessTicks(false);
  // Tick time is shared by all tickables, so it is reset to make the boundaries below count from
  // zero.
  Tickable::resetTime();

  Tickable::advanceAll(1000);
  // 1000 / 32 is 31.25, so 31 boundaries are crossed. All tickables tick for one boundary before
  // the next, which gives the order 1, 2, 1.
  EXPECT_EQ(first.ticks, 31);
  EXPECT_EQ(second.ticks, 31);
  EXPECT_EQ(off.ticks, 0);
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 1);

  // 1000 -> 1023 crosses no boundary; 1023 -> 1024 crosses one; 1024 -> 1120 crosses three.
  struct Step {
    uint32_t delta;
    int ticks;
  };
  // The steps add up: 1120 to 1151 stays short of the boundary at 1152, the next millisecond
  // reaches it, and a zero step does nothing.
  const Step steps[] = {{23, 0}, {1, 1}, {96, 3}, {31, 0}, {1, 1}, {0, 0}};
  for (const Step& step : steps) {
    int before = first.ticks;
    bool ticked = Tickable::advanceAll(step.delta);
    EXPECT_EQ(first.ticks - before, step.ticks) << "delta " << step.delta;
    EXPECT_EQ(ticked, step.ticks > 0);
  }
}

TEST_F(Scheduler, ATickableRemovedDuringATickIsNotTickedAgain) {
  struct Remover : Tickable {
    Tickable** victim = nullptr;
    void processTick() override {
      // Deletes another tickable while the list is being walked. On the second tick the pointer is
      // already null and the delete has no effect.
      delete *victim;
      *victim = nullptr;
    }
  };
  Tickable::resetTime();
  Remover remover;
  remover.setProcessTicks(true);
  Tickable* victim = new CountingTickable;
  remover.victim = &victim;
  // 64 ms crosses two boundaries, so a second round runs after the victim is gone.
  Tickable::advanceAll(64);
  EXPECT_EQ(victim, nullptr);
}

TEST(Random, ParkMillerMinimalStandard) {
  ParkMillerRandom generator(1);
  EXPECT_EQ(generator.next(), 16807);
  EXPECT_EQ(generator.next(), 282475249);
  EXPECT_EQ(generator.next(), 1622650073);
  // The 10000th value from seed 1 is the published check value.
  ParkMillerRandom check(1);
  int32_t value = 0;
  for (int i = 0; i < 10000; ++i) value = check.next();
  EXPECT_EQ(value, 1043618065);
}

// A state of 0 would stay 0 under multiplication, so 0 and the modulus, which is equal to 0 modulo
// itself, both become 1. A negative seed is moved up by the modulus.
TEST(Random, SeedsOutsideTheRangeAreFolded) {
  ParkMillerRandom zero(0);
  EXPECT_EQ(zero.getSeed(), 1);
  EXPECT_NE(zero.next(), 0);
  ParkMillerRandom negative(-5);
  EXPECT_EQ(negative.getSeed(), ParkMillerRandom::kModulus - 5);
  ParkMillerRandom max(ParkMillerRandom::kModulus);
  EXPECT_EQ(max.getSeed(), 1);
}

TEST(Random, UnitDrawsAndRanges) {
  ParkMillerRandom generator(12345);
  for (int i = 0; i < 1000; ++i) {
    float unit = generator.nextUnit();
    EXPECT_GE(unit, 0.0f);
    EXPECT_LT(unit, 1.0f);
    // The bounds are given high first on purpose; they are accepted in either order and both can
    // be drawn.
    int32_t ranged = generator.nextInRange(5, -5);
    EXPECT_GE(ranged, -5);
    EXPECT_LE(ranged, 5);
  }
  // The span of this range does not fit in 32 signed bits. Any result is valid, so only the call
  // itself matters.
  int32_t full = generator.nextInRange(INT32_MIN, INT32_MAX);  // no overflow
  (void)full;
}

// The largest state, 2^31 - 2, scaled by 2^-31 rounds to 1 as a float; the draw stays below 1,
// and so does the text the script function gives for it.
TEST(Random, TheLargestStateStaysBelowOne) {
  Con::registerScriptEngineEntries();
  constexpr int32_t kBeforeLargest = 739806647;  // 16807 * this mod (2^31 - 1) = 2^31 - 2
  ParkMillerRandom generator(kBeforeLargest);
  EXPECT_LT(generator.nextUnit(), 1.0f);
  EXPECT_EQ(generator.getSeed(), ParkMillerRandom::kModulus - 1);
  Sim::gameRandom().setSeed(kBeforeLargest);
  EXPECT_LT(Con::toFloat(Con::executef("getRandom")), 1.0f);
  // The draw above moved the state on, so the seed is set again. The text is then read as a
  // double, to check its digits without rounding to float.
  Sim::gameRandom().setSeed(kBeforeLargest);
  EXPECT_LT(std::strtod(Con::executef("getRandom"), nullptr), 1.0);
}

TEST(Random, SetRandomSeedSeedsBothGeneratorsAlike) {
  Con::registerScriptEngineEntries();
  Con::executef("setRandomSeed", "99");
  EXPECT_EQ(Sim::gameRandom().getSeed(), 99);
  EXPECT_EQ(Platform::random().getSeed(), 99);
  ParkMillerRandom expected(99);
  int32_t first = expected.next();
  EXPECT_EQ(Sim::gameRandom().next(), first);
  // The platform generator has its own state, so the draw from the game generator has not moved it
  // and it still gives the first value, scaled by 2^-31.
  EXPECT_FLOAT_EQ(Platform::getRandom(), static_cast<float>(first * (1.0 / 2147483648.0)));
  Con::executef("setRandomSeed", "99");
  // Copied into a string, because later calls may reuse the return buffer.
  std::string a = Con::executef("getRandom", "10");
  Con::executef("setRandomSeed", "99");
  EXPECT_EQ(a, Con::executef("getRandom", "10"));
  int32_t drawn = Con::toInt(Con::executef("getRandom", "3", "4"));
  EXPECT_TRUE(drawn == 3 || drawn == 4);
  // Large integer draws keep every digit.
  Con::executef("setRandomSeed", "7");
  ParkMillerRandom same(7);
  // Ten digits are more than a float can hold, so a result passed through one would differ from
  // this integer.
  int32_t big = same.nextInRange(1000000000, 2000000000);
  EXPECT_EQ(std::string(Con::executef("getRandom", "1000000000", "2000000000")),
            std::to_string(big));
}
