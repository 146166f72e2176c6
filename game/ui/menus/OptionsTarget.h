// OptionsTarget_c: what the options screen asks of the page it serves. A
// step moves one option by the page's own rule for it (a slider by hundredths,
// a switch over, a choice to the index given) and applies it.
#pragma once

#include <cstdint>

class OptionsTarget_c {
 public:
  virtual ~OptionsTarget_c() = default;
  virtual void ChangeOption(std::uint32_t id, std::int32_t instance, std::int32_t step) = 0;
};
