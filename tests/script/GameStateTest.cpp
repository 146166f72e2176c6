/*
 * Creates a GameState by its class name, registers it, and checks from C++ and through script
 * calls that it acts as a SimObject with no declared fields of its own. The fixture registers the
 * console entries, then starts Sim before each test and shuts it down afterwards.
 */
#include "script/GameState.h"

#include <gtest/gtest.h>

#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Namespace.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "script/ConsoleRegistration.h"

namespace {

class GameStates : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
  }
  void TearDown() override { Sim::shutdown(); }
};

}  // namespace

TEST_F(GameStates, APlainScriptObjectWithDynamicFields) {
  SimObject* state = ConsoleClass::createObject("GameState");
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->registerObject("TheState"));
  Sim::getRootGroup()->addObject(state);
  EXPECT_STREQ(state->getClassName(), "GameState");
  EXPECT_STREQ(Con::executef(state, "getClassName"), "GameState");
  EXPECT_STREQ(Con::executef(state, "isMemberOfClass", "SimObject"), "1");
  // No turn field is declared, so the value goes into a dynamic field, whose name is matched
  // without regard to case.
  state->setDataField("turn", "3");
  EXPECT_STREQ(state->getDataField("TURN"), "3");
  EXPECT_STREQ(state->getDataField("internalName"), "");
  ASSERT_EQ(ConsoleClass::find("GameState")->getFields().size(), 2u);  // SimObject's two
  EXPECT_EQ(ConsoleClass::find("GameState")->getNamespace()->getParent(),
            ConsoleClass::find("SimObject")->getNamespace());
}
