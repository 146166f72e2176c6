/*
 * Checks that the match rules and the script globals bound to them share one value, and that a new
 * match object resets some rules but not others. Both tests change the single object behind
 * matchRules(), so each puts the defaults back at its end.
 */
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

TEST(MatchRulesTest, ANewMatchObjectStartsItsRulesAgainAndKeepsTheScriptGlobals) {
  MatchRules& rules = matchRules();
  rules.focusAim = true;
  rules.chargeMode = true;
  rules.noDeathTeam1 = true;
  rules.runCoverValue = 0.5f;
  rules.actionTime = 10;
  resetMatchObjectRules();
  // focusAim is bound to a script global and so outlives the reset, unlike chargeMode.
  EXPECT_TRUE(rules.focusAim);
  EXPECT_FALSE(rules.chargeMode);
  EXPECT_FALSE(rules.noDeathTeam1);
  EXPECT_EQ(rules.runCoverValue, 0.0f);
  // The reset value is 1000, not zero.
  EXPECT_EQ(rules.actionTime, 1000);
  rules = MatchRules{};
}

}  // namespace
