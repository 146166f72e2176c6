// UnitStateMode: mode 21, reached from the command wheel. It explains in a
// box why the selected unit takes no commands, by the unit's class, and goes
// back to the Path mode when the box is closed. Its hints are the free
// view's.
#pragma once

#include <cstdint>

#include "game/match/modes/FreeViewMode.h"

class UnitStateMode : public FreeViewMode {
 public:
  // The classes with a message of their own; every other shares one.
  static bool hasOwnMessage(std::int32_t unitClass);
  // The title and text tags of the class's message.
  static const char* titleTag(std::int32_t unitClass);
  static const char* textTag(std::int32_t unitClass);

  void enter(int previous) override;
  void exit(int next) override { (void)next; }
  void update() override { ActionModeBase::update(); }
  void onAnswer(bool first);
};
