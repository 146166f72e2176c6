// ManualTarget_c: the manual page behind the manual screen: which of the
// manual's six pages shows, and the step to the next or the previous one
// (wrapping round).
#pragma once

#include <cstdint>

class ManualTarget_c {
 public:
  virtual ~ManualTarget_c() = default;
  virtual std::int32_t GetSection() const = 0;
  virtual void StepSection(std::int32_t step) = 0;
};
