// The online service when no service is reachable: initialisation fails and
// every query answers as an offline client would.
#pragma once

#include "platform/online/Service.h"

namespace online {

class OfflineService : public Service {
 public:
  // Always false: there is no service to connect to.
  bool Initialise() override { return false; }
  bool IsOnline() const override { return false; }
  const char* GetCurrentGameLanguage() const override { return ""; }
};

}  // namespace online
