// PauseMenuTarget_c: what the pause screen asks of the page it serves:
// saving the match's level parameters into a named map slot (0..9).
#pragma once

#include <string>

class PauseMenuTarget_c {
 public:
  static constexpr int kSlots = 10;

  virtual ~PauseMenuTarget_c() = default;
  // False, and nothing saved, for a slot outside 0..9.
  virtual bool SaveMapSettings(int slot, const std::string& name) = 0;
};
