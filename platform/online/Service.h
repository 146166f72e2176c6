// The online service the engine's network manager connects to. The offline
// service, which no client reaches, is one implementation.
#pragma once

namespace online {

class Service {
 public:
  virtual ~Service() = default;
  // Connects; false when the service cannot be reached.
  virtual bool Initialise() = 0;
  virtual bool IsOnline() const = 0;
  // The store's current game language; empty when the store is unavailable.
  virtual const char* GetCurrentGameLanguage() const = 0;
};

}  // namespace online
