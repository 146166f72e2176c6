/*
 * Times numbered slots by storing a counter value at BeginSample and adding the difference at
 * EndSample. The constructor publishes the object through g_profiler, which GetInstance returns
 * and which is null while no profiler exists.
 */
#include "engine/core/thread/Profiler.h"

#include <cstring>

#include "engine/core/thread/Thread.h"

namespace qvl {

namespace {
Profiler_c* g_profiler = nullptr;

bool validSlot(int index) {
  return index >= 0 && index < Profiler_c::kSlotCount;
}
}  // namespace

Profiler_c::Profiler_c() : m_frequency(static_cast<double>(getPerformanceFrequency())) {
  g_profiler = this;
}

Profiler_c::~Profiler_c() {
  // A newer profiler may have replaced this one, and its registration must survive.
  if (g_profiler == this) g_profiler = nullptr;
}

Profiler_c* Profiler_c::GetInstance() {
  return g_profiler;
}

void Profiler_c::BeginSample(int index, const char* name) {
  if (!validSlot(index)) return;
  std::strncpy(m_name[index], name ? name : "", kNameSize - 1);
  m_name[index][kNameSize - 1] = '\0';
  m_flag[index] = false;
  m_callCount[index] = 0;
  m_totalTicks[index] = 0;
  m_startTicks[index] = getPerformanceCounter();
}

std::uint64_t Profiler_c::EndSample(int index) {
  if (!validSlot(index)) return 0;
  // The start stays unchanged: begun at 100 and ended at 130 and 150, a slot totals 30 + 50 = 80
  // ticks.
  std::uint64_t ticks = getPerformanceCounter() - m_startTicks[index];
  ++m_callCount[index];
  m_totalTicks[index] += ticks;
  return ticks;
}

void Profiler_c::SetFlag(int index) {
  if (validSlot(index)) m_flag[index] = true;
}

}  // namespace qvl
