/*
 * The handler only records a number in a sig_atomic_t, which the program polls through
 * stopSignal().
 */
#include "platform/os/StopSignals.h"

#include <signal.h>

namespace os {

namespace {

volatile sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = &onStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND restores the default action for the delivered signal alone, so SIGTERM stays
  // caught after a SIGINT.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
  return g_stopSignal;
}

int exitCodeForSignal(int signal) {
  return 128 + signal;
}

}  // namespace os
