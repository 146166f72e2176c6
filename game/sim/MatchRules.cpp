#include "game/sim/MatchRules.h"

#include "platform/script/ConsoleVariables.h"

MatchRules& matchRules() {
  static MatchRules rules;
  return rules;
}

void bindMatchRuleVariables() {
  MatchRules& rules = matchRules();
  Con::addVariable("gFocusAim", &rules.focusAim);
  Con::addVariable("gDoubleKill", &rules.doubleKill);
  Con::addVariable("gMoveAndShoot", &rules.moveAndShoot);
}
