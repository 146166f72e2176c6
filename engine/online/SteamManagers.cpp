#include "engine/online/SteamManagers.h"

namespace qvl {

SteamMessagingManager_c* SteamMessagingManager_c::Create() {
  auto* messaging = new SteamMessagingManager_c();
  messaging->Register(true);
  return messaging;
}

TelemetrySystem_c* TelemetrySystem_c::Create() {
  auto* telemetry = new TelemetrySystem_c();
  telemetry->Register(true);
  return telemetry;
}

}  // namespace qvl
