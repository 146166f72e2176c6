/*
 * Keeps one rule set, created on first use, and gives the console pointers into it, so a reset
 * assigns to that object in place.
 */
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

void resetMatchObjectRules() {
  MatchRules& rules = matchRules();
  const MatchRules first;
  const bool focusAim = rules.focusAim;
  const bool moveAndShoot = rules.moveAndShoot;
  const bool doubleKill = rules.doubleKill;
  // Overwrites every field, so a new rule is reset unless it is saved and restored here.
  rules = first;
  rules.focusAim = focusAim;
  rules.moveAndShoot = moveAndShoot;
  rules.doubleKill = doubleKill;
}
