/*
 * Creates the listener system and registers it without a per-frame update.
 */
#include "game/campaign/StatisticsListenerSystem.h"

StatisticsListenerSystem_c* StatisticsListenerSystem_c::Create() {
  StatisticsListenerSystem_c* listener = new StatisticsListenerSystem_c();
  listener->Register(false);
  return listener;
}
