// The online service when no service is reachable: initialisation fails and
// every query answers as an offline client would; the store overlay never
// shows.
#pragma once

#include "platform/online/Service.h"

namespace online {

class OfflineService : public Service {
 public:
  // Always false: there is no service to connect to.
  bool Initialise() override { return false; }
  bool IsOnline() const override { return false; }
  const char* GetCurrentGameLanguage() const override { return ""; }
  bool ShowGamepadTextInput(bool, const char*, unsigned, const char*) override { return false; }
  bool GetEnteredGamepadTextInput(char*, unsigned) override { return false; }
  void RegisterTextInputListener(TextInputListener*) override {}
  void UnregisterTextInputListener(TextInputListener*) override {}
};

}  // namespace online
