/*
 * Logs a line for each start-up phase, timed from the previous logged call. Two file-level times
 * carry over between calls: the end of the last phase and the derived start of the run, from which
 * the total is counted.
 */
#include "app/StartupPhases.h"

#include <algorithm>
#include <ctime>

#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/os/SystemMemory.h"

namespace {

double g_lastSeconds = 0.0;
double g_firstSeconds = 0.0;

double nowSeconds() {
  return static_cast<double>(os::performanceCounter()) /
         static_cast<double>(os::performanceFrequency());
}

double megabytes(unsigned long long bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

void noteStartupPhase(const char* phase) {
  if (!os::debugLogEnabled()) return;
  const double now = nowSeconds();
  double took = now - g_lastSeconds;
  // Zero marks the first call. With now at 50.0 s and 0.2 s of processor time, the start becomes
  // 49.8 and both times read 200 ms.
  if (g_lastSeconds == 0.0) {
    took = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    g_firstSeconds = now - took;
  }
  // The peak the system reports may lag the resident size just read.
  const unsigned long long resident = os::residentMemory();
  const unsigned long long peak = std::max<unsigned long long>(resident, os::peakResidentMemory());
  os::debugLogLine("start-up: %-24s %7.1f ms %6.1f MB resident (%.1f ms in all, peak %.1f MB)",
                   phase, took * 1e3, megabytes(resident), (now - g_firstSeconds) * 1e3,
                   megabytes(peak));
  g_lastSeconds = now;
}
