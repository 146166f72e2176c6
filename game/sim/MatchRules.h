// MatchRules: the rules of play that scripts set and the units and orders
// read. One set serves the process. Three are script globals ("gFocusAim",
// "gMoveAndShoot", "gDoubleKill"): bindMatchRuleVariables binds the script
// variables to them, so that what a script sets is what the simulation reads.
// The others are fields of the match object ("chargeMode", "secureMode",
// ...): the match binds its fields of those names to them, and a new match
// object starts them again (resetMatchObjectRules). Code and tests that run
// no script set the fields themselves.
#pragma once

#include <cstdint>

struct MatchRules {
  // "gFocusAim": a new target near the unit's aim point is taken with a head
  // start, and a move-aim order holds the point it aims at.
  bool focusAim = false;
  // "gMoveAndShoot": a unit keeps moving while it holds a target, unless it
  // aims.
  bool moveAndShoot = false;
  // "gDoubleKill": kept for the scripts that read it.
  bool doubleKill = false;

  // "chargeMode": the bid winner's units charge the bid zone by standing in
  // it.
  bool chargeMode = false;
  // "secureMode": the other side's units secure the bid zone by standing in
  // it.
  bool secureMode = false;
  // "noDeathTeam1": side 1 cannot die.
  bool noDeathTeam1 = false;
  // "wallClipCheck": a move of the active side's unit into a wall tells the
  // scripts.
  bool wallClipCheck = false;
  // "onlyTeam1GetBoxes": only side 1 (and units allowed to) take boxes.
  bool onlyTeam1GetBoxes = false;
  // "onlyLeaveWithBoxes": a unit leaves by an exit zone only carrying a box.
  bool onlyLeaveWithBoxes = false;
  // "kRunCoverRange", "kRunCoverVal": the cover a target's sideways running
  // adds: the speed of the full bonus and its value.
  float runCoverRange = 0.0f;
  float runCoverValue = 0.0f;
  // "spActionTime": how long an action order holds its unit, ms.
  std::int32_t actionTime = 1000;
};

// The process's rule switches.
MatchRules& matchRules();

// Binds "gFocusAim", "gMoveAndShoot" and "gDoubleKill" to matchRules()'s
// fields; a value a script gave them before is kept.
void bindMatchRuleVariables();

// Gives the rules that are fields of the match object their first values;
// the three script globals keep theirs.
void resetMatchObjectRules();
