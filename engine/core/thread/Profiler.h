// A small profiler: 256 numbered sample slots timed on the performance
// counter.
#pragma once

#include <cstdint>

namespace qvl {

class Profiler_c {
 public:
  static constexpr int kSlotCount = 256;
  static constexpr int kNameSize = 32;

  Profiler_c();
  ~Profiler_c();
  Profiler_c(const Profiler_c&) = delete;
  Profiler_c& operator=(const Profiler_c&) = delete;

  static Profiler_c* GetInstance();

  // Names slot index (at most 31 characters), clears its counts and starts
  // its clock. Indices outside the table are ignored.
  void BeginSample(int index, const char* name);
  // Counts one call and adds the ticks since BeginSample; returns them.
  std::uint64_t EndSample(int index);

  // Marks slot index as done; BeginSample clears the mark again.
  void SetFlag(int index);

  const char* GetName(int index) const { return m_name[index]; }
  bool GetFlag(int index) const { return m_flag[index]; }
  std::uint32_t GetCallCount(int index) const { return m_callCount[index]; }
  std::uint64_t GetTotalTicks(int index) const { return m_totalTicks[index]; }

 private:
  double m_frequency;
  std::uint64_t m_startTicks[kSlotCount] = {};
  std::uint32_t m_callCount[kSlotCount] = {};
  std::uint64_t m_totalTicks[kSlotCount] = {};
  char m_name[kSlotCount][kNameSize] = {};
  bool m_flag[kSlotCount] = {};
};

}  // namespace qvl
