// The online service's telemetry system, which holds nothing yet.
#pragma once

#include "engine/core/thread/EngineSystem.h"

namespace qvl {

class TelemetrySystem_c : public TEngineSystem_c<TelemetrySystem_c> {
 public:
  static TelemetrySystem_c* Create();

 private:
  TelemetrySystem_c() = default;
};

}  // namespace qvl
