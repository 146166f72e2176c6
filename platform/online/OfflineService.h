// The online service when no service is reachable: initialisation fails and
// every query answers as an offline client would.
#pragma once

namespace online {

class OfflineService {
 public:
  // Always false: there is no service to connect to.
  bool Initialise() { return false; }
  bool IsOnline() const { return false; }
  // The store's current game language; empty offline.
  const char* GetCurrentGameLanguage() const { return ""; }
};

}  // namespace online
