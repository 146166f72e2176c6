// MatchRules: the switches of the rules of play that scripts set as global
// variables and the units and orders read: "gFocusAim", "gMoveAndShoot" and
// "gDoubleKill". One set serves the process. bindMatchRuleVariables binds the
// three script variables to it, so that what a script sets is what the
// simulation reads; code and tests that run no script set the fields
// themselves.
#pragma once

struct MatchRules {
  // "gFocusAim": a new target near the unit's aim point is taken with a head
  // start, and a move-aim order holds the point it aims at.
  bool focusAim = false;
  // "gMoveAndShoot": a unit keeps moving while it holds a target, unless it
  // aims.
  bool moveAndShoot = false;
  // "gDoubleKill": kept for the scripts that read it.
  bool doubleKill = false;
};

// The process's rule switches.
MatchRules& matchRules();

// Binds "gFocusAim", "gMoveAndShoot" and "gDoubleKill" to matchRules()'s
// fields; a value a script gave them before is kept.
void bindMatchRuleVariables();
