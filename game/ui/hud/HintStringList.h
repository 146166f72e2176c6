// HintStringList: up to ten hints for the HUD's hint bar, each a text id or
// a literal text, with how long they stay up (-10: until cleared) and
// whether their timer starts at once instead of when the bar is shown.
#pragma once

#include <string>

#include "game/ui/LocalisedTextRef.h"

struct HintStringList {
  static constexpr int kMaxHints = 10;
  static constexpr float kUntilCleared = -10.0f;

  bool startNow = false;
  float displayTime = 5.0f;
  int count = 0;
  LocalisedTextRef entries[kMaxHints];

  // The next hint; ignored (with a debug-log line) past the tenth.
  void addTextId(std::uint32_t id);
  void addText(const std::string& text);
};
