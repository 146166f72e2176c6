/*
 * Creates the telemetry system and registers it with the engine.
 */
#include "engine/online/SteamManagers.h"

namespace qvl {

TelemetrySystem_c* TelemetrySystem_c::Create() {
  auto* telemetry = new TelemetrySystem_c();
  telemetry->Register(true);
  return telemetry;
}

}  // namespace qvl
