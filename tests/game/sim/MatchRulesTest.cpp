#include "game/sim/MatchRules.h"

#include <gtest/gtest.h>

#include "platform/script/ConsoleVariables.h"

namespace {

TEST(MatchRulesTest, AScriptsSwitchAndTheSimulationsReadingAreOneValue) {
  // Set by a script before the binding: the value is kept.
  Con::setBoolVariable("gMoveAndShoot", true);
  bindMatchRuleVariables();
  EXPECT_TRUE(matchRules().moveAndShoot);
  EXPECT_FALSE(matchRules().focusAim);

  Con::setBoolVariable("gFocusAim", true);
  EXPECT_TRUE(matchRules().focusAim);
  matchRules().doubleKill = true;
  EXPECT_TRUE(Con::getBoolVariable("gDoubleKill"));

  Con::resetVariables();
  matchRules() = MatchRules{};
}

}  // namespace
