// The online service's messaging manager and telemetry system, which hold
// nothing yet.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class MessagingManager_c : public TEngineSystem_c<MessagingManager_c> {
 protected:
  MessagingManager_c() = default;
};

class SteamMessagingManager_c : public MessagingManager_c {
 public:
  static SteamMessagingManager_c* Create();

 private:
  SteamMessagingManager_c() = default;
};

class TelemetrySystem_c : public TEngineSystem_c<TelemetrySystem_c> {
 public:
  static TelemetrySystem_c* Create();

 private:
  TelemetrySystem_c() = default;
};

}  // namespace qvl
