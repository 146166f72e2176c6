/*
 * Checks that a console object maps to the type record of its own class or, failing that, of the
 * closest ancestor that has one. The fixture registers the console classes, starts Sim, adds the
 * type records and then builds the type tree, in that order. Records are compared by address, so
 * of and find must return the same instance for a class.
 */
#include "script/ConsoleTypeRecords.h"

#include <gtest/gtest.h>

#include "platform/script/ConsoleClass.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "script/ConsoleRegistration.h"

void registerConsoleTypeRecordsTestEntries();
CONSOLE_FILE(registerConsoleTypeRecordsTestEntries);

// A console class of the test's own, without a type record.
class UnrecordedSet : public SimSet {
  DECLARE_CONSOLE_CLASS(UnrecordedSet, SimSet)
};
IMPLEMENT_CONSOLE_CLASS(UnrecordedSet, SimSet);

namespace {

class ConsoleTypeRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerConsoleTypeRecordsTestEntries();
    Con::registerScriptHostEntries();
    Sim::init();
    ConsoleTypeRecords::registerAll();
    qvl::getRttiManager()->BuildTree();
  }
  void TearDown() override { Sim::shutdown(); }
};

TEST_F(ConsoleTypeRecordsTest, AnObjectReportsItsClassOrItsNearestRegisteredAncestor) {
  struct Case {
    const char* className;
    const char* reported;
  };
  // A class without a record of its own reports its parent's.
  for (Case c : {Case{"SimGroup", "SimGroup"}, Case{"HTTPObject", "HTTPObject"},
                 Case{"ScriptObject", "ScriptObject"}, Case{"t2dSceneGraph", "t2dSceneGraph"},
                 Case{"UnrecordedSet", "SimSet"}}) {
    // The object is never registered with Sim, so the loop can delete it directly.
    SimObject* object = ConsoleClass::createObject(c.className);
    ASSERT_NE(object, nullptr) << c.className;
    EXPECT_EQ(&ConsoleTypeRecords::of(object), ConsoleTypeRecords::find(c.reported)) << c.className;
    EXPECT_TRUE(
        qvl::isTypeOf(ConsoleTypeRecords::of(object), *ConsoleTypeRecords::find("SimObject")));
    delete object;
  }
  // A null object gives the root record, so of can return a reference in every case, while find
  // answers an unknown name with null.
  EXPECT_EQ(&ConsoleTypeRecords::of(nullptr), &ConsoleTypeRecords::root());
  EXPECT_EQ(ConsoleTypeRecords::find("NoSuchClass"), nullptr);
}

}  // namespace
